#include "SynthNoise.h"

#include <algorithm>
#include "ProcessorCopies.h"
#include "VectorMath.h"

namespace tonequill
{

namespace
{
    /** One xorshift step of each lane's generator (RandomSource4's). */
    template <typename U>
    inline U step (U x) noexcept
    {
        x ^= x << 13;
        x ^= x >> 17;
        return x ^ (x << 5);
    }

    /** (r - 2^30) x 2^-30 for each state's r, as RandomSource4 gives it. */
    template <typename V, typename U>
    inline V toBipolar (U x) noexcept
    {
        constexpr int kHalfRange = 1 << 30;
        constexpr float kScale = 1.0f / (float) kHalfRange;
        return vec::toFloat ((vec::IntOf<V>) (x >> 1) - kHalfRange) * kScale;
    }

    /** The noise's whole fours from start on, one draw per channel's four
        samples, a stereo voice's channels taking turns. Returns the samples
        done; generator holds the state after them. */
    inline int addFours (RandomSource4& generator, float* left, float* right, bool stereo, const float* levels,
                         float standing, const float (&g)[4], int start, int numSamples) noexcept
    {
        const float g00 = g[0], g01 = g[1], g10 = g[2], g11 = g[3];
        int i = start;

        for (; i + 4 <= numSamples; i += 4)
        {
            const Float4 gain = levels != nullptr ? vec::load (levels + i) : vec::splat (standing);
            const Float4 first = generator.nextBipolar() * gain;

            if (! stereo)
            {
                vec::store (left + i, vec::load (left + i) + first * g00);
                continue;
            }

            const Float4 second = generator.nextBipolar() * gain;
            vec::store (left + i, vec::load (left + i) + first * g00 + second * g10);
            vec::store (right + i, vec::load (right + i) + first * g01 + second * g11);
        }

        return i;
    }

    /** The noise in whole fours, eight samples at a time in the wide copy,
        which draws the four-lane generator's values in its own order: it
        holds two draws' states side by side, [draw k | draw k + 1], and two
        steps of all eight lanes give the two after them. Every sample is
        computed with the four-lane loop's steps. */
    struct NoiseVectors
    {
        template <typename Lanes>
        static int run (RandomSource4& generator, float* left, float* right, bool stereo, const float* levels,
                        float standing, const float (&g)[4], int numSamples) noexcept
        {
            int i = 0;

            if constexpr (Lanes::kWidth == 8)
            {
                if (stereo)
                    i = levels != nullptr ? eights<true, true> (generator, left, right, levels, standing, g, numSamples)
                                          : eights<true, false> (generator, left, right, levels, standing, g, numSamples);
                else
                    i = levels != nullptr ? eights<false, true> (generator, left, right, levels, standing, g, numSamples)
                                          : eights<false, false> (generator, left, right, levels, standing, g, numSamples);
            }

            return addFours (generator, left, right, stereo, levels, standing, g, i, numSamples);
        }

        template <bool stereo, bool ramping>
        static int eights (RandomSource4& generator, float* left, float* right, const float* levels,
                           float standing, const float (&g)[4], int numSamples) noexcept
        {
            using I = Int8;
            const float g00 = g[0], g01 = g[1], g10 = g[2], g11 = g[3];
            const Float8 standingGain = vec::splat<Float8> (standing);
            const UInt4 s1 = step (generator.getState()), s2 = step (s1);
            UInt8 pair = vec::join (s1, s2);
            UInt8 last = pair;
            int i = 0;

            for (; i + 8 <= numSamples; i += 8)
            {
                const Float8 gain = ramping ? vec::load<Float8> (levels + i) : standingGain;

                if constexpr (! stereo)
                {
                    vec::store (left + i, vec::load<Float8> (left + i) + (toBipolar<Float8> (pair) * gain) * g00);
                    last = pair;
                    pair = step (step (pair));
                }
                else
                {
                    const UInt8 next = step (step (pair));
                    const Float8 early = toBipolar<Float8> (pair), late = toBipolar<Float8> (next);
                    const Float8 first = __builtin_shuffle (early, late, I { 0, 1, 2, 3, 8, 9, 10, 11 }) * gain;
                    const Float8 second = __builtin_shuffle (early, late, I { 4, 5, 6, 7, 12, 13, 14, 15 }) * gain;
                    vec::store (left + i, vec::load<Float8> (left + i) + first * g00 + second * g10);
                    vec::store (right + i, vec::load<Float8> (right + i) + first * g01 + second * g11);
                    last = next;
                    pair = step (step (next));
                }
            }

            if (i > 0)
                generator.setState (vec::upperHalf (last));

            return i;
        }
    };
}

SynthNoise::SynthNoise (std::uint32_t randomSeed) noexcept
    : random (randomSeed)
{
}

void SynthNoise::setNumChannels (int channels) noexcept
{
    numChannels = std::clamp (channels, 1, 2);
}

void SynthNoise::setPanGains (float left, float right) noexcept
{
    gains[0][0] = left;
    gains[0][1] = right;
    gains[1][0] = right;
    gains[1][1] = left;
}

void SynthNoise::addInto (float* const* voiceChannels, int numSamples, bool unisonPanning, DspCopy copy) noexcept
{
    // The generator and the gains are worked on as local copies: the stores
    // into the channels could otherwise be taken to change them, and each
    // draw would wait for the last one's state to go through memory.
    RandomSource4 generator = random;
    const float centre[2][2] { { kCentreGain, kCentreGain }, { kCentreGain, kCentreGain } };
    const auto& g = unisonPanning ? gains : centre;
    const float g00 = g[0][0], g01 = g[0][1], g10 = g[1][0], g11 = g[1][1];
    const bool stereo = numChannels > 1;

    // One level step per sample, shared by the channels.
    alignas (16) float levels[kMaxSubBlock];
    const bool ramping = level.isRamping();

    if (ramping)
    {
        for (int i = 0; i < numSamples; ++i)
            levels[i] = level.next();

        std::fill (levels + numSamples, levels + kMaxSubBlock, level.current);
    }

    const Float4 standing = vec::splat (level.current);

    // Whole fours; a last part-vector uses only the values it needs.
    float* const left = voiceChannels[0];
    float* const right = voiceChannels[stereo ? 1 : 0];
    const float g4[4] { g00, g01, g10, g11 };
    int i = runCopy<NoiseVectors> (copy, generator, left, right, stereo, ramping ? levels : nullptr, level.current, g4, numSamples);

    if (i < numSamples)
    {
        const Float4 gain = ramping ? vec::load (levels + i) : standing;
        const Float4 first = generator.nextBipolar() * gain;
        const Float4 second = stereo ? generator.nextBipolar() * gain : Float4 {};

        for (int k = 0; i < numSamples; ++i, ++k)
        {
            if (! stereo)
            {
                left[i] += first[k] * g00;
            }
            else
            {
                left[i] += first[k] * g00 + second[k] * g10;
                right[i] += first[k] * g01 + second[k] * g11;
            }
        }
    }

    random = generator;
}

} // namespace tonequill
