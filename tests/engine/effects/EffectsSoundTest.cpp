// Each effect measured on rendered audio: echo times and levels, chorus
// delays, the distortion's gain law, the phaser's loop, reverb wet and dry.

#include <cmath>
#include <random>
#include <gtest/gtest.h>
#include "EffectsHarness.h"
#include "SignalAnalysis.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    constexpr int kSettle = 2000; // samples for a 1,000-sample mix ramp to end

    /** Delay of a short response in samples: its centroid after the impulse. */
    double centroidAfter (const juce::AudioBuffer<float>& out, int channel, int impulse, int from, int to)
    {
        double weighted = 0.0, sum = 0.0;
        for (int i = from; i < to; ++i)
        {
            const double y = out.getSample (channel, i);
            weighted += y * (i - impulse);
            sum += y;
        }
        return sum != 0.0 ? weighted / sum : -1.0;
    }
}

TEST (SynthDelay, EchoesArriveAtTheBeatWithHalfTheWetLevel)
{
    struct Case { double rate; float mix; float spreadMs; };
    const Case cases[] = { { 44100.0, 1.0f, 0.0f }, { 44100.0, 0.5f, 10.0f }, { 48000.0, 1.0f, 100.0f } };

    for (const auto& c : cases)
    {
        EffectsHarness h (c.rate);
        h.set (Param::delayTime, 2.0f);   // one beat at 120 beats per minute: 0.5 s
        h.set (Param::delayFeed, 0.5f);
        h.set (Param::delaySpread, c.spreadMs);
        h.set (Param::delayMix, c.mix);

        const int beat = (int) (0.5 * c.rate);
        const int spread = h.chain.getDelay().getDelaySamples (1) - beat;
        EXPECT_NEAR (spread, (double) c.spreadMs / 1000.0 * c.rate, 1.0);
        const auto out = h.render (impulseAt (kSettle, kSettle + 2 * (beat + spread) + 10));
        const float dry = 1.0f - c.mix, wet = c.mix * 0.5f;
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, mix " << c.mix << ", spread " << c.spreadMs);

        EXPECT_FLOAT_EQ (h.mixAt (out, 0, kSettle), dry);
        EXPECT_FLOAT_EQ (h.mixAt (out, 0, kSettle + beat), wet);
        EXPECT_FLOAT_EQ (h.mixAt (out, 0, kSettle + 2 * beat), wet * 0.5f); // fed back once
        EXPECT_FLOAT_EQ (h.mixAt (out, 1, kSettle + beat + spread), wet);
        EXPECT_FLOAT_EQ (h.mixAt (out, 1, kSettle + 2 * (beat + spread)), wet * 0.5f);

        // Nothing else: the echo stands alone.
        auto l = std::vector<float> (out.getReadPointer (0) + kSettle + 1, out.getReadPointer (0) + kSettle + beat);
        EXPECT_EQ (peak (l.data(), (int) l.size()), 0.0);
    }
}

TEST (SynthDelay, SwitchedOffItForgetsAndComesBackSilentAndSmooth)
{
    EffectsHarness h;
    h.set (Param::delayTime, 4.0f); // a quarter beat: 0.125 s
    h.set (Param::delayFeed, 0.9f);
    h.set (Param::delayMix, 1.0f);
    const int echo = 5512;

    h.render (impulseAt (kSettle, kSettle + echo / 2));
    h.set (Param::delayMix, 0.0f);
    EXPECT_FALSE (h.chain.isDelayOn());

    auto bypassed = h.render (constant (0.25f, 64));
    EXPECT_FLOAT_EQ (h.mixAt (bypassed, 0, 10), 0.25f);

    // On again: no old echoes, and the dry level fades out from full instead of jumping.
    h.set (Param::delayMix, 1.0f);
    const auto out = h.render (impulseAt (0, 3 * echo));
    EXPECT_NEAR (h.mixAt (out, 0, 0), 1.0f, 0.002f);
    EXPECT_NEAR (h.mixAt (out, 0, echo), 0.5f, 1.0e-6f);
    EXPECT_NEAR (h.mixAt (out, 0, 2 * echo), 0.5f * 0.9f, 1.0e-6f);
    EXPECT_EQ (peak (out.getReadPointer (0) + 1, echo - 1), 0.0);
}

