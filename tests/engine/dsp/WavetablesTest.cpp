// The band-limited tables measured harmonic by harmonic.

#include <cmath>
#include <gtest/gtest.h>
#include "SignalAnalysis.h"
#include "engine/dsp/SynthWavetables.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    constexpr int kLength = SynthWavetables::kTableLength;

    const SynthWavetables& tables()
    {
        // The static keeps its hold on the shared tables until the program ends, so the raw table
        // pointers the tests take stay valid.
        static const auto shared = SynthWavetables::getShared();
        return *shared;
    }
}

TEST (SynthWavetables, SawHoldsEveryHarmonicUpToTheKeysLimit)
{
    // key, harmonics below 22 kHz (the integer part of 22000 / fundamental)
    const std::pair<int, int> cases[] = { { 12, 400 }, { 40, 79 }, { 48, 50 }, { 60, 25 }, { 87, 5 } };

    for (const auto& [key, harmonics] : cases)
    {
        SCOPED_TRACE (key);
        // Keys 12, 48 and 60 divide exactly, 22000 / 55 = 400, 22000 / 440 = 50 and 22000 / 880 =
        // 25, so a fundamental computed slightly too high would drop a harmonic here.
        EXPECT_EQ (SynthWavetables::getHarmonicCount (key), harmonics);

        const float* saw = tables().getTable (SynthWavetables::sawBank, key);
        // The tables are scaled to a peak of one, so harmonics are compared as ratios to the
        // first, which cancels that scale.
        const double first = harmonicAmplitude (saw, kLength, 1);

        for (int h : { 2, 3, harmonics })
            EXPECT_NEAR (harmonicAmplitude (saw, kLength, h) / first, 1.0 / h, 1e-4 / h) << "harmonic " << h;

        EXPECT_LT (harmonicAmplitude (saw, kLength, harmonics + 1), 1e-5);
        EXPECT_LT (harmonicAmplitude (saw, kLength, harmonics + 7), 1e-5);
    }
}

TEST (SynthWavetables, TriangleHoldsOnlyItsFirstOddHarmonics)
{
    for (int key : { 48, 87 })
    {
        SCOPED_TRACE (key);
        const int count = SynthWavetables::getHarmonicCount (key);
        const float* triangle = tables().getTable (SynthWavetables::triangleBank, key);
        const double first = harmonicAmplitude (triangle, kLength, 1);

        // The count is of odd harmonics: 5 at key 87 means 1, 3, 5, 7 and 9, so the even ones are
        // checked up to 10 and 11 must be absent.
        for (int h = 2; h <= 2 * count; h += 2)
            ASSERT_LT (harmonicAmplitude (triangle, kLength, h), 1e-6) << "even harmonic " << h;

        for (int h : { 3, 5, 2 * count - 1 })
            EXPECT_NEAR (harmonicAmplitude (triangle, kLength, h) / first, 1.0 / (h * h), 1e-5) << "harmonic " << h;

        EXPECT_LT (harmonicAmplitude (triangle, kLength, 2 * count + 1), 1e-6);
    }
}

TEST (SynthWavetables, TablesPeakAtOneRepeatTheirFirstEntryAndNegateForThePulse)
{
    for (int bank = 0; bank < SynthWavetables::kNumBanks; ++bank)
    {
        for (int key : { 0, 30, 87 })
        {
            const float* t = tables().getTable (bank, key);
            float peak = 0.0f;
            for (int i = 0; i < kLength; ++i)
                peak = std::max (peak, std::abs (t[i]));

            EXPECT_FLOAT_EQ (peak, 1.0f) << bank << " " << key;
            // Interpolation from the last entry reads this one past the table's end; unless it
            // equals the first, the signal would jump at the wrap.
            EXPECT_EQ (t[kLength], t[0]);
        }
    }

    const float* saw = tables().getBank (SynthWavetables::sawBank);
    const float* negated = tables().getBank (SynthWavetables::negatedSawBank);
    for (int i = 0; i < SynthWavetables::kBankSize; i += 97)
        ASSERT_EQ (negated[i], -saw[i]);

    const float* sine = tables().getSine();
    EXPECT_EQ (sine[0], 0.0f);
    // A quarter turn is 256 of 1024 entries; entry 100 is the sine of 0.6136 radians, about
    // 0.5758.
    EXPECT_FLOAT_EQ (sine[256], 1.0f);
    EXPECT_NEAR (sine[100], std::sin (100 * 2.0 * M_PI / kLength), 1e-7);
    EXPECT_EQ (sine[kLength], sine[0]);
}

TEST (SynthWavetables, OneBlockIsSharedWhileAnyEngineHoldsIt)
{
    auto first = SynthWavetables::getShared();
    auto second = SynthWavetables::getShared();
    // The first pointer is still held when the second is requested, so both must lead to the same
    // block.
    EXPECT_EQ (first.get(), second.get());
}
