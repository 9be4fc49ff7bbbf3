// Dated backups of the user file, taken before the course is rewritten in
// bulk (migration, merging a lesson pack). At most one backup per user file
// and calendar day: "<name>_backup_<MMDDYYYY>.tql", where a later backup on the
// same day replaces the earlier one and other days' backups stay. They live in
// "User Backups" beside the settings file or, when there is no settings file,
// in "Tonequill User Backups" beside the user file. Message thread only.

#include "UserProfile.h"

#include "app/settings/ProgramValues.h"

namespace tonequill
{

namespace
{
    /** The name up to its last dot; the whole name when it has none. */
    juce::String nameWithoutExtension (const juce::File& file)
    {
        const auto name = file.getFileName();
        const int dot = name.lastIndexOfChar ('.');
        return dot >= 0 ? name.substring (0, dot) : name;
    }

    /** MMDDYYYY of the local date (JUCE's months count from 0). */
    juce::String dateDigits (juce::Time date)
    {
        return juce::String::formatted ("%02d%02d%04d", date.getMonth() + 1, date.getDayOfMonth(), date.getYear());
    }
}

void UserProfile::backupUserFile()
{
    if (! userFile.existsAsFile())
        return;

    const auto folder = usersMasterFile.existsAsFile()
                            ? usersMasterFile.getParentDirectory().getChildFile ("User Backups")
                            : userFile.getParentDirectory().getChildFile ("Tonequill User Backups");

    if (! folder.createDirectory())
        return;

    const auto backup = juce::File (folder.getFullPathName() + pathSeparator + nameWithoutExtension (userFile)
                                    + "_backup_" + dateDigits (clock()) + ".tql");

    // The copy goes to a temporary file first, so that a copy that fails part
    // of the way keeps the day's earlier backup.
    juce::TemporaryFile copy (backup);
    if (userFile.copyFileTo (copy.getFile()))
        copy.overwriteTargetFileWithTemporary();
}

} // namespace tonequill
