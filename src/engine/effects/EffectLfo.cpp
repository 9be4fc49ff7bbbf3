#include "EffectLfo.h"

#include <cmath>
#include <juce_core/juce_core.h>
#include "Float4.h"
#include "engine/dsp/FusedCopy.h"

namespace tonequill
{

namespace
{
    constexpr float kLength = (float) EffectLfo::kCycleLength;

    Float4 select (decltype (Float4() < Float4()) condition, Float4 yes, Float4 no) noexcept
    {
        return condition ? yes : no;
    }

    // 2 (|2u - 1| - 0.5) for u = phase / length: +1 at 0, -1 halfway, linear between.
    Float4 triangle (Float4 u) noexcept
    {
        const Float4 x = u * splat4 (2.0f) - splat4 (1.0f);
        const Float4 magnitude = select (x < splat4 (0.0f), -x, x);
        return (magnitude - splat4 (0.5f)) * splat4 (2.0f);
    }

    // sin (2 pi u): folded into a quarter cycle either side of 0, then its
    // series to the 13th power (error below 1e-9).
    Float4 sine (Float4 u) noexcept
    {
        Float4 v = select (u >= splat4 (0.5f), u - splat4 (1.0f), u);          // -0.5 to 0.5
        v = select (v > splat4 (0.25f), splat4 (0.5f) - v, v);
        v = select (v < splat4 (-0.25f), splat4 (-0.5f) - v, v);                  // -0.25 to 0.25

        const Float4 x = v * splat4 (juce::MathConstants<float>::twoPi);
        const Float4 x2 = x * x;
        Float4 series = splat4 (1.0f / 6227020800.0f) * x2 - splat4 (1.0f / 39916800.0f);
        series = series * x2 + splat4 (1.0f / 362880.0f);
        series = series * x2 - splat4 (1.0f / 5040.0f);
        series = series * x2 + splat4 (1.0f / 120.0f);
        series = series * x2 - splat4 (1.0f / 6.0f);
        series = series * x2 + splat4 (1.0f);
        return series * x;
    }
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

// The sine's series is a chain of multiplies and adds.
TONEQUILL_FUSED_COPY
void EffectLfo::render (float* output, int numSamples) noexcept
{
    if (wave == Wave::sine)
        renderWave (output, numSamples, [] (Float4 u) { return sine (u); });
    else
        renderWave (output, numSamples, [] (Float4 u) { return triangle (u); });
}

// Always inlined, so that render's copies compile it for their processors.
template <typename WaveFunction>
__attribute__ ((always_inline)) inline void EffectLfo::renderWave (float* output, int numSamples, WaveFunction&& waveAt) noexcept
{
    const Float4 steps { 0.0f, increment, 2.0f * increment, 3.0f * increment };
    const Float4 length = splat4 (kLength), scale = splat4 (1.0f / kLength), d = splat4 (depth);
    const float advance = 4.0f * increment;
    float p = phase;

    for (int i = 0; i < numSamples; i += 4)
    {
        Float4 positions = splat4 (p) + steps;
        positions = select (positions >= length, positions - length, positions);
        store4 (output + i, waveAt (positions * scale) * d);

        p += advance;
        if (p >= kLength)
            p -= kLength;
    }

    phase = std::fmod (phase + (float) numSamples * increment, kLength);
}

} // namespace tonequill
