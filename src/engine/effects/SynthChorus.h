#pragma once

// The synth's stereo chorus: each channel reads its line at a delay that a
// triangle LFO swings around a centre of about 5.1 ms (225 samples at
// 44,100 Hz), the two LFOs half a cycle apart. Reads are interpolated
// between neighbouring samples. Audio thread except prepare().

#include <array>
#include "EffectLfo.h"
#include "StereoDelayLine.h"
#include "engine/dsp/ProcessorCopies.h"

namespace tonequill
{

class SynthChorus : public StereoDelayLine
{
public:
    SynthChorus();

    /** Loader or message thread: sizes the lines and places the centre delay for the rate. */
    void prepare (double newSampleRate);

    /** Audio thread: chorusRate, hertz, for both LFOs. */
    void setRate (float hertz) noexcept;

    /** Audio thread: runs numSamples (at most kMaxSamples) of both channels in place. */
    void process (float* left, float* right, int numSamples, DspCopy copy = chosenDspCopy()) noexcept;

    static constexpr int kMaxSamples = 64;

    int getCentreDelay() const noexcept { return centreDelay; }
    int getModulationDepth() const noexcept { return modulationDepth; }

private:
    struct Process
    {
        template <typename Lanes>
        static void run (SynthChorus& chorus, float* left, float* right, int numSamples) noexcept;
    };

    template <typename Lanes>
    void processIn (float* left, float* right, int numSamples) noexcept;

    int centreDelay = 0;
    int modulationDepth = 0;
    int longestPiece = 1; // samples shorter than the shortest delay, see process()
    std::array<EffectLfo, 2> lfos;
};

} // namespace tonequill
