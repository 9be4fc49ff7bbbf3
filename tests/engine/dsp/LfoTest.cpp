// The LFO tables and the LFO rendered offline: depth, sample-and-hold, wheel, phase.

#include <cmath>
#include <vector>
#include <gtest/gtest.h>
#include "DspTestSupport.h"
#include "engine/dsp/SynthLFO.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    constexpr double kRate = 44100.0;

    // The static handle keeps the shared tables alive for the rest of the run, so the reference
    // given to each LFO stays valid after a test ends.
    const LfoTables& tables()
    {
        static const auto shared = LfoTables::getShared();
        return *shared;
    }

    SynthLFO makeLfo (int wave, float amount, float rateHz)
    {
        SynthLFO lfo (tables(), 7);
        lfo.setSampleRate (kRate);
        lfo.setWave (wave);
        lfo.setAmount (amount, false);
        lfo.setRate (rateHz);
        return lfo;
    }

    // Rendering moves the LFO on, so a second call continues where the first stopped. Requests are
    // split because one call to the LFO gets at most kMaxSubBlock samples.
    std::vector<float> render (SynthLFO& lfo, int n)
    {
        std::vector<float> out ((size_t) n);
        for (int done = 0; done < n; done += kMaxSubBlock)
            lfo.render (out.data() + done, std::min (kMaxSubBlock, n - done));
        return out;
    }
}

TEST (LfoTables, ShapesAndTheirFixedEntries)
{
    struct Entry { int table, index; float value; };
    // At their jumps the square and the falling ramp pass through 0 and half values: entry 1023 of
    // the falling ramp is -0.5, where the straight line would give -0.998. The rising ramp has no
    // such steps and goes from 0.998 directly to -1.
    const Entry entries[] = {
        { LfoTables::flat, 300, 0.0f },
        { LfoTables::sine, 256, 1.0f },
        { LfoTables::triangle, 0, 1.0f }, { LfoTables::triangle, 512, -1.0f }, { LfoTables::triangle, 256, 0.0f },
        { LfoTables::fallingRamp, 0, 0.0f }, { LfoTables::fallingRamp, 1, 0.5f }, { LfoTables::fallingRamp, 2, 1.0f - 2.0f / 512.0f },
        { LfoTables::fallingRamp, 512, 0.0f }, { LfoTables::fallingRamp, 1023, -0.5f },
        { LfoTables::risingRamp, 0, -1.0f }, { LfoTables::risingRamp, 1023, 1023.0f / 512.0f - 1.0f },
        { LfoTables::square, 0, 0.0f }, { LfoTables::square, 1, 0.5f }, { LfoTables::square, 2, 1.0f },
        { LfoTables::square, 510, 1.0f }, { LfoTables::square, 511, 0.5f }, { LfoTables::square, 512, 0.0f },
        { LfoTables::square, 513, -0.5f }, { LfoTables::square, 514, -1.0f }, { LfoTables::square, 1023, -0.5f },
    };

    for (const auto& e : entries)
        EXPECT_FLOAT_EQ (tables().getTable (e.table)[e.index], e.value) << "table " << e.table << ", entry " << e.index;

    // Entry 1024 repeats entry 0, so reading the neighbour of entry 1023 needs no wrap.
    for (int t = 0; t < LfoTables::kNumTables; ++t)
        EXPECT_EQ (tables().getTable (t)[1024], tables().getTable (t)[0]);
}

TEST (SynthLFO, DepthIsTheAmountCubed)
{
    // An amount above 1 is clamped before it is cubed, so 3 gives a depth of 1 and not 27.
    const std::pair<float, float> cases[] = { { 0.0f, 0.0f }, { 0.5f, 0.125f }, { 1.0f, 1.0f }, { 3.0f, 1.0f } };

    for (const auto& [amount, depth] : cases)
    {
        auto lfo = makeLfo (2, amount, 1.0f);
        EXPECT_FLOAT_EQ (lfo.getDepth(), depth);
        EXPECT_FLOAT_EQ (render (lfo, 1)[0], depth);       // the triangle starts at its top
    }

    // A ramped amount glides over 1,000 samples, its depth cubed on the way.
    auto lfo = makeLfo (2, 0.0f, 0.0f);
    lfo.setAmount (1.0f, true);
    render (lfo, 500);
    // Halfway, the amount is 0.5 and its cube 0.125. A ramp applied to the depth itself would show
    // 0.5 here.
    EXPECT_NEAR (lfo.getDepth(), 0.125f, 1e-3f);
    render (lfo, 500);
    EXPECT_EQ (lfo.getDepth(), 1.0f);
}

TEST (SynthLFO, TableWavesRunAtTheirRate)
{
    auto lfo = makeLfo (2, 1.0f, 4.0f);
    const auto out = render (lfo, 44100);

    // Four cycles a second: the triangle's top every 11,025 samples.
    std::vector<size_t> tops;
    // A top is no lower than its left neighbour and strictly higher than its right one, so two
    // equal samples at a peak count once. The scan starts at 1 and leaves out the top at sample 0.
    for (size_t i = 1; i + 1 < out.size(); ++i)
        if (out[i] >= out[i - 1] && out[i] > out[i + 1])
            tops.push_back (i);

    ASSERT_GE (tops.size(), 3u); // sample 0 is the first top
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR ((double) tops[k], 11025.0 * (double) (k + 1), 3.0); // float phase: a little drift
    EXPECT_NEAR (out[11025], 1.0f, 1e-3f);
    EXPECT_NEAR (out[11025 / 2], -1.0f, 1e-3f);
}

