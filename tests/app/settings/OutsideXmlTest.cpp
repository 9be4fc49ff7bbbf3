/*
 * Feeds documents that are hostile, damaged or merely unusual to the guarded XML reader. One table
 * of cases serves two tests: the first gives each case to the reader directly, the second puts the
 * refused ones in place of the settings file and expects them to be moved aside unchanged. The
 * other tests cover reading from a text and the opposite risk, that the guard refuses what JUCE
 * itself writes. A refusal shows as a null root together with a reason.
 */
#include <gtest/gtest.h>
#include "app/settings/OutsideXml.h"
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"
#include "TemporaryDataFolders.h"

using namespace tonequill;

namespace
{
    juce::String repeated (const char* text, int times)
    {
        return juce::String::repeatedString (text, times);
    }

    // nested (2) gives <users><users></users></users>. The result is well-formed at any depth, so
    // only the depth can be the reason for a refusal.
    juce::String nested (int levels)
    {
        return repeated ("<users>", levels) + repeated ("</users>", levels);
    }

    // Far deeper than the stack allows, hidden from a scan that reads the
    // markup otherwise than JUCE's parser does.
    const juce::String hidden = repeated ("<b>", 30000);

    // Holds bytes and not a string, because one case continues after a NUL, where a string would
    // end.
    struct HostileCase
    {
        const char* why;
        juce::MemoryBlock bytes;
        bool accepted;
    };

    // The byte count leaves out the terminating NUL, so a case holds one only where it is added on
    // purpose.
    juce::MemoryBlock bytesOf (const juce::String& text)
    {
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    std::vector<HostileCase> hostileCases()
    {
        const juce::String header ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");

        juce::MemoryBlock withNul = bytesOf (header + "<users lastUser=\"a\"/>");
        // Eight bytes are the NUL and the seven characters of <more/>. The length is given because
        // the literal would otherwise seem to end at its first byte.
        withNul.append ("\0<more/>", 8);

        // The depth counts elements, the root included: kMaxOutsideXmlDepth levels pass and one
        // more fails. The nested entities would expand to just 6 x 6 x 10 = 360 characters and are
        // refused all the same. The accepted rows matter as much as the others, as they keep the
        // scan from refusing ordinary DOCTYPEs, comments, CDATA and character references.
        return {
            { "30,000 levels deep", bytesOf (nested (30000)), false },
            { "just past the bound", bytesOf (nested (kMaxOutsideXmlDepth + 1)), false },
            { "at the bound", bytesOf (nested (kMaxOutsideXmlDepth)), true },
            { "a self-referencing entity",
              bytesOf ("<!DOCTYPE users [<!ENTITY a \"&a;\">]><users x=\"&a;\"/>"), false },
            { "nested entity expansion",
              bytesOf ("<!DOCTYPE users [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">"
                       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;\">]><users x=\"&c;\"/>"), false },
            { "a second root", bytesOf (header + "<users/>\r\n<users lastUser=\"b\"/>"), false },
            { "text after the root", bytesOf (header + "<users/>\r\nleft over"), false },
            { "bytes after a NUL", withNul, false },
            { "cut off inside the root", bytesOf (header + "<users><child a=\"1\"/>"), false },
            { "a bare ampersand", bytesOf (header + "<users a=\"AT&T\"/>"), false },
            { "an entity declared outside a DOCTYPE", bytesOf ("<!ENTITY a \"x\"><users/>"), false },
            { "an entity declared behind a quoted '['",
              bytesOf ("<!DOCTYPE users PUBLIC \"[\" \"x <!ENTITY a 'xx&a;'>]\"><users x=\"&a;\"/>"), false },
            { "nesting hidden in a closing tag's quotes", bytesOf ("<users><a></a \"" + hidden + "\"></users>"), false },
            { "nesting hidden behind a stray quote in a tag", bytesOf ("<users><a \"" + hidden + "\"></a></users>"), false },
            { "nesting hidden in an entity's name", bytesOf ("<users>&<![CDATA[;" + hidden + "]]></users>"), false },
            { "nesting hidden by a cut-off character number", bytesOf ("<users a=\"&#x\" b=\">" + hidden + "\"/>"), false },
            { "nesting hidden behind a name character JUCE does not take",
              bytesOf (juce::String (juce::CharPointer_UTF8 ("<users><a\xc3\x97 x=\"")) + hidden + "\"/></users>"), false },
            { "a DOCTYPE without a subset", bytesOf (header + "<!DOCTYPE users>\r\n<users a=\"1\"/>"), true },
            { "comments, markup in quotes and CDATA",
              bytesOf (header + "<!-- <users> -->\r\n<users a=\"<&gt;>\" b='/>'><c><![CDATA[</users>]]></c></users>\r\n<!-- end -->\r\n"),
              true },
            { "references to characters and the predefined entities",
              bytesOf ("<users a=\"&#x41;&#66;&amp;&lt;&gt;&quot;&apos;\"><c>&#x1F3B9; &amp; &#233;</c></users>"), true },
        };
    }
}

TEST (OutsideXml, HostileDocumentsAreRefusedBeforeParsing)
{
    for (const auto& c : hostileCases())
    {
        const auto file = juce::File::createTempFile ("outside.xml");
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));

