#pragma once

// The fixed-wave modulator of the chorus (a triangle) and the phaser (a
// sine): a phase running through a cycle of 1024 positions at the rate, its
// wave times the depth. The synth's LFO reads the same waves from tables
// with linear interpolation; here the waves are computed from the phase, a
// vector of samples at a time, which gives the same values to float
// precision. Audio thread from prepare() on.

#include "engine/dsp/ProcessorCopies.h"

namespace tonequill
{

class EffectLfo
{
public:
    /** Positions in one cycle. */
    static constexpr int kCycleLength = 1024;

    /** The triangle is +1 at the start of the cycle and -1 halfway. */
    enum class Wave { sine, triangle };

    /** startPhase in positions (0 to kCycleLength). */
    EffectLfo (Wave wave, float depth, float rateHz, float startPhase);

    /** Loader or message thread: the rate in hertz stays, the increment follows the sample rate. */
    void prepare (double sampleRate) noexcept;

    /** Audio thread. */
    void setRate (float newRateHz) noexcept;

    /** Audio thread: numSamples values of the wave times the depth, written
        in whole groups of four (the output must have room for them). */
    void render (float* output, int numSamples, DspCopy copy = chosenDspCopy()) noexcept;

    float getPhase() const noexcept { return phase; }

private:
    void updateIncrement() noexcept;

    Wave wave;
    float depth;
    float rate;
    float incrementPerHz = (float) kCycleLength / 44100.0f;
    float increment = 0.0f;
    float phase;
};

} // namespace tonequill