TEST (SynthDelay, TimeGlidesWhileOnAndLongDelaysStayInTheLine)
{
    EffectsHarness h;
    h.set (Param::delayTime, 2.0f);
    h.set (Param::delayMix, 1.0f);
    EXPECT_EQ (h.chain.getDelay().getDelaySamples (0), 22050);

    h.set (Param::delayTime, 1.0f); // two beats: glides from 0.5 s to 1 s
    h.render (constant (0.0f, 500));
    EXPECT_NEAR (h.chain.getDelay().getDelaySamples (0), 33075, 2);
    h.render (constant (0.0f, 500));
    EXPECT_EQ (h.chain.getDelay().getDelaySamples (0), 44100);

    // Four beats at 30 beats per minute ask for 8 s: the line holds 4 s.
    h.owner.tempo = 30.0;
    h.set (Param::delayMix, 0.0f);
    h.set (Param::delayTime, 0.0f);
    h.set (Param::delaySpread, 100.0f);
    const int longest = (int) (4.0 * 44100) - 1;
    EXPECT_EQ (h.chain.getDelay().getDelaySamples (0), longest);
    EXPECT_EQ (h.chain.getDelay().getDelaySamples (1), longest);

    h.set (Param::delayMix, 1.0f);
    const auto out = h.render (impulseAt (kSettle, kSettle + longest + 1));
    EXPECT_FLOAT_EQ (h.mixAt (out, 0, kSettle + longest), 0.5f);
}

TEST (SynthChorus, DelaySwingsAroundTheCentreByTheLfoDepth)
{
    for (const double rate : { 44100.0, 48000.0 })
    {
        EffectsHarness h (rate);
        h.set (Param::chorusRate, 0.0f); // the LFOs hold their starting points: left at -1, right at +1
        h.set (Param::chorusMix, 1.0f);

        const int centre = rate == 44100.0 ? 225 : 245;
        EXPECT_EQ (h.chain.getChorus().getCentreDelay(), centre);
        EXPECT_EQ (h.chain.getChorus().getModulationDepth(), centre - 1);

        const auto out = h.render (impulseAt (kSettle, kSettle + 400));
        const double swing = 0.14 * (centre - 1);
        EXPECT_NEAR (centroidAfter (out, 0, kSettle, kSettle + 1, kSettle + 400), centre - swing, 1.0e-3) << rate;
        EXPECT_NEAR (centroidAfter (out, 1, kSettle, kSettle + 1, kSettle + 400), centre + swing, 1.0e-3) << rate;
        EXPECT_EQ (out.getSample (0, kSettle), 0.0f); // mix 1: no dry
    }
}

TEST (SynthChorus, MovingDelayStaysBetweenItsExtremes)
{
    // At 7 Hz a short click train is read at delays from 193.6 to 256.4 samples, no further.
    EffectsHarness h;
    h.set (Param::chorusRate, 7.0f);
    h.set (Param::chorusMix, 1.0f);
    h.render (constant (0.0f, kSettle));

    double lowest = 1.0e9, highest = 0.0;
    for (int click = 0; click < 60; ++click)
    {
        const auto out = h.render (impulseAt (0, 300));
        const double d = centroidAfter (out, 0, 0, 1, 300);
        lowest = std::min (lowest, d);
        highest = std::max (highest, d);
    }

    EXPECT_GT (lowest, 193.6 - 0.05);
    EXPECT_LT (highest, 256.4 + 0.05);
    EXPECT_LT (lowest, 200.0);
    EXPECT_GT (highest, 250.0);
}

