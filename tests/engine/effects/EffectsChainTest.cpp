// The chain as the synth drives it: order, main volume and pan, device
// buffers of any channel count, requests from other threads, and finite
// output whatever the settings.

#include <cmath>
#include <random>
#include <thread>
#include <gtest/gtest.h>
#include "EffectsHarness.h"

using namespace tonequill;
using namespace tonequill::test;

TEST (EffectsChain, DrivesTheSynthWideEffectParametersButTheVoiceCount)
{
    for (int i = -1; i <= kNumParameters; ++i)
    {
        const bool expected = i == Param::mainVol || (i >= Param::distAmt && i <= Param::reverbMix);
        EXPECT_EQ (EffectsChain::handlesParameter (i), expected) << i;
    }
}

TEST (EffectsChain, DistortionSaturatesBeforeTheEchoAndTheMainVolume)
{
    EffectsHarness h;
    h.soundingVoices = 0;
    h.set (Param::mainVol, -13.0f);   // a gain of 0.1
    h.set (Param::distAmt, 20.0f);    // saturates at 0.5 with no voice
    h.set (Param::delayTime, 4.0f);   // 5,512 samples
    h.set (Param::delayMix, 1.0f);
    h.render (std::vector<float> (2000, 0.0f));

    const auto out = h.render (impulseAt (0, 6000, 10.0f));
    const float gain = 0.1f * OutputStage::kCentreGain;
    EXPECT_NEAR (out.getSample (0, 5512), 0.5f * 0.5f * gain, 1.0e-6f); // the saturated impulse, echoed at half level
}

TEST (EffectsChain, PanFollowsTheGlobalLfoWithEqualPower)
{
    struct Case { float lfo; float left; float right; };
    const Case cases[] = {
        { -1.0f, 1.0f, 0.0f },
        { 0.0f, 0.70710677f, 0.70710677f },
        { 1.0f, 0.0f, 1.0f },
        { 0.5f, 0.38268343f, 0.92387953f },   // sin (pi / 8), sin (3 pi / 8)
        { 3.0f, 0.0f, 1.0f },                 // clamped
        { std::nanf (""), 1.0f, 0.0f },       // never outside the table
    };

    for (const auto& c : cases)
    {
        EffectsHarness h;
        h.chain.setPanMode (PanMode::globalLfo);
        h.globalLfo.assign (64, c.lfo);
        const float volume = h.store[Param::mainVol].applied;

        const auto out = h.render (constant (1.0f, 64));
        EXPECT_FLOAT_EQ (out.getSample (0, 63), c.left * volume) << c.lfo;
        EXPECT_FLOAT_EQ (out.getSample (1, 63), c.right * volume) << c.lfo;
    }

    // Leaving the LFO pan re-centres.
    EffectsHarness h;
    h.chain.setPanMode (PanMode::globalLfo);
    h.globalLfo.assign (64, 1.0f);
    h.render (constant (1.0f, 64));
    h.chain.setPanMode (PanMode::voiceLfo);
    h.globalLfo.clear();
    const auto out = h.render (constant (1.0f, 64));
    EXPECT_FLOAT_EQ (out.getSample (0, 0), out.getSample (1, 0));
    EXPECT_FLOAT_EQ (h.mixAt (out, 0, 0), 1.0f);
}

TEST (EffectsChain, MainVolumeGlidesOnItsRecordOnlyWhileNotesSound)
{
    EffectsHarness h;
    EXPECT_FLOAT_EQ (h.store[Param::mainVol].applied, std::pow (10.0f, -1.0f / 20.0f));

    // Held notes: from 6 dB to -14 dB (a tenth of it) over exactly 1,000 samples.
    h.heldNotes = 1;
    const float from = h.store[Param::mainVol].applied, to = from * 0.1f;
    h.set (Param::mainVol, -14.0f);
    auto out = h.render (constant (1.0f, 1100), 2, 100);

    const float k = OutputStage::kCentreGain;
    EXPECT_NEAR (out.getSample (0, 0), (from + (to - from) / 1000.0f) * k, 1.0e-6f);
    EXPECT_NEAR (out.getSample (0, 499), (from + (to - from) * 0.5f) * k, 1.0e-5f);
    EXPECT_GT (out.getSample (0, 998), to * k);
    EXPECT_FLOAT_EQ (out.getSample (0, 999), to * k);
    EXPECT_FLOAT_EQ (h.store[Param::mainVol].applied, to);
    EXPECT_EQ (h.store[Param::mainVol].rampCounter, 0);

    // No voice sounding: at once.
    h.soundingVoices = 0;
    h.set (Param::mainVol, 6.0f);
    out = h.render (constant (1.0f, 10));
    EXPECT_FLOAT_EQ (out.getSample (0, 0), from * k);

    // Before any main volume reaches it the chain is silent (the record starts at 0).
    EffectsChain fresh;
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    std::vector<float> l (64, 1.0f), r (64, 1.0f);
    fresh.process (l.data(), r.data(), 64, 1, nullptr, buffer, 0);
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
}

