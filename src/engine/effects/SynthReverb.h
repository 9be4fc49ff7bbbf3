#pragma once

// The synth's reverb: the framework's reverb (juce::Reverb: eight parallel
// combs and four series all-passes per channel, the right channel's lines 23
// samples longer, gains glided over 10 ms), rebuilt to run a sub-block at a
// time without a division per line and sample; it gives the same samples.
// Every field of its juce::Reverb::Parameters is set here (the framework's
// defaults differ): reverbMix m gives wet m x 0.5 and dry (1 - m) x 0.5;
// damping 0.5, width 1 and no freeze never change. Audio thread except
// prepare().

#include <array>
#include <vector>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/dsp/ProcessorCopies.h"

namespace tonequill
{

class SynthReverb
{
public:
    static constexpr int kMaxSamples = 64;

    SynthReverb();

    /** Loader or message thread: sizes the lines for the rate and settles the gains. */
    void prepare (double sampleRate);

    /** Audio thread: reverbSize. */
    void setRoomSize (float size) noexcept;

    /** Audio thread: reverbMix; on while above 0; switching it off clears the tail. */
    void setMix (float mix) noexcept;

    bool isOn() const noexcept { return on; }

    /** Audio thread: takes the parameters as juce::Reverb::setParameters does. */
    void setParameters (const juce::Reverb::Parameters& newParameters) noexcept;
    const juce::Reverb::Parameters& getParameters() const noexcept { return parameters; }

    /** Audio thread: clears the tail. */
    void reset() noexcept;

    /** Audio thread: runs numSamples (at most kMaxSamples) of both channels in place. */
    void process (float* left, float* right, int numSamples, DspCopy copy = chosenDspCopy()) noexcept;

private:
    static constexpr int kNumCombs = 8;
    static constexpr int kNumAllPasses = 4;

    struct Line
    {
        std::vector<float> buffer;   // kMaxSamples more after the line, as a guard
        int length = 0;
        int index = 0;
        float last = 0.0f;   // the combs' damping state

        /** Where a piece of numSamples starts. A piece that passes the line's
            end runs on into the guard, which first takes a copy of the start. */
        float* beginPiece (int numSamples) noexcept;

        /** After the piece: the guard gives the start back and the index moves on. */
        void endPiece (int numSamples) noexcept;
    };

    void processPiece (float* left, float* right, int numSamples, DspCopy copy) noexcept;
    static void runCombs (std::array<std::array<Line, kNumCombs>, 2>& banks, const float* input, const float* damp,
                          const float* fb, float* const* out, int numSamples, DspCopy copy) noexcept;
    static void runAllPasses (std::array<Line, kNumAllPasses>& bank, float* x, int numSamples) noexcept;

    juce::Reverb::Parameters parameters;
    float inputGain = 0.0f;
    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;
    std::array<std::array<Line, kNumCombs>, 2> combs;
    std::array<std::array<Line, kNumAllPasses>, 2> allPasses;
    int shortestLine = kMaxSamples;
    bool on = false;
};

} // namespace tonequill
