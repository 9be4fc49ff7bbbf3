#include "EffectLfo.h"

#include <cmath>
#include <juce_core/juce_core.h>

namespace tonequill
{

const EffectLfo::Table& EffectLfo::getTable (Wave wave)
{
    // sin(i x 2 pi / 1024), and a triangle at +1 on entry 0 and -1 halfway.
    static const auto tables = [] {
        std::array<Table, 2> t {};
        constexpr int half = kTableLength / 2;

        for (int i = 0; i < kTableLength; ++i)
        {
            const double x = (double) i / half;
            t[0][(size_t) i] = (float) std::sin ((double) i * juce::MathConstants<double>::twoPi / kTableLength);
            t[1][(size_t) i] = (float) (2.0 * (std::abs (x - 1.0) - 0.5));
        }

        for (auto& table : t)
            table[kTableLength] = table[0];

        return t;
    }();

    return tables[wave == Wave::sine ? 0 : 1];
}

EffectLfo::EffectLfo (Wave wave, float depthToUse, float rateHz, float startPhase)
    : table (getTable (wave).data()),
      depth (depthToUse),
      rate (rateHz),
      phase (startPhase)
{
    updateIncrement();
}

void EffectLfo::prepare (double sampleRate) noexcept
{
    incrementPerHz = (float) (kTableLength / sampleRate);
    updateIncrement();
}

void EffectLfo::setRate (float newRateHz) noexcept
{
    rate = newRateHz;
    updateIncrement();
}

void EffectLfo::updateIncrement() noexcept
{
    // At most half a cycle per sample, so that one wrap per sample keeps the phase in the table.
    increment = juce::jlimit (0.0f, (float) kTableLength * 0.5f, rate * incrementPerHz);
}

void EffectLfo::render (float* output, int numSamples) noexcept
{
    const float* const t = table;
    const float inc = increment;
    const float d = depth;
    const float length = (float) kTableLength;
    float p = phase;

    for (int i = 0; i < numSamples; ++i)
    {
        const int n = (int) p;
        const float x = p - (float) n;
        output[i] = (t[n] + (t[n + 1] - t[n]) * x) * d;

        p += inc;

        if (p >= length)
            p -= length;
    }

    phase = p;
}

} // namespace tonequill