TEST (SynthDistortion, GainLawFollowsDriveAndVoiceCount)
{
    struct Case { float amount; int voices; double smallSignalGain; double ceiling; };
    // c = 1 - 0.5 x (0.05 x amount)^0.1: 0.5 at amount 20, 0.6845 at 0.2; k = 1 + 0.3 x voices.
    const Case cases[] = {
        { 20.0f, 0, 21.0 * 0.5, 0.5 },
        { 20.0f, 5, 21.0 * 0.5 * 2.5, 0.5 * 2.5 },
        { 0.2f, 1, 1.2 * 1.3 * 0.684521, 1.3 * 0.684521 },
    };

    for (const auto& c : cases)
    {
        EffectsHarness h;
        h.soundingVoices = c.voices;
        h.set (Param::distAmt, c.amount);

        const auto out = h.render (std::vector<float> { 1.0e-5f, 100.0f, -100.0f });
        EXPECT_NEAR ((double) h.mixAt (out, 0, 0) / 1.0e-5, c.smallSignalGain, 1.0e-4 * c.smallSignalGain) << c.amount;
        EXPECT_NEAR (h.mixAt (out, 0, 1), c.ceiling, 1.0e-5) << c.amount;
        EXPECT_NEAR (h.mixAt (out, 1, 2), -c.ceiling, 1.0e-5) << c.amount;
    }

    EffectsHarness off;
    off.soundingVoices = 6;
    off.set (Param::distAmt, 0.0f);
    EXPECT_FLOAT_EQ (off.mixAt (off.render (std::vector<float> { 3.0f }), 0, 0), 3.0f);
}

TEST (SynthPhaser, FeedbackAndMixSetTheSteadyGain)
{
    // The all-pass stages pass a constant unchanged, so the wet path's gain is
    // 1 / (1 - feedback); phaserMix m gives wet m / 2 and dry 1 - m / 2.
    struct Case { float feedback; float mix; };
    for (const auto& c : { Case { 0.0f, 1.0f }, Case { 0.7f, 1.0f }, Case { 0.5f, 0.4f } })
    {
        EffectsHarness h;
        h.set (Param::phaserFeed, c.feedback);
        h.set (Param::phaserMix, c.mix);
        const auto out = h.render (constant (0.1f, 44100));

        const double wet = (double) c.mix * 0.5;
        const double expected = 0.1 * (wet / (1.0 - (double) c.feedback) + 1.0 - wet);
        EXPECT_NEAR (h.mixAt (out, 0, 44099), expected, 2.0e-3 * expected) << c.feedback << " " << c.mix;
        EXPECT_NEAR (h.mixAt (out, 1, 44099), expected, 2.0e-3 * expected) << c.feedback << " " << c.mix;
    }
}

TEST (SynthPhaser, StatesClearWhenNoVoiceSounds)
{
    for (const int voices : { 1, 0 })
    {
        EffectsHarness h;
        h.soundingVoices = voices;
        h.set (Param::phaserFeed, 0.9f);
        h.set (Param::phaserMix, 1.0f);

        const auto out = h.render (impulseAt (0, 128));
        const double tail = peak (out.getReadPointer (0) + 64, 64);

        if (voices > 0)
            EXPECT_GT (tail, 1.0e-3);   // the impulse still rings in the next sub-block
        else
            EXPECT_EQ (tail, 0.0);      // cleared after the sub-block it came in
    }
}

TEST (SynthReverb, MixSetsDryAndWetLevels)
{
    struct Case { float mix; float dry; };
    double tailAtFullMix = 0.0;

    for (const auto& c : { Case { 1.0f, 0.0f }, Case { 0.5f, 0.5f }, Case { 0.25f, 0.75f } })
    {
        EffectsHarness h;
        h.set (Param::reverbSize, 0.8f);
        h.set (Param::reverbMix, c.mix);
        h.render (constant (0.0f, 4410)); // the framework glides its gains for 10 ms

        const auto out = h.render (impulseAt (0, 44100));
        EXPECT_NEAR (h.mixAt (out, 0, 0), c.dry, 1.0e-6) << c.mix;
        EXPECT_EQ (peak (out.getReadPointer (0) + 1, 1000), 0.0) << c.mix; // the first comb is 1,116 samples long

        const double tail = rms (out.getReadPointer (0) + 1000, 43100);
        EXPECT_GT (tail, 1.0e-4) << c.mix;

        if (c.mix == 1.0f)
            tailAtFullMix = tail;
        else
            EXPECT_NEAR (tail / tailAtFullMix, c.mix, 1.0e-3); // the wet level is mix x 0.5
    }
}

