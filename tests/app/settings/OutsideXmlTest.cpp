#include <gtest/gtest.h>
#include "app/settings/OutsideXml.h"
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"
#include "TemporaryDataFolders.h"

using namespace tonequill;

namespace
{
    juce::String nested (int levels)
    {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "<users>";
        for (int i = 0; i < levels; ++i)
            text += "</users>";
        return text;
    }

    struct HostileCase
    {
        const char* why;
        juce::MemoryBlock bytes;
        bool accepted;
    };

    juce::MemoryBlock bytesOf (const juce::String& text)
    {
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    std::vector<HostileCase> hostileCases()
    {
        const juce::String header ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");

        juce::MemoryBlock withNul = bytesOf (header + "<users lastUser=\"a\"/>");
        withNul.append ("\0<more/>", 8);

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
            { "a DOCTYPE without a subset", bytesOf (header + "<!DOCTYPE users>\r\n<users a=\"1\"/>"), true },
            { "comments, markup in quotes and CDATA",
              bytesOf (header + "<!-- <users> -->\r\n<users a=\"<&gt;>\" b='/>'><c><![CDATA[</users>]]></c></users>\r\n<!-- end -->\r\n"),
              true },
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

        EXPECT_EQ (read.root != nullptr, c.accepted) << c.why << ": " << read.refusal;
        EXPECT_EQ (read.refusal.isEmpty(), c.accepted) << c.why;
        file.deleteFile();
    }
}

TEST (OutsideXml, TextsParseLikeFilesAndEmptyOrMissingFilesAreRefused)
{
    auto read = parseOutsideXml (juce::String (juce::CharPointer_UTF8 ("\xef\xbb\xbf<users a=\"1\"><b/></users>")));
    ASSERT_NE (read.root, nullptr);
    EXPECT_EQ (read.root->getTagName(), "users");
    EXPECT_NE (read.root->getChildByName ("b"), nullptr);

    EXPECT_EQ (parseOutsideXml ("").root, nullptr);
    EXPECT_EQ (parseOutsideXml ("<a></b>").root, nullptr);
    EXPECT_EQ (parseOutsideXml ("<a><b></a></b>").root, nullptr);
    EXPECT_EQ (readOutsideXmlFile (juce::File ("/nonexistent/tonequill.xml")).root, nullptr);
}

using OutsideSettings = test::TemporaryDataFolders;

TEST_F (OutsideSettings, RefusedSettingsFilesAreMovedAsideWithTheirBytes)
{
    for (const auto& c : hostileCases())
    {
        if (c.accepted)
            continue;

        ASSERT_TRUE (usersMasterFile.getParentDirectory().createDirectory());
        ASSERT_TRUE (usersMasterFile.replaceWithData (c.bytes.getData(), c.bytes.getSize()));

        const auto result = readSettingsDocuments();

        EXPECT_EQ (usersMasterXml, nullptr) << c.why;
        EXPECT_FALSE (usersMasterFile.exists()) << c.why;
        juce::MemoryBlock kept;
        ASSERT_TRUE (result.movedAside.loadFileAsData (kept)) << c.why;
        EXPECT_EQ (kept, c.bytes) << c.why;
        result.movedAside.deleteFile();
    }
}
