#include "EffectLfo.h"

#include <cmath>
#include <cstring>
#include <juce_core/juce_core.h>
#include "engine/dsp/VectorMath.h"

namespace tonequill
{

namespace
{
    constexpr float kLength = (float) EffectLfo::kCycleLength;
    using Wave = EffectLfo::Wave;

    // The wave of u = phase / length in every lane, in place.
    //   triangle: 2 (|2u - 1| - 0.5): +1 at 0, -1 halfway, linear between.
    //   sine: sin (2 pi u), folded into a quarter cycle either side of 0, then
    //   its series to the 13th power (error below 1e-9).
    template <Wave wave, typename Lanes, typename V>
    inline void shape (V& u) noexcept
    {
        const V zero {};

        if constexpr (wave == Wave::triangle)
        {
            const V x = u * 2.0f - 1.0f;
            const V magnitude = x < zero ? -x : x;
            u = (magnitude - 0.5f) * 2.0f;
        }
        else
        {
            V v = u >= zero + 0.5f ? u - 1.0f : u;           // -0.5 to 0.5
            v = v > zero + 0.25f ? 0.5f - v : v;
            v = v < zero - 0.25f ? -0.5f - v : v;            // -0.25 to 0.25

            const V x = v * juce::MathConstants<float>::twoPi;
            const V x2 = x * x;
            V series = Lanes::mulAdd (x2, vec::splat<V> (1.0f / 6227020800.0f), vec::splat<V> (-1.0f / 39916800.0f));
            series = Lanes::mulAdd (series, x2, vec::splat<V> (1.0f / 362880.0f));
            series = Lanes::mulAdd (series, x2, vec::splat<V> (-1.0f / 5040.0f));
            series = Lanes::mulAdd (series, x2, vec::splat<V> (1.0f / 120.0f));
            series = Lanes::mulAdd (series, x2, vec::splat<V> (-1.0f / 6.0f));
            series = Lanes::mulAdd (series, x2, vec::splat<V> (1.0f));
            u = series * x;
        }
    }

    /** The phase a group of four later, within the cycle. */
    inline float advanceByFour (float p, float advance) noexcept
    {
        p += advance;
        return p >= kLength ? p - kLength : p;
    }

    /** numSamples values in whole groups of four from phase p: each group's
        positions are the group's phase plus 0 to 3 increments, wrapped once;
        a vector takes one group, or two. */
    template <Wave wave>
    struct RenderGroups
    {
        template <typename Lanes, typename V = typename Lanes::Float>
        static void run (float* output, int numSamples, float p, float increment, float depth) noexcept
        {
            constexpr int kWidth = vec::Lanes<V>::kWidth;
            constexpr int kGroups = kWidth / 4;
            const V steps = vec::toFloat (vec::toInt (vec::ramp<V> (0.0f, 1.0f)) & 3) * increment;
            const V length = vec::splat<V> (kLength);
            const float advance = 4.0f * increment;
            int i = 0;

            // (a last group of four is written whole: the output has room for it)
            for (; kWidth == 4 ? i < numSamples : i + kWidth <= numSamples; i += kWidth)
            {
                V starts;

                for (int g = 0; g < kGroups; ++g, p = advanceByFour (p, advance))
                    for (int k = 0; k < 4; ++k)
                        starts[g * 4 + k] = p;

                V positions = starts + steps;
                positions = positions >= length ? positions - length : positions;
                positions *= 1.0f / kLength;
                shape<wave, Lanes> (positions);
                vec::store (output + i, positions * depth);
            }

            // A last group of four past the whole eights, in the same copy.
            if constexpr (kWidth > 4)
                if (i < numSamples)
                    run<Lanes, Float4> (output + i, numSamples - i, p, increment, depth);
        }
    };
}

EffectLfo::EffectLfo (Wave waveToUse, float depthToUse, float rateHz, float startPhase)
    : wave (waveToUse),
      depth (depthToUse),
      rate (rateHz),
      phase (startPhase)
{
    updateIncrement();
}

void EffectLfo::prepare (double sampleRate) noexcept
{
    incrementPerHz = (float) (kCycleLength / sampleRate);
    updateIncrement();
}

void EffectLfo::setRate (float newRateHz) noexcept
{
    rate = newRateHz;
    updateIncrement();
}

void EffectLfo::updateIncrement() noexcept
{
    // At most a quarter cycle per sample, so that one wrap keeps a group of four inside the cycle.
    increment = juce::jlimit (0.0f, kLength * 0.25f, rate * incrementPerHz);
}

void EffectLfo::render (float* output, int numSamples, DspCopy copy) noexcept
{
    if (wave == Wave::sine)
        runCopy<RenderGroups<Wave::sine>> (copy, output, numSamples, phase, increment, depth);
    else
        runCopy<RenderGroups<Wave::triangle>> (copy, output, numSamples, phase, increment, depth);

    phase = std::fmod (phase + (float) numSamples * increment, kLength);
}

} // namespace tonequill
