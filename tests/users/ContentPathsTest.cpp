// Where the current lesson's files are looked for: the pack folder, the true
// lesson pack, the Spanish films, and names from files that would lead
// outside the content folder.

#include "UserFileTestSupport.h"
#include "users/ContentPaths.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    // One arrangement of profile and files on disk, with the three paths expected from it.
    struct Case
    {
        const char* what;
        // Null and empty are different cases: a missing attribute falls back to the core pack,
        // while an empty one gives no path.
        const char* section;       // "currentSection"; null: missing
        const char* packMaster;    // the text of Challenges/<section>/Master.xml; null: no file
        const char* record;        // the text of localDownloadRecord.xml; null: no file
        // Two parts, the level and the lesson, each closed by a slash. An empty lesson part as in
        // "L//" is accepted, but "." or ".." as a part is refused.
        const char* lessonFolder;
        const char* index;         // expected, under the content folder; "": no usable path
        const char* demonstration; // following the true lesson pack
        // Stays with the section's own pack, so it differs from demonstration once the master file
        // names another pack.
        const char* ownDemonstration;
    };

    // The pack redirection and the language are settled separately. With P pointing to H and
    // Spanish recorded for H alone, the index comes from H, the demonstration from "H Spanish" and
    // the own demonstration from plain P. In the same way a bad true lesson pack empties the first
    // two paths and leaves the third usable.
    const Case kCases[] = {
        { "no section: the core pack", nullptr, nullptr, nullptr, "L/N/",
          "Challenges/The Groundwork/L/N/Index.xml", "Demonstrations/The Groundwork/L/N/Demo.mp4",
          "Demonstrations/The Groundwork/L/N/Demo.mp4" },
        { "a pack whose content is another's", "P", R"(<master trueLessonPack="H"/>)", nullptr, "L/N/",
          "Challenges/H/L/N/Index.xml", "Demonstrations/H/L/N/Demo.mp4", "Demonstrations/P/L/N/Demo.mp4" },
        { "an empty true lesson pack counts as none", "P", R"(<master trueLessonPack=""/>)", nullptr, "L/N/",
          "Challenges/P/L/N/Index.xml", "Demonstrations/P/L/N/Demo.mp4", "Demonstrations/P/L/N/Demo.mp4" },
        { "a master file that does not parse", "P", R"(<master trueLessonPack="H">)", nullptr, "L/N/",
          "Challenges/P/L/N/Index.xml", "Demonstrations/P/L/N/Demo.mp4", "Demonstrations/P/L/N/Demo.mp4" },
        { "an empty lesson path", "P", nullptr, nullptr, "L//",
          "Challenges/P/L//Index.xml", "Demonstrations/P/L//Demo.mp4", "Demonstrations/P/L//Demo.mp4" },
        { "Spanish after English", "P", nullptr,
          R"(<record><pack name="P" language="english"/><pack name="P" language="spanish"/></record>)", "L/N/",
          "Challenges/P/L/N/Index.xml", "Demonstrations/P Spanish/L/N/Demo.mp4", "Demonstrations/P Spanish/L/N/Demo.mp4" },
        { "English after Spanish", "P", nullptr,
          R"(<record><pack name="P" language="spanish"/><pack name="P" language="english"/></record>)", "L/N/",
          "Challenges/P/L/N/Index.xml", "Demonstrations/P Spanish/L/N/Demo.mp4", "Demonstrations/P Spanish/L/N/Demo.mp4" },
        { "names and languages compare exactly", "P", nullptr,
          R"(<record><pack name="P" language="Spanish"/><pack name="p" language="spanish"/></record>)", "L/N/",
          "Challenges/P/L/N/Index.xml", "Demonstrations/P/L/N/Demo.mp4", "Demonstrations/P/L/N/Demo.mp4" },
        { "Spanish films of the true lesson pack", "P", R"(<master trueLessonPack="H"/>)",
          R"(<record><pack name="H" language="spanish"/></record>)", "L/N/",
          "Challenges/H/L/N/Index.xml", "Demonstrations/H Spanish/L/N/Demo.mp4", "Demonstrations/P/L/N/Demo.mp4" },
        { "a download record that does not parse", "P", nullptr, "<record><pack name=\"P\" language=\"spanish\">", "L/N/",
          "Challenges/P/L/N/Index.xml", "Demonstrations/P/L/N/Demo.mp4", "Demonstrations/P/L/N/Demo.mp4" },
        { "no current lesson", "P", nullptr, nullptr, "", "", "", "" },

        // Names from files that are not plain folder names give no path.
        { "a section climbing out", "../x", nullptr, nullptr, "L/N/", "", "", "" },
        { "a section with a separator", "a/b", nullptr, nullptr, "L/N/", "", "", "" },
        { "a section of two dots", "..", nullptr, nullptr, "L/N/", "", "", "" },
        { "a section of one dot", ".", nullptr, nullptr, "L/N/", "", "", "" },
        { "an absolute section", "/etc", nullptr, nullptr, "L/N/", "", "", "" },
        { "an empty section", "", nullptr, nullptr, "L/N/", "", "", "" },
        { "a true lesson pack climbing out", "P", R"(<master trueLessonPack="../../etc"/>)", nullptr, "L/N/",
          "", "", "Demonstrations/P/L/N/Demo.mp4" },
        { "a level path climbing out", "P", nullptr, nullptr, "../N/", "", "", "" },
        { "a lesson path climbing out", "P", nullptr, nullptr, "L/../", "", "", "" },
        { "a level path with a separator", "P", nullptr, nullptr, "a/b/N/", "", "", "" },
        { "an absolute level path", "P", nullptr, nullptr, "/etc/N/", "", "", "" },
        { "a lesson path of one dot", "P", nullptr, nullptr, "L/./", "", "", "" },
        { "a backslash", "P", nullptr, nullptr, "L/..\\..\\x/", "", "", "" },
    };
}

