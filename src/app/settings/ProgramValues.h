#pragma once

// Values shared by the whole program: the folders it reads content from, the
// settings file with its parsed document, the optional content-adjustments
// document, the known MIDI inputs and the main display's size. Set up once by
// the content component and read by many screens. Message thread only.
//
// Folders on Linux (each can be moved through the environment, which the tests do):
//   machine-wide content   $TONEQUILL_SYSTEM_DATA, else $XDG_DATA_HOME, else ~/.local/share
//   the user's own files   $TONEQUILL_USER_DATA, else $XDG_CONFIG_HOME, else ~/.config
//   Documents              $TONEQUILL_DOCUMENTS, else the XDG user folder JUCE reads
//   Desktop (the logs)     $TONEQUILL_DESKTOP, else the XDG user folder JUCE reads

#include <memory>
#include <juce_core/juce_core.h>

namespace tonequill
{

extern const juce::String pathSeparator;

/** The machine-wide content folder, ending with a separator: <system data>/Tonequill/ */
extern juce::String contentFolder;

/** contentFolder + "Audio/" */
extern juce::String audioFolder;

/** <user data>/Tonequill/UsersMaster.xml */
extern juce::File usersMasterFile;

/** Parsed root of the settings file; null while there is none. */
extern std::unique_ptr<juce::XmlElement> usersMasterXml;

/** Parsed root of the content-adjustments file; null when absent. */
extern std::unique_ptr<juce::XmlElement> adjustmentsXml;

extern juce::StringArray knownMidiInputs;

/** The maker's support address, quoted by messages that ask the user to get
    in touch ("Please contact " + address). It is a service setting: the
    content component copies it from the service settings (src/online) when
    it starts, for the screens below the online services to read; empty
    until then. */
extern juce::String supportEmailAddress;

extern int mainDisplayWidth;
extern int mainDisplayHeight;

/** The folder the macOS program calls the system-wide "Application Support". */
juce::File getSystemDataFolder();

/** The folder the macOS program calls the user's own "Application Support". */
juce::File getUserDataFolder();

/** The user's documents folder, where "documents" items of lesson packs go.
    JUCE reads it from ~/.config/user-dirs.dirs, which no environment moves. */
juce::File getDocumentsFolder();

/** The user's desktop folder, where the download logs are written. */
juce::File getDesktopFolder();

/** Sets contentFolder, audioFolder and usersMasterFile from the environment. */
void initialiseProgramFolders();

} // namespace tonequill
