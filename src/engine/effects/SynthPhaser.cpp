#include "SynthPhaser.h"

#include <juce_core/juce_core.h>

namespace tonequill
{

namespace
{
    constexpr double kLowestCornerHz = 300.0;
    constexpr double kHighestCornerHz = 5000.0;
    constexpr float kLfoRateHz = 0.35f;
    constexpr float kQuarterCycle = (float) EffectLfo::kTableLength / 4.0f;
}

SynthPhaser::SynthPhaser()
    : lfos { EffectLfo (EffectLfo::Wave::sine, 1.0f, kLfoRateHz, kQuarterCycle),
             EffectLfo (EffectLfo::Wave::sine, 1.0f, kLfoRateHz, 0.0f) }
{
    prepare (44100.0);
}

void SynthPhaser::prepare (double sampleRate) noexcept
{
    const double nyquist = sampleRate / 2.0;
    minimumCoefficientInput = (float) (kLowestCornerHz / nyquist);
    maximumCoefficientInput = (float) (kHighestCornerHz / nyquist);

    for (auto& lfo : lfos)
        lfo.prepare (sampleRate);
}

void SynthPhaser::setFeedback (const SynthParameter& feedbackParameter) noexcept
{
    feedback = feedbackParameter.getValue();
}

void SynthPhaser::setMix (const SynthParameter& mix) noexcept
{
    wet = mix.getValue();
    dry = 1.0f - wet;
    on = wet != 0.0f;
}

void SynthPhaser::process (float* left, float* right, int numSamples, bool anyVoiceSounding) noexcept
{
    jassert (numSamples <= kMaxSamples);

    std::array<float, kMaxSamples> sweep;
    float* const io[] = { left, right };
    const float range = (maximumCoefficientInput - minimumCoefficientInput) * 0.5f;
    const float lowest = minimumCoefficientInput;
    const float fb = feedback, wetLevel = wet, dryLevel = dry;

    for (size_t c = 0; c < 2; ++c)
    {
        lfos[c].render (sweep.data(), numSamples);

        auto& state = channels[c];
        float* const x = io[c];
        float last = state.lastOutput;
        float a = state.coefficient;
        float s0 = state.stages[0], s1 = state.stages[1], s2 = state.stages[2],
              s3 = state.stages[3], s4 = state.stages[4], s5 = state.stages[5];

        for (int i = 0; i < numSamples; ++i)
        {
            const float corner = (sweep[(size_t) i] + 1.0f) * range + lowest;
            a = (1.0f - corner) / (1.0f + corner);

            const float in = x[i];
            float y = last * fb + in;
            float v;
            v = s0 - y * a;  s0 = v * a + y;  y = v;
            v = s1 - y * a;  s1 = v * a + y;  y = v;
            v = s2 - y * a;  s2 = v * a + y;  y = v;
            v = s3 - y * a;  s3 = v * a + y;  y = v;
            v = s4 - y * a;  s4 = v * a + y;  y = v;
            v = s5 - y * a;  s5 = v * a + y;  y = v;
            last = y;

            x[i] = y * wetLevel + in * dryLevel;
        }

        state.lastOutput = last;
        state.coefficient = a;
        state.stages = { s0, s1, s2, s3, s4, s5 };
    }

    if (! anyVoiceSounding)
        for (auto& state : channels)
        {
            state.lastOutput = 0.0f;
            state.stages.fill (0.0f);
        }
}

} // namespace tonequill