using ContentPathsTest = UserFileTest;

TEST_F (ContentPathsTest, TheCurrentLessonsFiles)
{
    const juce::File content (contentFolder);

    for (const auto& c : kCases)
    {
        // Clears what the case before left behind; an old Master.xml or download record would
        // otherwise redirect this one.
        content.deleteRecursively();
        auto props = std::make_unique<juce::XmlElement> ("props");
        if (c.section != nullptr)
            props->setAttribute ("currentSection", c.section);
        profile->installDocument (std::move (props));
        profile->lessonFolder = c.lessonFolder;

        // The folders were just deleted, so they are made again before writing. A failed assertion
        // leaves this lambda but not the test, which goes on with the case.
        const auto place = [] (const juce::File& file, const char* text)
        {
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_TRUE (file.replaceWithText (text));
        };
        // The path is built from the section, so a case that supplies a master file must also name
        // a section.
        if (c.packMaster != nullptr)
            place (content.getChildFile (juce::String ("Challenges/") + c.section + "/Master.xml"), c.packMaster);
        if (c.record != nullptr)
            place (content.getChildFile ("localDownloadRecord.xml"), c.record);

        // Keeps an empty expectation empty; adding the prefix would turn "no usable path" into the
        // content folder itself.
        const auto expected = [] (const char* relative)
        {
            return juce::String (relative).isEmpty() ? juce::String() : contentFolder + relative;
        };

        const juce::String found[] = { getChallengeIndexFile (*profile), getDemonstrationFile (*profile, true),
                                       getDemonstrationFile (*profile, false) };
        EXPECT_EQ (found[0], expected (c.index)) << c.what;
        EXPECT_EQ (found[1], expected (c.demonstration)) << c.what;
        EXPECT_EQ (found[2], expected (c.ownDemonstration)) << c.what;

        // A second check that does not depend on the table's expected text: a path that is given
        // at all must lie below the content folder.
        for (const auto& path : found)
            if (path.isNotEmpty())
            {
                EXPECT_TRUE (juce::File (path).isAChildOf (content)) << c.what << ": " << path;
            }
    }
}

TEST_F (ContentPathsTest, PackMasterFilesAndTheirFolderNames)
{
    EXPECT_EQ (getPackMasterFile ("The Groundwork"), contentFolder + "Challenges/The Groundwork/Master.xml");
    // Without a profile the answer is the core pack, the same as for a profile that lacks
    // currentSection.
    EXPECT_EQ (getLessonPackFolder (nullptr, true), "The Groundwork");

    // Both kinds of slash are refused on every platform, and a refused name gives an empty master
    // path instead of an altered one.
    for (const auto* name : { "", ".", "..", "../x", "a/b", "/etc", "a\\b" })
    {
        EXPECT_FALSE (isPlainFolderName (name)) << name;
        EXPECT_EQ (getPackMasterFile (name), "") << name;
    }

    // Dots are refused only when the whole name is "." or "..", so "..." and "a.b" pass. A lone
    // "~" also counts as an ordinary folder name.
    for (const auto* name : { "The Groundwork", "...", "a.b", "Pack ñ", "~" })
    {
        EXPECT_TRUE (isPlainFolderName (name)) << name;
    }
}
