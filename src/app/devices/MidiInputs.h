#pragma once

// The system's MIDI inputs as the settings dialog sees them: their names for
// display and for the program's list of known inputs, their identifiers for
// opening and closing them. Tests put a list of their own in place of the
// system's (the test machines have no MIDI system to plug devices into) and
// change it while a dialog is open. Message thread only.

#include <juce_audio_devices/juce_audio_devices.h>

namespace tonequill
{

namespace MidiInputs
{
    /** The MIDI inputs there are now. */
    juce::Array<juce::MidiDeviceInfo> getAvailable();

    /** Their names, in the same order. */
    juce::StringArray getNames (const juce::Array<juce::MidiDeviceInfo>& inputs);
}

/** While it lives, MidiInputs::getAvailable answers with the given list
    (read each time, so changes to it show), not the system's. */
class ScopedMidiInputs
{
public:
    explicit ScopedMidiInputs (const juce::Array<juce::MidiDeviceInfo>& inputs);
    ~ScopedMidiInputs();

private:
    const juce::Array<juce::MidiDeviceInfo>* previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedMidiInputs)
};

} // namespace tonequill
