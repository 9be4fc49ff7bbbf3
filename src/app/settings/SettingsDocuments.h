#pragma once

// Reading and writing the settings file "UsersMaster.xml" and reading the
// optional content-adjustments file. Every writer changes usersMasterXml in
// memory and then rewrites the whole file through a temporary file and a
// rename, so a crash mid-write never leaves half a file. Message thread only.

#include <juce_core/juce_core.h>

namespace tonequill
{

struct SettingsReadResult
{
    /** Where a settings file that could not be read was moved; a non-existent file otherwise. */
    juce::File movedAside;
};

/** Moves a file that cannot be read to "<name>.corrupt" beside it (another
    free name when that is taken), so that it is kept and never overwritten.
    Returns where it went, or a default File when it could not be moved. */
juce::File moveAside (const juce::File& unreadable);

/** The content-adjustments file: contentFolder + "Demo Adjustments/Master.xml". */
juce::File getAdjustmentsFile();

/** Parses the settings file into usersMasterXml and the adjustments file into
    adjustmentsXml, both through the outside-document reader. A settings file
    that it refuses, or whose root is not "users", is moved aside to
    "UsersMaster.xml.corrupt" (never overwritten) and usersMasterXml stays
    null, so the start runs as a first run. */
SettingsReadResult readSettingsDocuments();

/** First run: a new "users" root becomes usersMasterXml and is written, with its folders. */
bool createSettingsFile();

/** Rewrites the whole settings file from usersMasterXml. */
bool writeSettingsFile();

/** Deletes both documents. */
void releaseSettingsDocuments();

} // namespace tonequill
