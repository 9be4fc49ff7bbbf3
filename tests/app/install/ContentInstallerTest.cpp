/*
 * Runs the content installer on small temporary folders and checks which files it copies, replaces
 * or leaves alone. The fixture builds a two-file content tree and names a system folder; each test
 * changes one side or the other between runs and compares the result's counts and lists with the
 * files on disk. What ties the runs together is the record the installer leaves in the system
 * folder: a file is replaced only while it is still as that record knows it.
 */
#include <gtest/gtest.h>
#include "app/install/ContentInstaller.h"

using namespace tonequill;

namespace
{
    /** A generated content tree and a system data folder, both temporary. */
    class ContentInstallerTest : public ::testing::Test
    {
    protected:
        juce::TemporaryFile folder;
        juce::File built, system;

        void SetUp() override
        {
            // Both are only names at this point. The writes below create the content folder, while
            // the system folder is left for the installer or a test to create.
            built = folder.getFile().getChildFile ("content");
            system = folder.getFile().getChildFile ("share");
            write (built, "Tonequill/Audio/Woodblock.wav", "click v1");
            write (built, "Vireon/Presets/Factory/Bass.xml", "<Tonequill osc1On=\"1\"/>");
        }

        void TearDown() override
        {
            // The temporary path is used as a folder here, so it is removed with its contents.
            folder.getFile().deleteRecursively();
        }

        static void write (const juce::File& base, const juce::String& path, const juce::String& text)
        {
            const auto file = base.getChildFile (path);
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_TRUE (file.replaceWithText (text));
        }

        juce::String installed (const juce::String& path) const
        {
            // A missing file reads as an empty string, so comparing with real text also proves
            // that the file is there.
            return system.getChildFile (path).loadFileAsString();
        }
    };
}

TEST_F (ContentInstallerTest, AFreshFolderGetsEverythingAndASecondRunChangesNothing)
{
    auto result = installContent (built, system);
    EXPECT_TRUE (result.succeeded()) << result.describe (system);
    EXPECT_EQ (result.installed, 2);
    EXPECT_EQ (installed ("Tonequill/Audio/Woodblock.wav"), "click v1");
    EXPECT_EQ (installed ("Vireon/Presets/Factory/Bass.xml"), "<Tonequill osc1On=\"1\"/>");
    EXPECT_TRUE (system.getChildFile (kInstalledContentRecord).existsAsFile());

    // With nothing changed on either side, both files count as unchanged, so a repeated run is
    // harmless.
    result = installContent (built, system);
    EXPECT_EQ (result.installed, 0);
    EXPECT_EQ (result.updated, 0);
    EXPECT_EQ (result.unchanged, 2);
}

TEST_F (ContentInstallerTest, ANewerBuildReplacesOnlyWhatIsStillAsInstalled)
{
    ASSERT_TRUE (installContent (built, system).succeeded());

    // The user edits the preset and downloads a pack file; the build changes
    // both of its files and adds one.
    write (system, "Vireon/Presets/Factory/Bass.xml", "<Tonequill osc1On=\"0\"/>");
    write (system, "Tonequill/Challenges/Pack/Index.xml", "<challenge/>");
    write (built, "Tonequill/Audio/Woodblock.wav", "click v2");
    write (built, "Vireon/Presets/Factory/Bass.xml", "<Tonequill osc1On=\"1\" cutoff=\"3\"/>");
    write (built, "Tonequill/Audio/Correct.aif", "ding");

    // Four files, four outcomes: the untouched Woodblock.wav is updated, the new Correct.aif is
    // installed, the edited Bass.xml is kept, and Index.xml, which the build does not have, is
    // left where it is.
    const auto result = installContent (built, system);

    EXPECT_TRUE (result.succeeded());
    EXPECT_EQ (result.updated, 1);
    EXPECT_EQ (result.installed, 1);
    EXPECT_EQ (result.kept, juce::StringArray ("Vireon/Presets/Factory/Bass.xml"));
    EXPECT_EQ (installed ("Tonequill/Audio/Woodblock.wav"), "click v2");
    EXPECT_EQ (installed ("Tonequill/Audio/Correct.aif"), "ding");
    EXPECT_EQ (installed ("Vireon/Presets/Factory/Bass.xml"), "<Tonequill osc1On=\"0\"/>") << "the user's edit stays";
    EXPECT_EQ (installed ("Tonequill/Challenges/Pack/Index.xml"), "<challenge/>");

    // And stays on every later run, even once the build moves on again.
    write (built, "Vireon/Presets/Factory/Bass.xml", "<Tonequill osc1On=\"1\" cutoff=\"4\"/>");
    // Had the run before recorded the user's text as installed, this one would take the file for
    // untouched and replace it.
    EXPECT_EQ (installContent (built, system).kept.size(), 1);
    EXPECT_EQ (installed ("Vireon/Presets/Factory/Bass.xml"), "<Tonequill osc1On=\"0\"/>");
}

