// Dated backups of the user file, with the clock set by the test.

#include "UserFileTestSupport.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    /** Noon of a local calendar day; month 1 to 12. */
    juce::Time day (int dayOfMonth, int month, int year)
    {
        // juce::Time counts months from 0, so July, given here as 7, is passed as 6.
        return juce::Time (year, month - 1, dayOfMonth, 12, 0);
    }
}

class DatedBackupTest : public UserFileTest
{
protected:
    juce::Time today = day (3, 7, 2024);

    void SetUp() override
    {
        UserFileTest::SetUp();
        // The clock reads today at each call, so a test changes the date by assigning to today.
        // The base SetUp comes first because it makes the profile.
        profile->clock = [this] { return today; };
    }

    juce::File settingsBackups() const { return usersMasterFile.getParentDirectory().getChildFile ("User Backups"); }
    // Used when there is no settings file: the backups then lie beside the user file, in a folder
    // of another name.
    juce::File localBackups() const { return userFolder.getChildFile ("Tonequill User Backups"); }
};

TEST_F (DatedBackupTest, ABackupIsNamedByTheUserFileAndTheDay)
{
    // The name is the file name without its last extension, then "_backup_", then month, day and
    // year, then ".tql" whatever the old extension: Anna.v2.xml on 9 October 2024 gives
    // Anna.v2_backup_10092024.tql.
    struct Case
    {
        const char* fileName;
        bool settingsFile;
        juce::Time date;
        const char* backup;  // relative to the backup folder
    };
    const Case cases[] = {
        { "Anna.tql", true, day (3, 7, 2024), "Anna_backup_07032024.tql" },
        { "Anna.tql", true, day (25, 12, 2024), "Anna_backup_12252024.tql" },
        { "Anna.tql", false, day (3, 7, 2024), "Anna_backup_07032024.tql" },
        { "Anna", false, day (1, 1, 2031), "Anna_backup_01012031.tql" },
        { "Anna.v2.xml", true, day (9, 10, 2024), "Anna.v2_backup_10092024.tql" },
    };

    for (const auto& c : cases)
    {
        // Both folders are cleared out of the way, or a backup from an earlier row would spoil the
        // count of 1 and the check that the other folder does not exist.
        settingsBackups().deleteRecursively();
        localBackups().deleteRecursively();
        if (c.settingsFile)
            createSettings();
        else
            usersMasterFile.deleteFile();

        const auto file = userFolder.getChildFile (c.fileName);
        ASSERT_TRUE (file.replaceWithText ("<props/>"));
        profile->setUserFile (file.getFullPathName());
        today = c.date;

        profile->backupUserFile();

        const auto folder = c.settingsFile ? settingsBackups() : localBackups();
        const auto backups = folder.findChildFiles (juce::File::findFiles, false);
        ASSERT_EQ (backups.size(), 1) << c.fileName;
        EXPECT_EQ (backups[0].getFileName(), c.backup);
        EXPECT_EQ (backups[0].loadFileAsString(), "<props/>");
        EXPECT_FALSE ((c.settingsFile ? localBackups() : settingsBackups()).exists()) << c.fileName;
    }
}

TEST_F (DatedBackupTest, OneBackupADayHoldsTheLastState)
{
    createSettings();
    profile->setUserFile (userFile.getFullPathName());

    // Both states are backed up on the same day and so under the same name; the second has to
    // replace the first.
    for (const auto* state : { "<props first=\"1\"/>", "<props second=\"2\"/>" })
    {
        ASSERT_TRUE (userFile.replaceWithText (state));
        profile->backupUserFile();
    }

    auto backups = settingsBackups().findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (backups.size(), 1);
    EXPECT_EQ (backups[0].loadFileAsString(), "<props second=\"2\"/>");

    // Another day's backup stays beside it.
    today = day (4, 7, 2024);
    // The date in the name is now 07042024, so this makes a second file.
    profile->backupUserFile();
    backups = settingsBackups().findChildFiles (juce::File::findFiles, false);
    EXPECT_EQ (backups.size(), 2);

    // A user file that is not there yet is not copied.
    ASSERT_TRUE (userFile.deleteFile());
    today = day (5, 7, 2024);
    profile->backupUserFile();
    EXPECT_EQ (settingsBackups().findChildFiles (juce::File::findFiles, false).size(), 2);
}

TEST_F (DatedBackupTest, AFailedCopyKeepsTheDaysEarlierBackup)
{
    createSettings();
    profile->setUserFile (userFile.getFullPathName());
    ASSERT_TRUE (userFile.replaceWithText ("<props first=\"1\"/>"));
    profile->backupUserFile();

    // The user file cannot be read, but the backup folder can be written.
    ScopedUnprivilegedFileAccess::setMode (userFile, 0);
    ScopedUnprivilegedFileAccess::setMode (settingsBackups(), 0777);
    {
        // The restricted access covers just the call; the folder is read back outside it.
        ScopedUnprivilegedFileAccess unprivileged;
        profile->backupUserFile();
    }
    ScopedUnprivilegedFileAccess::setMode (userFile, 0644);

    const auto backups = settingsBackups().findChildFiles (juce::File::findFiles, false);
    // One file with the earlier text means the failed copy neither emptied nor removed the backup,
    // nor left a partial file beside it.
    ASSERT_EQ (backups.size(), 1);
    EXPECT_EQ (backups[0].loadFileAsString(), "<props first=\"1\"/>");
}
