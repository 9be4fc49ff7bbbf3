#include "EffectLfo.h"

#include <cmath>
#include <cstring>
#include <juce_core/juce_core.h>
#include "Float4.h"
#include "engine/dsp/ProcessorCopies.h"

namespace tonequill
{

namespace
{
    constexpr float kLength = (float) EffectLfo::kCycleLength;
    using Wave = EffectLfo::Wave;

    // The wave of u = phase / length in every lane, in place; always inlined,
    // so that each copy of the loops compiles it for its own processor.
    //   triangle: 2 (|2u - 1| - 0.5): +1 at 0, -1 halfway, linear between.
    //   sine: sin (2 pi u), folded into a quarter cycle either side of 0, then
    //   its series to the 13th power (error below 1e-9).
    template <Wave wave, typename V>
    __attribute__ ((always_inline)) inline void shape (V& u) noexcept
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
            V series = x2 * (1.0f / 6227020800.0f) - 1.0f / 39916800.0f;
            series = series * x2 + 1.0f / 362880.0f;
            series = series * x2 - 1.0f / 5040.0f;
            series = series * x2 + 1.0f / 120.0f;
            series = series * x2 - 1.0f / 6.0f;
            series = series * x2 + 1.0f;
            u = series * x;
        }
    }

    /** The phase a group of four later, within the cycle. */
    __attribute__ ((always_inline)) inline float advanceByFour (float p, float advance) noexcept
    {
        p += advance;
        return p >= kLength ? p - kLength : p;
    }

    /** numSamples values in whole groups of four from phase p: each group's
        positions are the group's phase plus 0 to 3 increments, wrapped once. */
    template <Wave wave>
    __attribute__ ((always_inline)) inline void renderFours (float* output, int numSamples, float p,
                                                             float increment, float depth) noexcept
    {
        const Float4 steps { 0.0f, increment, 2.0f * increment, 3.0f * increment };
        const Float4 length = splat4 (kLength);

        for (int i = 0; i < numSamples; i += 4)
        {
            Float4 positions = splat4 (p) + steps;
            positions = positions >= length ? positions - length : positions;
            positions *= 1.0f / kLength;
            shape<wave> (positions);
            store4 (output + i, positions * depth);
            p = advanceByFour (p, 4.0f * increment);
        }
    }

   #if TONEQUILL_AVX2_FMA_LOOPS
    using Float8 = float __attribute__ ((vector_size (32)));

    /** As renderFours, two groups of four per pass (the same positions). */
    template <Wave wave>
    TONEQUILL_AVX2_FMA_LOOP
    void renderEights (float* output, int numSamples, float p, float increment, float depth) noexcept
    {
        const Float8 steps { 0.0f, increment, 2.0f * increment, 3.0f * increment,
                             0.0f, increment, 2.0f * increment, 3.0f * increment };
        const Float8 length = Float8 {} + kLength;
        const float advance = 4.0f * increment;
        int i = 0;

        for (; i + 8 <= numSamples; i += 8)
        {
            const float q = advanceByFour (p, advance);
            Float8 positions = Float8 { p, p, p, p, q, q, q, q } + steps;
            positions = positions >= length ? positions - length : positions;
            positions *= 1.0f / kLength;
            shape<wave> (positions);
            positions *= depth;
            std::memcpy (output + i, &positions, sizeof (positions));
            p = advanceByFour (q, advance);
        }

        renderFours<wave> (output + i, numSamples - i, p, increment, depth);
    }

   #endif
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

void EffectLfo::render (float* output, int numSamples) noexcept
{
    // Where the processor has AVX2 and fused multiply-add, eight samples per pass.
   #if TONEQUILL_AVX2_FMA_LOOPS
    if (useAvx2Copies())
    {
        if (wave == Wave::sine)
            renderEights<Wave::sine> (output, numSamples, phase, increment, depth);
        else
            renderEights<Wave::triangle> (output, numSamples, phase, increment, depth);
    }
    else
   #endif
    if (wave == Wave::sine)
        renderFours<Wave::sine> (output, numSamples, phase, increment, depth);
    else
        renderFours<Wave::triangle> (output, numSamples, phase, increment, depth);

    phase = std::fmod (phase + (float) numSamples * increment, kLength);
}

} // namespace tonequill