TEST (SynthLFO, SampleAndHoldStepsOnlyAtTheWrapAndGlidesOver75Samples)
{
    auto lfo = makeLfo (SynthLFO::kRandomWave, 1.0f, 10.0f);   // a cycle is 4,410 samples
    // Four and a half cycles contain four wraps, and the last one has ample time to finish its
    // glide.
    const auto out = render (lfo, 9 * 4410 / 2);

    std::vector<int> changes;
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i] != out[i - 1])
            changes.push_back ((int) i);

    // Each cycle: 75 changing samples right after the wrap, then the value holds.
    ASSERT_EQ (changes.size(), 4u * 75u);
    for (size_t k = 0; k < 4; ++k)
    {
        // With 75 changes per cycle, entry k * 75 is the first sample of glide k. The sample
        // before it still holds the old value, and the one 74 later has reached the new value.
        const int wrap = changes[k * 75];
        EXPECT_NEAR (wrap, 4410 * (int) (k + 1), 1) << "cycle " << k;
        EXPECT_EQ (changes[k * 75 + 74], wrap + 74);

        const float from = out[(size_t) wrap - 1], to = out[(size_t) wrap + 74];
        EXPECT_NEAR (out[(size_t) wrap], from + (to - from) / 75.0f, 1e-5f);         // 1/75 of the way
        // The glide is a straight line that already moves on its first sample, so the sample at
        // offset 37 has taken 38 of the 75 steps.
        EXPECT_NEAR (out[(size_t) wrap + 37], from + (to - from) * 38.0f / 75.0f, 1e-5f);
        EXPECT_LE (std::abs (to), 1.0f);
    }

    // The held values are scaled by the depth when drawn.
    auto quiet = makeLfo (SynthLFO::kRandomWave, 0.5f, 10.0f);
    for (float y : render (quiet, 5 * 4410))
        ASSERT_LE (std::abs (y), 0.125f);
}

TEST (SynthLFO, WheelAddsToAmountAndRateAtOnceOrOverAThousandSamples)
{
    auto lfo = makeLfo (2, 0.5f, 2.0f);

    lfo.setWheelAmount (0.3f, false);                         // no voice sounding: at once
    EXPECT_FLOAT_EQ (lfo.getDepth(), 0.8f * 0.8f * 0.8f);
    // The new wheel value replaces the old one, so the wheel goes from 0.3 to 0.5. Halfway it is
    // 0.4, which with the amount of 0.5 gives 0.9 cubed.
    lfo.setWheelAmount (0.5f, true);                          // sounding: over 1,000 samples
    render (lfo, 500);
    EXPECT_NEAR (lfo.getDepth(), 0.9f * 0.9f * 0.9f, 1e-3f);
    render (lfo, 500);
    EXPECT_FLOAT_EQ (lfo.getDepth(), 1.0f);
    lfo.clearWheelAmount();
    EXPECT_FLOAT_EQ (lfo.getDepth(), 0.125f);

    // The rate: 20 Hz more at full contribution, never beyond 20 Hz in all.
    const float perHz = 1024.0f / (float) kRate;
    // 2 Hz from the rate plus half of 20 Hz makes 12 Hz. At full contribution the sum would be 22
    // Hz and is limited to 20.
    lfo.setWheelRate (0.5f, false);
    EXPECT_FLOAT_EQ (lfo.getIncrement(), perHz * 12.0f);
    lfo.setWheelRate (1.0f, true);
    render (lfo, 1000);
    EXPECT_FLOAT_EQ (lfo.getIncrement(), perHz * 20.0f);
    lfo.clearWheelRate();
    EXPECT_FLOAT_EQ (lfo.getIncrement(), perHz * 2.0f);
}

TEST (SynthLFO, KeepsTimeWhenNotRenderedAndRestartsAtItsOffsets)
{
    auto rendered = makeLfo (3, 1.0f, 3.0f);
    auto advanced = makeLfo (3, 1.0f, 3.0f);
    render (rendered, 64 * 100);
    // Both LFOs move 6,400 samples, about 446 table entries at 3 Hz. The tolerance allows for
    // rounding, as one adds up the phase sample by sample and the other in blocks.
    for (int i = 0; i < 100; ++i)
        advanced.advance (64);
    EXPECT_NEAR (advanced.getPhase(), rendered.getPhase(), 0.05f);

    // The first flag adds half a cycle of the 1,024 entries, the second a quarter, so both
    // together start at 768. The phase is read after resetPhase, which applies them.
    rendered.setStartOffsets (true, false);
    rendered.resetPhase();
    EXPECT_EQ (rendered.getPhase(), 512.0f);
    rendered.setStartOffsets (true, true);
    rendered.resetPhase();
    EXPECT_EQ (rendered.getPhase(), 768.0f);
    rendered.setStartOffsets (false, true);
    rendered.resetPhase();
    EXPECT_EQ (rendered.getPhase(), 256.0f);

    // The chorus's rate is hertz too; a rate of no sample rate falls back to 44,100 Hz.
    SynthLFO chorus (tables(), 3);
    chorus.setSampleRate (0.0);
    chorus.setRate (7.0f);
    EXPECT_FLOAT_EQ (chorus.getIncrement(), 7.0f * 1024.0f / 44100.0f);
}
