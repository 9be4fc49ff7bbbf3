#pragma once

// The modal "MIDI and Audio Preferences" dialog. It edits the program's one
// audio device manager live; when it closes (its CLOSE button, the title
// bar's close button or Escape) it stores the manager's state as the
// settings file's "DEVICESETUP" and rewrites the file.
//
// The caller builds the window on its own stack; the constructor shows it,
// runs its modal loop and returns once it has been closed:
//
//     AudioPrefsWindow prefs (deviceManager, [this] { refreshShownModule(); }, firstRun);
//
// The first run passes firstSetup, which makes the audio panel ask once for
// a 512-sample buffer. Message thread only; the modal loop delivers the
// device manager's change messages and the device watcher's wake-ups.

#include <functional>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class AudioPrefs;

class AudioPrefsWindow : public juce::DialogWindow
{
public:
    /** refreshShownModule: called by CLOSE, so that the shown screen
        re-attaches its synth to the new set-up; may be empty. */
    AudioPrefsWindow (juce::AudioDeviceManager& manager, std::function<void()> refreshShownModule, bool firstSetup);
    ~AudioPrefsWindow() override;

    /** Stores the device set-up into the settings file and hides the window,
        which ends the modal loop. */
    void closeButtonPressed() override;

    /** Escape stores the set-up as the close button does. */
    bool escapeKeyPressed() override;

    //==============================================================================
    AudioPrefs* content = nullptr;              // owned by the window as its content
    juce::AudioDeviceManager& deviceManager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPrefsWindow)
};

} // namespace tonequill
