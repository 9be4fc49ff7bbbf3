#include "SynthPhaser.h"

#include <juce_core/juce_core.h>
#include "engine/dsp/VectorMath.h"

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

void SynthPhaser::setFeedback (float newFeedback) noexcept
{
    feedback = newFeedback;
}

void SynthPhaser::setMix (float mix) noexcept
{
    wet = mix;
    dry = 1.0f - wet;
    on = wet != 0.0f;
}

void SynthPhaser::process (float* left, float* right, int numSamples, bool anyVoiceSounding, DspCopy copy) noexcept
{
    jassert (numSamples <= kMaxSamples);
    runCopy<RunStages> (copy, *this, left, right, numSamples, anyVoiceSounding);
}

// Each channel's stages are one long chain of dependent multiplies and adds,
// which the wide copy fuses.
template <typename Lanes>
void SynthPhaser::RunStages::run (SynthPhaser& phaser, float* left, float* right, int numSamples, bool anyVoiceSounding) noexcept
{
    // The all-pass coefficient of every sample first, from each channel's
    // sweep, four samples at a time (the arrays are whole groups of four).
    std::array<std::array<float, kMaxSamples>, 2> coefficients {};
    const Float4 range = vec::splat ((phaser.maximumCoefficientInput - phaser.minimumCoefficientInput) * 0.5f);
    const Float4 lowest = vec::splat (phaser.minimumCoefficientInput), one = vec::splat (1.0f);

    for (size_t c = 0; c < 2; ++c)
    {
        float* const a = coefficients[c].data();
        phaser.lfos[c].render (a, numSamples, copyOf<Lanes>);

        for (int i = 0; i < numSamples; i += 4)
        {
            const Float4 corner = (vec::load (a + i) + one) * range + lowest;
            vec::store (a + i, (one - corner) / (one + corner));
        }
    }

    // The stages, the left channel in lane 0 and the right in lane 1.
    // Stage k takes u(k) and gives u(k + 1) = s(k) - a u(k), its state
    // becoming a u(k + 1) + u(k). So every stage's input is the loop's input
    // y = u(0) times (-a)^k plus a part from the states alone,
    // d(k) = s(k - 1) - a d(k - 1): those parts are formed from the states
    // before y is known, and the feedback (y from the last output) is two
    // steps a sample in place of the seven that stage after stage would
    // take. The states then follow from y, beside the next sample's parts.
    auto& channels = phaser.channels;
    auto& l = channels[0];
    auto& r = channels[1];
    const Float4 fb = vec::splat (phaser.feedback), wetLevel = vec::splat (phaser.wet), dryLevel = vec::splat (phaser.dry);
    Float4 last { l.lastOutput, r.lastOutput, 0.0f, 0.0f };
    std::array<Float4, kNumStages> stages;

    for (size_t k = 0; k < kNumStages; ++k)
        stages[k] = Float4 { l.stages[k], r.stages[k], 0.0f, 0.0f };

    Float4 s0 = stages[0], s1 = stages[1], s2 = stages[2], s3 = stages[3], s4 = stages[4], s5 = stages[5];
    const auto mulAdd = [] (Float4 x, Float4 y, Float4 z) noexcept { return Lanes::mulAdd (x, y, z); };

    for (int i = 0; i < numSamples; ++i)
    {
        const Float4 a { coefficients[0][(size_t) i], coefficients[1][(size_t) i], 0.0f, 0.0f };
        const Float4 in { left[i], right[i], 0.0f, 0.0f };

        // The states' parts and the powers of -a, off the feedback's path.
        const Float4 p1 = -a;
        const Float4 d1 = s0, d2 = mulAdd (p1, d1, s1), d3 = mulAdd (p1, d2, s2), d4 = mulAdd (p1, d3, s3);
        const Float4 d5 = mulAdd (p1, d4, s4), d6 = mulAdd (p1, d5, s5);
        const Float4 a2 = a * a, a4 = a2 * a2;

        const Float4 y = mulAdd (last, fb, in);
        const Float4 u1 = mulAdd (y, p1, d1), u2 = mulAdd (y, a2, d2), u3 = mulAdd (y, p1 * a2, d3);
        const Float4 u4 = mulAdd (y, a4, d4), u5 = mulAdd (y, p1 * a4, d5);
        last = mulAdd (y, a2 * a4, d6);

        s0 = mulAdd (a, u1, y);
        s1 = mulAdd (a, u2, u1);
        s2 = mulAdd (a, u3, u2);
        s3 = mulAdd (a, u4, u3);
        s4 = mulAdd (a, u5, u4);
        s5 = mulAdd (a, last, u5);

        const Float4 out = mulAdd (last, wetLevel, in * dryLevel);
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