TEST (EffectsChain, OneChannelDeviceGetsTheLeftAndNothingPastItsBuffer)
{
    constexpr int kGuard = 32, kLength = 300;
    constexpr float kSentinel = 12345.0f;
    std::vector<float> memory (kGuard + kLength + kGuard, kSentinel);
    float* channels[] = { memory.data() + kGuard };
    juce::AudioBuffer<float> device (channels, 1, kLength);

    EffectsHarness h;
    h.set (Param::delayMix, 0.5f);
    h.set (Param::reverbMix, 0.5f);
    h.chain.setPanMode (PanMode::globalLfo);
    h.globalLfo.assign (kLength, -1.0f);  // everything left

    // Blocks of 130 starting at sample 40: sub-blocks of 64, 64 and 2, then the rest.
    std::vector<float> left (kLength - 40, 0.25f), right (kLength - 40, -0.25f);
    h.renderInto (left, right, device, 130, 40);

    for (int i = 0; i < kGuard; ++i)
    {
        EXPECT_EQ (memory[(size_t) i], kSentinel) << i;
        EXPECT_EQ (memory[(size_t) (kGuard + kLength + i)], kSentinel) << i;
    }

    for (int i = 0; i < 40; ++i)
        EXPECT_EQ (device.getSample (0, i), kSentinel) << "before the start sample: " << i;

    EXPECT_GT (device.getSample (0, 40), 0.0f);   // the left mix, not the right
    EXPECT_GT (device.getSample (0, kLength - 1), 0.0f);
}

TEST (EffectsChain, ClearAndResetRequestsFromAnotherThreadApplyAtTheNextBlock)
{
    EffectsHarness h;
    h.set (Param::delayTime, 4.0f);   // echo after 5,512 samples
    h.set (Param::delayMix, 1.0f);
    h.set (Param::reverbMix, 1.0f);
    h.render (constant (0.0f, 2000));
    h.render (impulseAt (0, 8000)); // the echo has gone into the reverb, the next one is due at 11,024

    const auto before = h.render (constant (0.0f, 64));
    EXPECT_GT (before.getMagnitude (0, 64), 1.0e-4f); // the reverb tail rings

    std::thread messageThread ([&h] {
        h.chain.requestDelayClear();
        h.chain.requestReverbReset();
    });
    messageThread.join();

    const auto after = h.render (constant (0.0f, 5000));
    EXPECT_EQ (after.getMagnitude (0, 0, 5000), 0.0f);
    EXPECT_EQ (after.getMagnitude (1, 0, 5000), 0.0f);

    // Served once: a new impulse echoes again.
    const auto again = h.render (impulseAt (0, 8000));
    EXPECT_GT (again.getMagnitude (0, 8000), 0.01f);
}

TEST (EffectsChain, OutputStaysFiniteAtExtremeSettings)
{
    for (const double rate : { 8000.0, 44100.0, 192000.0 })
    {
        EffectsHarness h (rate);
        h.owner.tempo = 20.0;   // delays longer than the line
        std::mt19937 random (7);
        std::uniform_real_distribution<float> loud (-100.0f, 100.0f);
        std::uniform_int_distribution<int> blocks (1, 200), voices (0, 6);

        const std::pair<int, float> settings[] = {
            { Param::distAmt, 50.0f }, { Param::phaserFeed, 0.95f }, { Param::phaserMix, 1.0f },
            { Param::chorusRate, 7.0f }, { Param::chorusMix, 1.0f }, { Param::delayTime, 0.0f },
            { Param::delayFeed, 1.0f }, { Param::delaySpread, 100.0f }, { Param::delayMix, 1.0f },
            { Param::reverbSize, 1.0f }, { Param::reverbMix, 1.0f },
        };

        for (const auto& [index, value] : settings)
            h.set (index, value);

        h.chain.setPanMode (PanMode::globalLfo);
        juce::AudioBuffer<float> out (2, 256);
        bool finite = true;
        float largest = 0.0f;

        for (int block = 0; block < 2000; ++block)
        {
            const int n = blocks (random);
            std::vector<float> l ((size_t) n), r ((size_t) n);
            h.globalLfo.resize ((size_t) n);

            for (int i = 0; i < n; ++i)
            {
                l[(size_t) i] = block % 500 < 250 ? loud (random) : 0.0f;
                r[(size_t) i] = loud (random);
                h.globalLfo[(size_t) i] = loud (random);
            }

            if (block == 1000) // the tempo jumps: short delays
            {
                h.owner.tempo = 1000.0;
                h.set (Param::delayTime, 5.0f);
            }

            h.soundingVoices = voices (random);
            h.renderInto (l, r, out, n);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                {
                    finite = finite && std::isfinite (out.getSample (c, i));
                    largest = std::max (largest, std::abs (out.getSample (c, i)));
                }
        }

        EXPECT_TRUE (finite) << rate;
        EXPECT_LT (largest, 1000.0f) << rate; // loud, but no runaway
    }
}
