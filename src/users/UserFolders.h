#pragma once

// Where the two user dialogs start, from the folders the settings file
// remembers, and the file name proposed for a new user. The settings document
// may be absent: its folders then count as unset. Message thread only.

#include <juce_core/juce_core.h>

namespace tonequill
{

/** The save dialog's folder for a new user: the settings file's
    "lastSavedDirectory" when it names an existing folder; otherwise the
    documents folder's "Tonequill", made when missing, or the documents folder
    itself when that cannot be made. */
juce::File getNewUserStartFolder();

/** The open dialog's folder for loading a user: "lastLoadDirectory", else
    "lastSavedDirectory", the first that names an existing folder; otherwise
    the home folder. */
juce::File getLoadUserStartFolder();

/** The name typed, made fit to stand for one file in the start folder:
    separators become "-" and ".." becomes ".", so that no name leads
    elsewhere; then ".tql". Blanks and everything else stay as typed. */
juce::String makeUserFileName (const juce::String& username);

/** The start folder + "/" + the name made fit + ".tql". */
juce::File getProposedUserFile (const juce::File& startFolder, const juce::String& username);

} // namespace tonequill
