#pragma once

// The synth's reverb: a juce::Reverb whose every parameter is set here (the
// framework's own defaults differ from the synth's). reverbMix m gives wet
// m x 0.5 and dry (1 - m) x 0.5; damping 0.5, width 1 and no freeze never
// change. Audio thread except prepare().

#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/parameters/SynthParameter.h"

namespace tonequill
{

class SynthReverb
{
public:
    SynthReverb();

    /** Loader or message thread: sizes the comb and all-pass lines for the rate. */
    void prepare (double sampleRate);

    /** Audio thread: reverbSize. */
    void setRoomSize (const SynthParameter& size) noexcept;

    /** Audio thread: reverbMix; on while above 0; switching it off clears the tail. */
    void setMix (const SynthParameter& mix) noexcept;

    bool isOn() const noexcept { return on; }

    /** Audio thread: clears the tail. */
    void reset() noexcept { reverb.reset(); }

    /** Audio thread: runs numSamples of both channels in place. */
    void process (float* left, float* right, int numSamples) noexcept { reverb.processStereo (left, right, numSamples); }

    const juce::Reverb::Parameters& getParameters() const noexcept { return parameters; }

private:
    juce::Reverb reverb;
    juce::Reverb::Parameters parameters;
    bool on = false;
};

} // namespace tonequill