TEST_F (ContentInstallerTest, AFileThatWasThereBeforeIsNeverOverwritten)
{
    // Content that the user or a download put in place before any installation.
    write (system, "Tonequill/Audio/Woodblock.wav", "my own click");

    // No record exists yet, so the differing file already in place is taken as someone else's and
    // kept.
    auto result = installContent (built, system);
    EXPECT_EQ (result.kept, juce::StringArray ("Tonequill/Audio/Woodblock.wav"));
    EXPECT_EQ (installed ("Tonequill/Audio/Woodblock.wav"), "my own click");

    // A deleted file counts as missing and comes back.
    system.getChildFile ("Tonequill/Audio/Woodblock.wav").deleteFile();
    result = installContent (built, system);
    // Only the deleted file counts; Bass.xml was installed by the first run and is still in place.
    EXPECT_EQ (result.installed, 1);
    EXPECT_EQ (installed ("Tonequill/Audio/Woodblock.wav"), "click v1");
}

TEST_F (ContentInstallerTest, ADamagedRecordIsKeptAndOnlyMissingFilesAreAdded)
{
    ASSERT_TRUE (installContent (built, system).succeeded());
    // Cut off in the middle of a tag, so it cannot be parsed as XML.
    write (system, kInstalledContentRecord, "<installedContent><file path=");
    write (built, "Tonequill/Audio/Woodblock.wav", "click v2");
    system.getChildFile ("Vireon/Presets/Factory/Bass.xml").deleteFile();

    const auto result = installContent (built, system);

    EXPECT_TRUE (result.succeeded());
    // The damaged text survives unchanged in the file that was moved aside.
    EXPECT_EQ (result.recordMovedAside.loadFileAsString(), "<installedContent><file path=");
    EXPECT_EQ (installed ("Tonequill/Audio/Woodblock.wav"), "click v1") << "unknown now, so not replaced";
    EXPECT_EQ (result.installed, 1);
    // A new record has taken its place and lists the preset that was just put back.
    EXPECT_TRUE (system.getChildFile (kInstalledContentRecord).loadFileAsString().contains ("Bass.xml"));
}

TEST_F (ContentInstallerTest, ProblemsAreReportedNotHidden)
{
    // A folder where a file belongs, and no generated content at all.
    ASSERT_TRUE (system.getChildFile ("Tonequill/Audio/Woodblock.wav").createDirectory());
    auto result = installContent (built, system);
    EXPECT_FALSE (result.succeeded());
    EXPECT_TRUE (result.failed[0].startsWith ("Tonequill/Audio/Woodblock.wav")) << result.failed[0];
    // One failure does not end the run: the preset is still installed.
    EXPECT_EQ (result.installed, 1);
    EXPECT_TRUE (result.describe (system).contains ("failed"));

    // A content folder that does not exist is a failure, not an empty success.
    result = installContent (folder.getFile().getChildFile ("nothing"), system);
    EXPECT_FALSE (result.succeeded());
}
