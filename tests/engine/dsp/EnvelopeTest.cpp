// Envelope segments rendered sample by sample: timing, curve constants,
// minimum and quick release.

#include <cmath>
#include <vector>
#include <gtest/gtest.h>
#include "DspTestSupport.h"
#include "engine/dsp/SynthEnvelope.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    constexpr double kRate = 44100.0;

    double msForSamples (int samples) { return samples * 1000.0 / kRate + 1e-6; }

    /** Renders n samples in sub-blocks of blockSize. */
    std::vector<float> render (SynthEnvelope& envelope, int n, int blockSize = kMaxSubBlock)
    {
        std::vector<float> out ((size_t) n);
        for (int done = 0; done < n; done += blockSize)
            envelope.render (out.data() + done, std::min (blockSize, n - done));
        return out;
    }

    SynthEnvelope makeAmp (int attack, int decay, float sustain, int release)
    {
        SynthEnvelope e (SynthEnvelope::amp);
        e.setSampleRate (kRate);
        e.setAttackTime (msForSamples (attack));
        e.setDecayTime (msForSamples (decay));
        e.setSustain (sustain, false);
        e.setReleaseTime (msForSamples (release));
        return e;
    }
}

TEST (SynthEnvelope, AttackRisesToOneAndDecayFallsToTheSustainOnTime)
{
    for (int blockSize : { 1, 7, kMaxSubBlock })
    {
        SCOPED_TRACE (blockSize);
        auto e = makeAmp (441, 882, 0.5f, 2000);
        e.noteOn();
        const auto out = render (e, 3000, blockSize);

        EXPECT_GT (out[0], 0.0f);
        EXPECT_LT (out[0], 0.01f);
        EXPECT_NEAR (out[440], 1.0f, 1e-5f);              // the 441st sample reaches the top
        EXPECT_LT (out[439], out[440]);
        EXPECT_EQ (out[441], 1.0f);                       // the decay starts from exactly 1

        // Exponential shape: the rise slows down toward the top, a x ((a + 1) / a)^(t / N) - a.
        EXPECT_NEAR (out[220], 2.0 * std::pow (1.5, 221.0 / 441.0) - 2.0, 1e-4);

        EXPECT_NEAR (out[441 + 882], 0.5f, 1e-5f);
        EXPECT_GT (out[441 + 881], out[441 + 882]);
        EXPECT_EQ (out[441 + 883], 0.5f);
        EXPECT_EQ (out[2999], 0.5f);
        EXPECT_EQ (e.getStage(), SynthEnvelope::sustainStage);
    }
}

TEST (SynthEnvelope, ZeroTimesJumpAndAReleaseOfZeroStillLastsAHundredSamples)
{
    auto e = makeAmp (0, 0, 0.6f, 0);
    e.noteOn();
    const auto start = render (e, 3);
    EXPECT_EQ (start[0], 1.0f);      // attack 0: 1 on the first sample
    EXPECT_EQ (start[1], 0.6f);      // decay 0: the sustain on the next
    EXPECT_EQ (start[2], 0.6f);

    e.noteOff();
    EXPECT_EQ (e.getReleaseSamples(), 100.0);
    EXPECT_EQ (e.getReleaseCurve(), 1.0);
    const auto release = render (e, 200);
    EXPECT_EQ (release[0], 0.6f);
    EXPECT_GT (release[99], 0.0f);
    EXPECT_EQ (release[100], 0.0f);
    EXPECT_EQ (release[199], 0.0f);
    EXPECT_FALSE (e.isFinished());   // the amp envelope never reports finished
}

TEST (SynthEnvelope, ReleasesOf700SamplesOrLessTakeTheGentlerCurve)
{
    // At half the release: (c + 1) x (c / (c + 1))^0.5 - c of the start level.
    struct Case { int samples; double curve; };
    const Case cases[] = { { 400, 1.0 }, { 700, 1.0 }, { 701, 0.01 }, { 4410, 0.01 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.samples);
        auto e = makeAmp (0, 0, 0.8f, c.samples);
        e.noteOn();
        render (e, 10);
        e.noteOff();
        EXPECT_EQ (e.getReleaseCurve(), c.curve);

        const auto out = render (e, c.samples + 10);
        const double half = (c.curve + 1.0) * std::pow (c.curve / (c.curve + 1.0), 0.5) - c.curve;
        EXPECT_NEAR (out[(size_t) c.samples / 2], 0.8 * half, 2e-3);
        EXPECT_GT (out[(size_t) c.samples - 1], 0.0f);
        EXPECT_EQ (out[(size_t) c.samples], 0.0f);

        e.noteOn(); // the next note starts with the steeper constant again
        EXPECT_EQ (e.getReleaseCurve(), 0.01);
    }
}

