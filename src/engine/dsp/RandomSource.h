#pragma once

// The random numbers of one DSP module (the noise source, the LFO's
// sample-and-hold): uniform 31-bit integers from a xorshift generator that the
// module owns, so that modules never share or lock a generator and tests can
// seed them. Used on the audio thread; seeding may happen on any thread
// before rendering starts.

#include <cstdint>

namespace tonequill
{

class RandomSource
{
public:
    explicit RandomSource (std::uint32_t seedValue) noexcept { seed (seedValue); }

    /** Restarts the sequence; every seed, 0 included, gives a usable sequence. */
    void seed (std::uint32_t seedValue) noexcept
    {
        constexpr std::uint32_t kZeroSeed = 0x9e3779b9u; // xorshift cannot leave 0
        state = seedValue != 0 ? seedValue : kZeroSeed;
    }

    /** A uniformly distributed integer from 0 to 2^31 - 1. */
    std::int32_t nextInt31() noexcept
    {
        // Marsaglia's 32-bit xorshift with the shifts 13, 17, 5.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (std::int32_t) (state >> 1);
    }

    /** (r - 2^30) x 2^-30 for the next r: from -1 up to, not including, 1. */
    float nextBipolar() noexcept
    {
        constexpr std::int32_t kHalfRange = 1 << 30;
        constexpr float kScale = 1.0f / (float) kHalfRange;
        return (float) (nextInt31() - kHalfRange) * kScale;
    }

private:
    std::uint32_t state = 1;
};

} // namespace tonequill
