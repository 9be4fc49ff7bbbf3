/*
 * Checks where the program's folders lie and how its two XML documents are read, changed and
 * written. The functions work on shared globals, so the tests call a read and then look at
 * usersMasterXml or adjustmentsXml. The two documents follow different rules: a settings file that
 * is damaged or has a foreign root is moved aside and kept, while a bad adjustments file is
 * ignored and left in place.
 */
#include <gtest/gtest.h>
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"
#include "TemporaryDataFolders.h"

using namespace tonequill;

using SettingsFolders = test::TemporaryDataFolders;

TEST_F (SettingsFolders, FoldersFollowTheEnvironment)
{
    // The content and audio folders are compared as texts with a closing slash, so a file name can
    // be appended directly. The settings and adjustments paths are compared as files.
    EXPECT_EQ (contentFolder, root.getFullPathName() + "/system/Tonequill/");
    EXPECT_EQ (audioFolder, contentFolder + "Audio/");
    EXPECT_EQ (usersMasterFile, root.getChildFile ("user/Tonequill/UsersMaster.xml"));
    EXPECT_EQ (getAdjustmentsFile(), root.getChildFile ("system/Tonequill/Demo Adjustments/Master.xml"));

    // Without our own variables the XDG ones decide; relative paths are ignored.
    unsetenv ("TONEQUILL_USER_DATA");
    // The 1 allows an existing value to be overwritten, which the second call needs. The folder is
    // worked out anew on each request, so every change shows at once.
    setenv ("XDG_CONFIG_HOME", "/tmp/xdg-config", 1);
    EXPECT_EQ (getUserDataFolder(), juce::File ("/tmp/xdg-config"));
    setenv ("XDG_CONFIG_HOME", "relative/path", 1);
    EXPECT_EQ (getUserDataFolder(), juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config"));
    // The environment belongs to the whole process, so the variable would otherwise reach the
    // tests that run after this one.
    unsetenv ("XDG_CONFIG_HOME");
}

TEST_F (SettingsFolders, FirstRunWritesAnEmptyUsersDocument)
{
    // A missing file is a normal first run and not a damaged one: nothing is moved aside, and no
    // document exists until createSettingsFile makes it.
    EXPECT_FALSE (readSettingsDocuments().movedAside.exists());
    EXPECT_EQ (usersMasterXml, nullptr);

    ASSERT_TRUE (createSettingsFile());
    // The text is compared exactly, including the CRLF line ends and the blank line after the
    // declaration.
    EXPECT_EQ (usersMasterFile.loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<users/>\r\n");
}

TEST_F (SettingsFolders, RewritingKeepsUnknownAttributesAndChildren)
{
    ASSERT_TRUE (usersMasterFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (usersMasterFile.replaceWithText (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<users lastUser=\"/home/a/Ann.tql\" email=\"ann@example.org\" futureKey=\"7\">\n"
        "  <midiAssignments cutoff=\"74\"/>\n"
        "  <somethingNew depth=\"2\"><inner/></somethingNew>\n"
        "</users>\n"));

    readSettingsDocuments();
    ASSERT_NE (usersMasterXml, nullptr);
    // Only this attribute changes. Everything else has to survive because the whole document that
    // was read is written back, including parts the program does not know.
    usersMasterXml->setAttribute ("lastLoadDirectory", "/home/a");
    ASSERT_TRUE (writeSettingsFile());

    // Without the release, the checks below might see the document still in memory and not what
    // was written.
    releaseSettingsDocuments();
    readSettingsDocuments();
    ASSERT_NE (usersMasterXml, nullptr);
    EXPECT_EQ (usersMasterXml->getStringAttribute ("email"), "ann@example.org");
    EXPECT_EQ (usersMasterXml->getStringAttribute ("futureKey"), "7");
    EXPECT_EQ (usersMasterXml->getStringAttribute ("lastLoadDirectory"), "/home/a");
    ASSERT_NE (usersMasterXml->getChildByName ("somethingNew"), nullptr);
    EXPECT_NE (usersMasterXml->getChildByName ("somethingNew")->getChildByName ("inner"), nullptr);
    EXPECT_EQ (usersMasterXml->getChildByName ("midiAssignments")->getIntAttribute ("cutoff"), 74);
    // A file that was read properly must not leave a copy that marks it as corrupt.
    EXPECT_FALSE (usersMasterFile.getSiblingFile ("UsersMaster.xml.corrupt").exists());
}

TEST_F (SettingsFolders, AnUnreadableSettingsFileIsMovedAsideNotOverwritten)
{
    struct Case { const char* text; const char* why; };
    // The last case is well-formed XML and is rejected for its root name alone. The others cannot
    // be parsed at all.
    for (auto c : { Case { "<users lastUser=\"x\"", "cut off in the root tag" },
                    Case { "<users lastUser=\"x\">\r\n  <DEVICESETUP type=\"ALSA\"/>\r\n  <midiAss", "cut off in a child" },
                    Case { "", "empty" },
                    Case { "<props/>", "another document" } })
    {
        ASSERT_TRUE (usersMasterFile.getParentDirectory().createDirectory());
        // Writes a new file each round, since the one before has been moved. The moved files stay,
        // which the count at the end relies on.
        ASSERT_TRUE (usersMasterFile.replaceWithText (c.text));

        const auto result = readSettingsDocuments();

        EXPECT_EQ (usersMasterXml, nullptr) << c.why;
        EXPECT_FALSE (usersMasterFile.exists()) << c.why;
        ASSERT_TRUE (result.movedAside.existsAsFile()) << c.why;
        EXPECT_EQ (result.movedAside.loadFileAsString(), juce::String (c.text)) << c.why;
        EXPECT_TRUE (result.movedAside.getFileName().startsWith ("UsersMaster.xml")) << c.why;
    }

    // Every bad file is kept.
    EXPECT_EQ (usersMasterFile.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 4);
}

TEST_F (SettingsFolders, AdjustmentsAreOptionalAndAnyRootIsAccepted)
{
    readSettingsDocuments();
    EXPECT_EQ (adjustmentsXml, nullptr);

    ASSERT_TRUE (getAdjustmentsFile().getParentDirectory().createDirectory());
    // The root name is free here, while the settings file must have <users>.
    ASSERT_TRUE (getAdjustmentsFile().replaceWithText ("<anything><windowTitle name=\"Demo\"/></anything>"));
    readSettingsDocuments();
    ASSERT_NE (adjustmentsXml, nullptr);
    EXPECT_EQ (adjustmentsXml->getChildByName ("windowTitle")->getStringAttribute ("name"), "Demo");

    ASSERT_TRUE (getAdjustmentsFile().replaceWithText ("<broken"));
    readSettingsDocuments();
    // The document loaded before is dropped when the new read fails, so the old adjustments do not
    // stay in force.
    EXPECT_EQ (adjustmentsXml, nullptr);
    EXPECT_TRUE (getAdjustmentsFile().existsAsFile());  // never written by the program
}