        const auto read = readOutsideXmlFile (file);

        // Root and refusal are checked against the same flag, so a document can neither be refused
        // without a reason nor be accepted with one.
        EXPECT_EQ (read.root != nullptr, c.accepted) << c.why << ": " << read.refusal;
        EXPECT_EQ (read.refusal.isEmpty(), c.accepted) << c.why;
        file.deleteFile();
    }
}

TEST (OutsideXml, TextsParseLikeFilesAndEmptyOrMissingFilesAreRefused)
{
    // The text starts with a UTF-8 byte order mark, which must not count as text before the root.
    auto read = parseOutsideXml (juce::String (juce::CharPointer_UTF8 ("\xef\xbb\xbf<users a=\"1\"><b/></users>")));
    ASSERT_NE (read.root, nullptr);
    EXPECT_EQ (read.root->getTagName(), "users");
    EXPECT_NE (read.root->getChildByName ("b"), nullptr);

    // A text that is not UTF-8 could make JUCE's parser skip a quote the scan sees.
    const auto notUtf8 = "<users a=\"\xc3\" b=\">" + hidden.toStdString() + "\"/>";
    // The byte C3 announces a two-byte character, so a lenient decoder takes the quote after it as
    // the second byte. The value then runs on to the quote after b=, the next > ends the tag, and
    // the hidden elements become real nesting. A scan that sees the first quote takes them for
    // part of a value.
    EXPECT_EQ (parseOutsideXml (juce::String (juce::CharPointer_UTF8 (notUtf8.c_str()))).root, nullptr);

    EXPECT_EQ (parseOutsideXml ("").root, nullptr);
    EXPECT_EQ (parseOutsideXml ("<a></b>").root, nullptr);
    // Every tag here has its partner, but they close in the wrong order, so counting opening and
    // closing tags would not be enough.
    EXPECT_EQ (parseOutsideXml ("<a><b></a></b>").root, nullptr);
    EXPECT_EQ (readOutsideXmlFile (juce::File ("/nonexistent/tonequill.xml")).root, nullptr);
}

// The scan refuses what JUCE's parser could misread; what JUCE's own writer
// makes of awkward values must still come back whole.
TEST (OutsideXml, DocumentsWrittenByJuceAreReadBackWhole)
{
    juce::XmlElement root ("users");
    // Mixes quotes, markup characters, a tab, a line break, a control character and a character of
    // four UTF-8 bytes. The writer turns several of them into references, which the scan has to
    // let through.
    root.setAttribute ("lastUser", juce::String (juce::CharPointer_UTF8 ("/home/Ñandú/\"it's\" <&> a;b\tc\nd\x01 \xf0\x9f\x8e\xb9")));
    auto* child = root.createNewChildElement ("midiAssignments");
    child->setAttribute ("cutoff", 74);
    child->addTextElement (juce::String (juce::CharPointer_UTF8 ("texto & <más>; 100%\n")));
    root.createNewChildElement ("empty");

    const auto file = juce::File::createTempFile ("outside.xml");
    ASSERT_TRUE (root.writeTo (file));
    const auto read = readOutsideXmlFile (file);
    // Deleted before the checks, because a failing ASSERT leaves the test and would leave the file
    // behind.
    file.deleteFile();

    ASSERT_NE (read.root, nullptr) << read.refusal;
    // The false makes the order of the attributes count as well.
    EXPECT_TRUE (read.root->isEquivalentTo (&root, false));
}

using OutsideSettings = test::TemporaryDataFolders;

TEST_F (OutsideSettings, RefusedSettingsFilesAreMovedAsideWithTheirBytes)
{
    for (const auto& c : hostileCases())
    {
        // An accepted document stays where it is, so there would be no moved file to compare.
        if (c.accepted)
            continue;

        // Needed on every round, since the previous file was moved away; the call also succeeds
        // when the folder is already there.
        ASSERT_TRUE (usersMasterFile.getParentDirectory().createDirectory());
        ASSERT_TRUE (usersMasterFile.replaceWithData (c.bytes.getData(), c.bytes.getSize()));

        const auto result = readSettingsDocuments();

        EXPECT_EQ (usersMasterXml, nullptr) << c.why;
        EXPECT_FALSE (usersMasterFile.exists()) << c.why;
        juce::MemoryBlock kept;
        ASSERT_TRUE (result.movedAside.loadFileAsData (kept)) << c.why;
        // Compared as bytes, because a comparison as text would stop at the NUL of one case and
        // miss changes after it.
        EXPECT_EQ (kept, c.bytes) << c.why;
        result.movedAside.deleteFile();
    }
}
