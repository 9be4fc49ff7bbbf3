/*
 * Checks the arithmetic behind loop and beat lengths on its own, without a playback engine or
 * audio blocks. Tables of inputs go through computeLoopTiming and clampTempo: ordinary values are
 * compared with exact sample counts, broken ones mostly with the limits that the results must stay
 * within.
 */
#include <cmath>
#include <limits>
#include <gtest/gtest.h>
#include "engine/playback/PlaybackTiming.h"

using namespace tonequill;

TEST (PlaybackTiming, LoopLengthsRoundUpToWholeBars)
{
    struct Case { const char* what; double lastEventSeconds, tempo, sampleRate; SampleCount loopLength, samplesPerBeat; };
    // One beat is 60 / tempo * rate samples. The sequence's length in beats goes up to 4, 8, 16 or
    // 32: 12.25 s at 120 bpm is 24.5 beats, so the loop is 32 * 22050 = 705600 samples. The 33
    // beats of 16.5 s are kept as they are.
    const Case cases[] = {
        { "empty sequence: 4 beats",              0.0,   120.0, 44100.0,  88200, 22050 },
        { "exactly 4 beats stays 4",              2.0,   120.0, 44100.0,  88200, 22050 },
        { "4.5 beats loops every 8",              2.25,  120.0, 44100.0, 176400, 22050 },
        { "just over 8 beats loops every 16",     4.01,  120.0, 44100.0, 352800, 22050 },
        { "24.5 beats loops every 32",            12.25, 120.0, 44100.0, 705600, 22050 },
        { "33 beats: its own length",             16.5,  120.0, 44100.0, 727650, 22050 },
        { "4.5 beats at 150 bpm and 48 kHz",      1.8,   150.0, 48000.0, 153600, 19200 },
        { "4 beats at 130 bpm: truncated",        0.5,   130.0, 48000.0,  88615, 22153 },
        { "98,000 beats: past 2^31 samples",      49000.0, 120.0, 44100.0, 2160900000, 22050 },
    };

    for (const auto& c : cases)
    {
        const auto timing = computeLoopTiming (c.lastEventSeconds, c.tempo, c.sampleRate);
        EXPECT_EQ (timing.loopLength, c.loopLength) << c.what;
        EXPECT_EQ (timing.samplesPerBeat, c.samplesPerBeat) << c.what;
    }
}

TEST (PlaybackTiming, BrokenTemposAndRatesKeepEveryLengthUsable)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case { double tempo, expected; };
    // Infinities go to the nearer limit, but a NaN has no nearer one and gets the default. The
    // 97.5 within the range comes back unchanged.
    const Case tempos[] = { { 0.0, kMinTempo }, { 1.0e-300, kMinTempo }, { -90.0, kMinTempo }, { 3.6, kMinTempo },
                            { inf, kMaxTempo }, { 1.0e300, kMaxTempo }, { -inf, kMinTempo }, { nan, kDefaultTempo },
                            { 97.5, 97.5 } };

    for (const auto& c : tempos)
    {
        EXPECT_EQ (clampTempo (c.tempo), c.expected) << c.tempo;

        const auto timing = computeLoopTiming (1.0, c.tempo, 44100.0);
        // The shortest beat belongs to kMaxTempo. The longest loop belongs to kMinTempo, where an
        // event at 1 s still lies within the first four beats.
        EXPECT_GE (timing.samplesPerBeat, (int) (60.0 / kMaxTempo * 44100.0)) << c.tempo;
        EXPECT_LE (timing.loopLength, (int) (4 * 60.0 / kMinTempo * 44100.0)) << c.tempo;
    }

    struct Odd { double lastEventSeconds, sampleRate; };
    const Odd odd[] = { { 1.0e12, 44100.0 }, { inf, 44100.0 }, { nan, 44100.0 }, { 1.0, 0.0 }, { 1.0, nan }, { -5.0, 44100.0 } };

    for (const auto& c : odd)
    {
        const auto timing = computeLoopTiming (c.lastEventSeconds, 120.0, c.sampleRate);
        // Only the range is checked here, not exact values. A length of 0 would leave code that
        // steps by loops or beats with nothing to advance by.
        EXPECT_GE (timing.loopLength, 1);
        EXPECT_LE (timing.loopLength, kMaxSamplePosition);
        EXPECT_GE (timing.samplesPerBeat, 1);
    }
}
