#pragma once

// What the synth's DSP modules share: the audio source renders in sub-blocks
// of at most kMaxSubBlock samples, and every module guards its divisors
// against a device set-up that reports no sample rate.

#include <cmath>

namespace tonequill
{

/** The longest sub-block the audio source renders; every module's buffers hold this many samples. */
constexpr int kMaxSubBlock = 64;

/** Silence, a sub-block long, with four floats readable past any sample: what a module reads where it has no input. */
constexpr float kSilentBlock[kMaxSubBlock + 4] {};

/** The rate a module assumes when it is given none (a device set-up without a rate). */
constexpr double kFallbackSampleRate = 44100.0;

/** The sample rate to compute with: the given one, or kFallbackSampleRate when it is 0, negative or not finite. */
inline double getUsableSampleRate (double sampleRate) noexcept
{
    return (std::isfinite (sampleRate) && sampleRate > 0.0) ? sampleRate : kFallbackSampleRate;
}

} // namespace tonequill
