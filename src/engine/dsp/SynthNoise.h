#pragma once

// A voice's white-noise source: uniform noise at the noise level, one noise
// channel per voice channel, each drawn on its own. With unison spreading the
// voice into two channels, the first noise channel is panned like slots 0
// and 2 and the second like slots 1 and 3; otherwise the noise sits in the
// centre. Noise is drawn every sample the voice renders, also at level 0.
//
// Threads: audio thread, allocation-free; the generator is the source's own.

#include <cstdint>
#include "DspBlock.h"
#include "ProcessorCopies.h"
#include "ParameterRamp.h"
#include "RandomSource.h"

namespace tonequill
{

class SynthNoise
{
public:
    static constexpr float kActiveLevel = 0.001f;   // quieter targets switch the source off
    static constexpr float kCentreGain = 0.70710677f;

    explicit SynthNoise (std::uint32_t randomSeed) noexcept;

    void seedRandom (std::uint32_t seed) noexcept { random.seed (seed); }

    /** The level (a gain), ramped over 1,000 samples or at once. */
    void setLevel (float gain, bool ramped) noexcept { level.follow (gain, ramped); }

    /** Whether the level's target is at least 0.001. */
    bool isActive() const noexcept { return level.target >= kActiveLevel; }

    /** 1 or 2 noise channels (as many as the voice has). */
    void setNumChannels (int numChannels) noexcept;

    /** The unison spread's gains: the first channel gets (left, right), the second (right, left). */
    void setPanGains (float left, float right) noexcept;

    /** Adds numSamples of noise into the voice's channels (as many as set),
        panned by the unison gains when unisonPanning is set, else centred. */
    void addInto (float* const* voiceChannels, int numSamples, bool unisonPanning, DspCopy copy = chosenDspCopy()) noexcept;

    float getLevel() const noexcept { return level.current; }

private:
    RandomSource4 random;
    ParameterRamp level;
    int numChannels = 1;
    float gains[2][2] { { kCentreGain, kCentreGain }, { kCentreGain, kCentreGain } }; // [noise channel][voice channel]
};

} // namespace tonequill
