// The four-lane helpers the DSP loops rely on.

#include <cmath>
#include <limits>
#include <gtest/gtest.h>
#include "engine/dsp/VectorMath.h"

using namespace tonequill;

TEST (VectorMath, Exp2IsWithinThreePartsInTenMillion)
{
    double worst = 0.0;

    for (int i = -6000; i <= 6000; ++i)
    {
        const float x = (float) i * 0.005f;   // -30 to 30, across many octaves and fractions
        const double exact = std::exp2 ((double) x);
        // The error is relative because results run from 2^-30 to 2^30, and exact comes from the
        // already rounded float x, so rounding of the input is not counted.
        worst = std::max (worst, std::abs ((double) vec::exp2 (vec::splat (x))[0] - exact) / exact);
    }

    EXPECT_LT (worst, 3e-7);
    EXPECT_EQ (vec::exp2 (Float4 { 0.0f, 1.0f, -1.0f, 10.0f })[3], 1024.0f);
}

TEST (VectorMath, ClampTurnsNotANumberIntoTheLowerBound)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN fails every ordered comparison, so a clamp built from comparisons could let it
    // through; the lanes hold NaN, below, inside and above the range.
    const Float4 clamped = vec::clamp (Float4 { nan, -5.0f, 0.5f, 7.0f }, 0.0f, 1.0f);
    EXPECT_EQ (clamped[0], 0.0f);
    EXPECT_EQ (clamped[1], 0.0f);
    EXPECT_EQ (clamped[2], 0.5f);
    EXPECT_EQ (clamped[3], 1.0f);
}