TEST (SynthReverb, GivesTheFrameworkReverbsSamples)
{
    for (const double rate : { 8000.0, 44100.0, 48000.0 }) // at 8 kHz some lines are shorter than a sub-block
    {
        SynthReverb ours;
        juce::Reverb framework;
        framework.setParameters (ours.getParameters());
        ours.prepare (rate);
        framework.setSampleRate (rate);

        std::mt19937 random (3);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        std::uniform_int_distribution<int> blockSizes (1, 64);
        juce::ScopedNoDenormals noDenormals;
        int mismatches = 0;

        for (int block = 0; block < 1500; ++block)
        {
            if (block % 300 == 0) // new parameters now and then, while the gains still glide
            {
                ours.setRoomSize ((float) (block % 7) / 7.0f);
                ours.setMix ((float) (block % 5 + 1) / 6.0f);
                framework.setParameters (ours.getParameters());
            }

            const int n = blockSizes (random);
            std::vector<float> l ((size_t) n), r ((size_t) n);
            for (int i = 0; i < n; ++i)
            {
                l[(size_t) i] = block < 1000 ? noise (random) : 0.0f; // then the tail alone
                r[(size_t) i] = block < 1000 ? noise (random) : 0.0f;
            }

            auto l2 = l, r2 = r;
            ours.process (l.data(), r.data(), n);
            framework.processStereo (l2.data(), r2.data(), n);
            mismatches += (int) (l != l2) + (int) (r != r2);
        }

        EXPECT_EQ (mismatches, 0) << rate;
    }
}

TEST (SynthReverb, EveryParameterIsOurs)
{
    EffectsHarness h;
    const auto& p = h.chain.getReverb().getParameters();
    EXPECT_EQ (p.wetLevel, 0.0f);
    EXPECT_EQ (p.dryLevel, 1.0f);
    EXPECT_EQ (p.roomSize, 0.5f);
    EXPECT_EQ (p.damping, 0.5f);
    EXPECT_EQ (p.width, 1.0f);
    EXPECT_EQ (p.freezeMode, 0.0f);
    EXPECT_FALSE (h.chain.getReverb().isOn());

    // Switched off, the tail is gone when it comes back.
    h.set (Param::reverbMix, 1.0f);
    h.render (impulseAt (0, 4410));
    h.set (Param::reverbMix, 0.0f);
    h.set (Param::reverbMix, 1.0f);
    const auto out = h.render (constant (0.0f, 44100));
    EXPECT_EQ (peak (out.getReadPointer (0), 44100), 0.0);
}

TEST (SynthDistortion, SaturationMatchesTheLibraryTanh)
{
    // Across the whole input range the saturated sample is the library's
    // tanh (x x drive) x gain in float, to within one unit in the last place.
    SynthDistortion distortion;
    const float amount = 1.0e-7f; // drive just above 1, gain 1 + 0.3 x voices times about 0.93
    distortion.setDrive (amount);

    std::vector<float> inputs;
    for (double x = 1.0e-9; x < 30.0; x *= 1.0007)
    {
        inputs.push_back ((float) x);
        inputs.push_back ((float) -x);
    }
    inputs.push_back (0.0f);

    auto outputs = inputs, unused = inputs;
    distortion.process (outputs.data(), unused.data(), (int) outputs.size(), 2);

    const double gain = distortion.getOutputGain (2), drive = 1.0 + (double) amount;
    int worst = 0;

    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const float expected = (float) (std::tanh ((double) inputs[i] * drive) * gain);
        const int ulps = outputs[i] == expected ? 0 : (std::nextafter (expected, outputs[i]) == outputs[i] ? 1 : 2);
        worst = std::max (worst, ulps);
    }

    EXPECT_LE (worst, 1);
}
