#pragma once

// What a synth host needs of the content component that holds it: the audio
// device (for MIDI inputs and re-applying the set-up after a change), the
// mixer through which every sound plays, and the main window's status line.
// The content component implements it; tests implement it with a device
// manager and a mixer of their own. Message thread only.

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_basics/juce_audio_basics.h>

namespace tonequill
{

class SynthHostOwner
{
public:
    virtual ~SynthHostOwner() = default;

    virtual juce::AudioDeviceManager& getDeviceManager() = 0;

    /** The mixer feeding the audio device; hosts add their engines to it. */
    virtual juce::MixerAudioSource& getMixer() = 0;

    /** Ends a status message that an engine put in the main window's status line. */
    virtual void clearStatusMessage() = 0;
};

} // namespace tonequill
