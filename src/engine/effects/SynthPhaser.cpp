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

    // The all-pass coefficient of every sample first, from each channel's sweep.
    std::array<std::array<float, kMaxSamples>, 2> coefficients;
    const float range = (maximumCoefficientInput - minimumCoefficientInput) * 0.5f;
    const float lowest = minimumCoefficientInput;

    for (size_t c = 0; c < 2; ++c)
    {
        float* const a = coefficients[c].data();
        lfos[c].render (a, numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            const float corner = (a[i] + 1.0f) * range + lowest;
            a[i] = (1.0f - corner) / (1.0f + corner);
        }
    }

    // Then the stages, both channels side by side: each is one long chain of
    // dependent steps, so two chains in one loop run in the time of one.
    const float fb = feedback, wetLevel = wet, dryLevel = dry;
    auto& l = channels[0];
    auto& r = channels[1];
    float lastL = l.lastOutput, lastR = r.lastOutput;
    auto sl = l.stages, sr = r.stages;

    for (int i = 0; i < numSamples; ++i)
    {
        const float aL = coefficients[0][(size_t) i], aR = coefficients[1][(size_t) i];
        const float inL = left[i], inR = right[i];
        float yL = lastL * fb + inL;
        float yR = lastR * fb + inR;

        for (size_t k = 0; k < kNumStages; ++k)
        {
            const float vL = sl[k] - yL * aL;
            const float vR = sr[k] - yR * aR;
            sl[k] = vL * aL + yL;
            sr[k] = vR * aR + yR;
            yL = vL;
            yR = vR;
        }

        lastL = yL;
        lastR = yR;
        left[i] = yL * wetLevel + inL * dryLevel;
        right[i] = yR * wetLevel + inR * dryLevel;
    }

    if (anyVoiceSounding)
    {
        l.lastOutput = lastL;
        r.lastOutput = lastR;
        l.stages = sl;
        r.stages = sr;
    }
    else
    {
        // No voice sounds: the next note starts from a clean phaser.
        for (auto* state : { &l, &r })
        {
            state->lastOutput = 0.0f;
            state->stages.fill (0.0f);
        }
    }
}

} // namespace tonequill
