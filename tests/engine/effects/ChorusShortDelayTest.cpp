// The chorus at a low sample rate, where its delays are shorter than a
// sub-block: a sample written early in a sub-block is read later in it.

#include <gtest/gtest.h>
#include "EffectsHarness.h"

using namespace tonequill;
using namespace tonequill::test;

TEST (SynthChorus, DelaysShorterThanASubBlockReadThisSubBlocksSamples)
{
    constexpr double kRate = 8000.0;
    constexpr int kSettle = 1024;        // a whole number of sub-blocks, past the 1,000-sample mix ramp
    constexpr int kLength = kSettle + 128;

    EffectsHarness h (kRate);
    h.set (Param::chorusRate, 0.0f);     // the LFOs hold their starting points: left at -1, right at +1
    h.set (Param::chorusMix, 1.0f);

    const int centre = h.chain.getChorus().getCentreDelay();
    ASSERT_EQ (centre, 41);

    // An impulse at a sub-block's start comes back about 35 and 47 samples
    // later, split between two neighbouring samples, in the same sub-block.
    const auto out = h.render (impulseAt (kSettle, kLength));
    const double swing = 0.14 * (centre - 1);

    for (int channel = 0; channel < 2; ++channel)
    {
        const double delay = centre + (channel == 0 ? -swing : swing);
        double weighted = 0.0, sum = 0.0;

        for (int i = kSettle + 1; i < kLength; ++i)
        {
            const double y = h.mixAt (out, channel, i);
            weighted += y * (i - kSettle);
            sum += y;
        }

        EXPECT_NEAR (sum, 1.0, 1.0e-5) << channel;
        EXPECT_NEAR (weighted / sum, delay, 1.0e-3) << channel;
    }
}
