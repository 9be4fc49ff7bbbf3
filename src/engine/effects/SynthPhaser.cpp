#include "SynthPhaser.h"

#include <juce_core/juce_core.h>
#include "Float4.h"
#include "engine/dsp/ProcessorCopies.h"

namespace tonequill
{

namespace
{
    constexpr double kLowestCornerHz = 300.0;
    constexpr double kHighestCornerHz = 5000.0;
    constexpr float kLfoRateHz = 0.35f;
    constexpr float kQuarterCycle = (float) EffectLfo::kCycleLength / 4.0f;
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

// Each channel's stages are one long chain of dependent multiplies and adds.
TONEQUILL_FUSED_COPY
void SynthPhaser::process (float* left, float* right, int numSamples, bool anyVoiceSounding) noexcept
{
    jassert (numSamples <= kMaxSamples);

    // The all-pass coefficient of every sample first, from each channel's
    // sweep, four samples at a time (the arrays are whole groups of four).
    std::array<std::array<float, kMaxSamples>, 2> coefficients {};
    const Float4 range = splat4 ((maximumCoefficientInput - minimumCoefficientInput) * 0.5f);
    const Float4 lowest = splat4 (minimumCoefficientInput), one = splat4 (1.0f);

    for (size_t c = 0; c < 2; ++c)
    {
        float* const a = coefficients[c].data();
        lfos[c].render (a, numSamples);

        for (int i = 0; i < numSamples; i += 4)
        {
            const Float4 corner = (load4 (a + i) + one) * range + lowest;
            store4 (a + i, (one - corner) / (one + corner));
        }
    }

    // Then the stages, the left channel in lane 0 and the right in lane 1.
    // Stage k takes u(k) and gives u(k + 1) = s(k) - a u(k), its state
    // becoming a u(k + 1) + u(k). So every stage's input is the loop's input
    // y = u(0) times (-a)^k plus a part from the states alone,
    // d(k) = s(k - 1) - a d(k - 1): those parts are formed from the states
    // before y is known, and the feedback (y from the last output) is two
    // steps a sample in place of the seven that stage after stage would
    // take. The states then follow from y, beside the next sample's parts.
    auto& l = channels[0];
    auto& r = channels[1];
    const Float4 fb = splat4 (feedback), wetLevel = splat4 (wet), dryLevel = splat4 (dry);
    Float4 last { l.lastOutput, r.lastOutput, 0.0f, 0.0f };
    std::array<Float4, kNumStages> stages;

    for (size_t k = 0; k < kNumStages; ++k)
        stages[k] = Float4 { l.stages[k], r.stages[k], 0.0f, 0.0f };

    Float4 s0 = stages[0], s1 = stages[1], s2 = stages[2], s3 = stages[3], s4 = stages[4], s5 = stages[5];

    for (int i = 0; i < numSamples; ++i)
    {
        const Float4 a { coefficients[0][(size_t) i], coefficients[1][(size_t) i], 0.0f, 0.0f };
        const Float4 in { left[i], right[i], 0.0f, 0.0f };

        // The states' parts and the powers of -a, off the feedback's path.
        const Float4 d1 = s0, d2 = s1 - a * d1, d3 = s2 - a * d2, d4 = s3 - a * d3, d5 = s4 - a * d4, d6 = s5 - a * d5;
        const Float4 a2 = a * a, a4 = a2 * a2, p1 = -a;

        const Float4 y = last * fb + in;
        const Float4 u1 = y * p1 + d1, u2 = y * a2 + d2, u3 = y * (p1 * a2) + d3, u4 = y * a4 + d4, u5 = y * (p1 * a4) + d5;
        last = y * (a2 * a4) + d6;

        s0 = a * u1 + y;
        s1 = a * u2 + u1;
        s2 = a * u3 + u2;
        s3 = a * u4 + u3;
        s4 = a * u5 + u4;
        s5 = a * last + u5;

        const Float4 out = last * wetLevel + in * dryLevel;
        left[i] = out[0];
        right[i] = out[1];
    }

    stages = { s0, s1, s2, s3, s4, s5 };

    for (size_t c = 0; c < 2; ++c)
    {
        // With no voice sounding, the next note starts from a clean phaser.
        auto& state = channels[c];
        state.lastOutput = anyVoiceSounding ? last[c] : 0.0f;

        for (size_t k = 0; k < kNumStages; ++k)
            state.stages[k] = anyVoiceSounding ? stages[k][c] : 0.0f;
    }
}

} // namespace tonequill