TEST (SynthEnvelope, QuickReleaseEndsAtExactlyZeroAfter700Samples)
{
    auto e = makeAmp (0, 0, 0.9f, 44100);
    e.noteOn();
    render (e, 100);
    e.quickRelease();
    e.setReleaseTime (5000.0);    // turning the knob meanwhile does not stretch it

    const auto out = render (e, 800);
    EXPECT_EQ (out[0], 0.9f);
    EXPECT_NEAR (out[350], 0.9 * (2.0 * std::pow (0.5, 350.0 / 700.0) - 1.0), 1e-4);
    EXPECT_GT (out[699], 0.0f);
    EXPECT_LT (out[699], 0.01f);
    EXPECT_EQ (out[700], 0.0f);
    EXPECT_EQ (out[799], 0.0f);

    // The next note restores the release length.
    e.noteOn();
    EXPECT_FALSE (e.isQuickReleasing());
    EXPECT_EQ (e.getReleaseSamples(), 220500.0);
}

TEST (SynthEnvelope, FilterAndModulationEnvelopesFinishAndTheModulationOneReleasesWithItsDecay)
{
    SynthEnvelope filter (SynthEnvelope::filter);
    filter.setSampleRate (kRate);
    filter.setDecayTime (msForSamples (100));
    filter.setSustain (0.3f, false);
    filter.noteOn();
    float out[kMaxSubBlock];
    EXPECT_TRUE (filter.render (out, kMaxSubBlock));
    EXPECT_FALSE (filter.render (out, kMaxSubBlock));                // the decay ended: held at 0.3
    EXPECT_TRUE (filter.isHoldingSustain());
    EXPECT_EQ (out[kMaxSubBlock - 1], 0.3f);
    EXPECT_EQ (filter.getAttackSamples(), 0.0);

    SynthEnvelope modulation (SynthEnvelope::modulation);
    modulation.setSampleRate (kRate);
    modulation.setAttackTime (0.0);
    modulation.setDecayTime (msForSamples (300));
    modulation.noteOn();
    render (modulation, 50);
    modulation.noteOff();
    EXPECT_EQ (modulation.getReleaseSamples(), 300.0);
    const auto release = render (modulation, 400);
    EXPECT_GT (release[299], 0.0f);
    EXPECT_EQ (release[300], 0.0f);
    EXPECT_TRUE (modulation.isFinished());
}

TEST (SynthEnvelope, TimeChangesMidSegmentAndVelocityStretch)
{
    // A decay changed halfway keeps its progress.
    auto e = makeAmp (0, 1000, 0.0f, 1000);
    e.noteOn();
    render (e, 501);
    e.setDecayTime (msForSamples (2000));
    const auto rest = render (e, 1200);
    EXPECT_GT (rest[990], 0.0f);
    EXPECT_EQ (rest[1010], 0.0f);

    // Velocity offsets stretch up to 441,000 samples and shorten down to 0.
    auto v = makeAmp (1000, 0, 1.0f, 100);
    v.setVelocityTimeOffset (SynthEnvelope::attackStage, 1.0f);
    EXPECT_EQ (v.getAttackSamples(), 441000.0);
    v.setVelocityTimeOffset (SynthEnvelope::attackStage, 0.5f);
    EXPECT_EQ (v.getAttackSamples(), 1000.0 + (441000.0 - 1000.0) * 0.5);
    v.setVelocityTimeOffset (SynthEnvelope::attackStage, -1.0f);
    EXPECT_EQ (v.getAttackSamples(), 0.0);
    v.setAttackTime (msForSamples (2000));
    EXPECT_EQ (v.getAttackSamples(), 1000.0);     // the offset stays: 2,000 - 1,000
    v.clearVelocityTimeOffsets();
    EXPECT_EQ (v.getAttackSamples(), 2000.0);

    // At 96 kHz the same time is more samples.
    v.setSampleRate (96000.0);
    EXPECT_EQ (v.getAttackSamples(), std::floor (msForSamples (2000) / 1000.0 * 96000.0));
}

TEST (SynthEnvelope, SustainGlidesOverAThousandSamplesWhenRamped)
{
    auto e = makeAmp (0, 0, 0.2f, 100);
    e.noteOn();
    render (e, 10);
    e.setSustain (0.7f, true);
    const auto out = render (e, 1100);
    EXPECT_NEAR (out[499], 0.45f, 1e-3f);
    EXPECT_EQ (out[999], 0.7f);
    EXPECT_EQ (out[1099], 0.7f);
}
