#pragma once

// The audio and MIDI device set-up kept in the settings file as the root's
// child "DEVICESETUP": the state element of juce::AudioDeviceManager, stored
// unchanged. The start-up initialises the program's device manager from it
// when it opens a user file, and the MIDI and audio settings dialog stores
// the manager's state into it when it closes. Message thread only.
//
// Two rules keep a machine with a working sound card from staying silent:
//   - an element that names no output device counts as absent, so the
//     manager falls back to the default device rather than opening nothing;
//   - while nothing has been chosen, no element is stored (not an empty one).

#include <juce_audio_devices/juce_audio_devices.h>

namespace tonequill
{

/** The stored set-up in the settings root: its "DEVICESETUP" child when that
    names an output device, else null. */
const juce::XmlElement* findStoredDeviceSetup (const juce::XmlElement& settingsRoot);

/** Puts the manager's explicitly chosen state into the settings root: it
    takes the place of the first "DEVICESETUP" child, or is appended as the
    last child when there is none. When the manager has no chosen state the
    root is left as it is. The file is not written.
    Returns whether a state was stored. */
bool storeDeviceSetup (juce::XmlElement& settingsRoot, const juce::AudioDeviceManager& manager);

/** Opens the devices of the stored set-up (two input and two output
    channels wanted), falling back to the default device when there is no
    usable stored set-up or it cannot be opened. settingsRoot may be null.
    Returns whether an output device is open; without one the program goes on
    silently. */
bool initialiseDeviceManager (juce::AudioDeviceManager& manager, const juce::XmlElement* settingsRoot);

/** The tag of the stored set-up, as juce::AudioDeviceManager writes it. */
extern const char* const kDeviceSetupTag;

} // namespace tonequill
