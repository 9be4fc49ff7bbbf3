#pragma once

// The random numbers of one DSP module (the noise source, the LFO's
// sample-and-hold): uniform 31-bit integers from a xorshift generator that the
// module owns, so that modules never share or lock a generator and tests can
// seed them. Used on the audio thread; seeding may happen on any thread
// before rendering starts.

#include <cstdint>
#include "VectorMath.h"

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

/** Four xorshift generators side by side, for sources that draw a value
    every sample (noise): four values per call. */
class RandomSource4
{
public:
    explicit RandomSource4 (std::uint32_t seedValue) noexcept { seed (seedValue); }

    /** Restarts the four sequences; each lane starts from its own scramble of the seed. */
    void seed (std::uint32_t seedValue) noexcept
    {
        constexpr std::uint32_t kLaneSpacing = 0x9e3779b9u;   // the golden ratio in 32 bits
        constexpr std::uint32_t kScramble = 0x85ebca6bu;

        for (std::uint32_t lane = 0; lane < 4; ++lane)
        {
            std::uint32_t x = (seedValue + lane * kLaneSpacing) * kScramble;
            x ^= x >> 16;
            state[lane] = x != 0 ? x : kLaneSpacing + lane;
        }
    }

    /** Four values (r - 2^30) x 2^-30 for the next r of each lane: from -1 up to, not including, 1. */
    Float4 nextBipolar() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;

        constexpr std::int32_t kHalfRange = 1 << 30;
        constexpr float kScale = 1.0f / (float) kHalfRange;
        const Int4 r = (Int4) (state >> 1);
        return vec::toFloat (r - kHalfRange) * kScale;
    }

    /** The four lanes' states, for a wider copy of a source's loop that
        steps the same generators and hands the state back. */
    UInt4 getState() const noexcept          { return state; }
    void setState (UInt4 newState) noexcept  { state = newState; }

private:
    UInt4 state {};
};

} // namespace tonequill
