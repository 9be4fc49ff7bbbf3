#include "SynthChorus.h"

#include <algorithm>
#include <cmath>
#include <juce_core/juce_core.h>

namespace tonequill
{

namespace
{
    constexpr float kBaseDelaySeconds = 0.0051020407f; // 225 samples at 44,100 Hz
    constexpr float kLfoDepth = 0.14f;                  // of the modulation depth either side of the centre
    constexpr float kInitialRateHz = 10.0f;             // until chorusRate is set
    constexpr float kHalfCycle = (float) EffectLfo::kCycleLength / 2.0f;
}

SynthChorus::SynthChorus()
    : lfos { EffectLfo (EffectLfo::Wave::triangle, kLfoDepth, kInitialRateHz, kHalfCycle),
             EffectLfo (EffectLfo::Wave::triangle, kLfoDepth, kInitialRateHz, 0.0f) }
{
}

void SynthChorus::prepare (double newSampleRate)
{
    StereoDelayLine::prepare (newSampleRate);

    // In double precision: in float, 0.0051020407 x 44100 rounds up to 225 and the centre becomes 226.
    centreDelay = (int) std::floor ((double) kBaseDelaySeconds * sampleRate + 1.0);
    modulationDepth = centreDelay - 1;

    for (auto& lfo : lfos)
        lfo.prepare (sampleRate);
}

void SynthChorus::setRate (const SynthParameter& rate) noexcept
{
    for (auto& lfo : lfos)
        lfo.setRate (rate.getValue());
}

void SynthChorus::process (float* left, float* right, int numSamples) noexcept
{
    jassert (numSamples <= kMaxSamples);

    std::array<float, kMaxSamples> wetLevels, dryLevels, modulation;
    renderMix (wetLevels.data(), dryLevels.data(), numSamples);

    const int size = length;
    const float depth = (float) modulationDepth;
    const float centre = (float) centreDelay;
    float* const channels[] = { left, right };
    int w = writePosition;

    for (size_t c = 0; c < 2; ++c)
    {
        lfos[c].render (modulation.data(), numSamples);

        float* const line = lines[c].data();
        float* const x = channels[c];
        w = writePosition;

        for (int i = 0; i < numSamples; ++i)
        {
            float r = (float) w - (depth * modulation[(size_t) i] + centre);

            if (r < 0.0f)
                r += (float) size;

            const int m = std::min ((int) r, size - 1);
            const float delayed = line[m] + (line[m + 1] - line[m]) * (r - (float) m);
            const float in = x[i];
            x[i] = delayed * wetLevels[(size_t) i] + in * dryLevels[(size_t) i];

            // The guard sample after the end mirrors the first, for reads that interpolate across the wrap.
            line[w] = in;

            if (w == 0)
                line[size] = in;

            if (++w == size)
                w = 0;
        }
    }

    writePosition = w;
}

} // namespace tonequill
