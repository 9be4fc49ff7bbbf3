// The grading's tables and scales, and the sheet as it is built and reset.

#include <cmath>
#include <gtest/gtest.h>
#include "GradingTestSupport.h"
#include "engine/parameters/ParameterNotches.h"

using namespace tonequill;
using namespace tonequill::testing;

// A shaped value is taken as a share of its range, raised to an exponent and mapped back. Where a
// centre is given, the exponent is the one that sends the centre to the middle: porta 70 in 0 to
// 300 becomes 150.
TEST (GradingTables, PerceptualScale)
{
    struct Case { int parameter; float value; float expected; const char* why; };
    const Case cases[] {
        { Param::osc1Wave, 3.0f, 3.0f, "shape none: unchanged" },
        { Param::sync, -7.5f, -7.5f, "shape none: unchanged outside the range too" },
        { Param::osc1PW, 0.25f, 0.31f, "the centre 0.25 lands mid-range" },
        { Param::porta, 70.0f, 150.0f, "the centre 70 lands mid-range" },
        { Param::unisonDetune, 0.17f, 0.2505f, "the centre 0.17 lands mid-range" },
        { Param::subVol, -38.0f, -76.5f, "exponent 4: -82 + 88 x 0.5^4" },
        { Param::aAmpEnv, 1000.0f, 5011.872f, "exponent 0.3: 10000 x 0.1^0.3" },
        { Param::cutoff, 0.48f, 0.48f, "exponent 1: (nearly) unchanged" },
        { Param::oscMix, -0.5f, 0.5f, "the distance from the minimum counts, either side" },
    };

    // The tolerance is a thousandth of the expected value, so 5011.872 and 0.2505 are held to the
    // same relative accuracy. Without std::abs, a negative expectation such as -76.5 would make
    // the tolerance negative and the check could not pass.
    for (const auto& c : cases)
        EXPECT_NEAR (toPerceptualScale (c.parameter, c.value), c.expected, 1e-3 * std::abs ((double) c.expected) + 1e-6) << c.why;

    // Every shaped parameter keeps its ends; the minimum relies on log 0 being minus infinity.
    for (const auto& row : gradedParameters)
    {
        // Unshaped parameters come back unchanged, so there are no mapped ends to check.
        if (row.shape == ScaleShape::none)
            continue;

        const auto range = parameterRanges[(std::size_t) row.index];
        // Can be exact: for a positive exponent, exp of minus infinity is 0, so nothing is added
        // to the minimum.
        EXPECT_EQ (toPerceptualScale (row.index, range.minimum), range.minimum) << parameterIds[(std::size_t) row.index];
        // At the top the share is 1, but adding the span back to the minimum can round, so a few
        // float steps of difference are allowed.
        EXPECT_FLOAT_EQ (toPerceptualScale (row.index, range.maximum), range.maximum) << parameterIds[(std::size_t) row.index];
    }
}

// Only notches strictly below the value count: fm 170 sits on its second notch and gives 1, while
// 171 has passed it and gives 2. Values under the first notch give 0, and the highest notch gives
// the number of notches less one.
TEST (GradingTables, SliderStepIndexCountsTheNotchesBelow)
{
    struct Case { int parameter; float value; int step; };
    // Cutoff 0.5 has 0, 0.25 and 0.38 below it and gives 3; 0.58 also has 0.5 below it and gives
    // 4. The two settings therefore count as one step apart, however far apart the values are.
    const Case cases[] {
        { Param::fm, 0.0f, 0 }, { Param::fm, 170.0f, 1 }, { Param::fm, 171.0f, 2 }, { Param::fm, 1700.0f, 6 },
        { Param::fm, -5.0f, 0 }, { Param::cutoff, 0.5f, 3 }, { Param::cutoff, 0.58f, 4 }, { Param::cutoff, 0.96f, 8 },
        { Param::noise, -82.0f, 0 }, { Param::noise, -81.0f, 1 }, { Param::delayMix, 0.2f, 2 },
        { Param::osc1Wave, 4.0f, 0 },   // no slider, no notches
    };

    for (const auto& c : cases)
        EXPECT_EQ (getSliderStepIndex (c.parameter, c.value), c.step) << parameterIds[(std::size_t) c.parameter] << " " << c.value;
}

// The lists are compared whole, with their length and order, because a step index is a position in
// them.
TEST (GradingTables, StepsAreCountedOnThePanelsNotches)
{
    // The stars depend on these lists: a change to the panel's notches changes the grading.
    struct Case { int parameter; std::vector<float> notches; };
    // Gaps are uneven, so one step can cover a wide span: every subVol value above -82 and up to
    // -8 has index 1. A new notch moves all values above it: one at 0.54 would put cutoff 0.5 and
    // 0.58 two steps apart instead of one.
    const Case cases[] {
        { Param::fm, { 0, 170, 340, 560, 850, 1275, 1700 } },
        { Param::subVol, { -82, -8, 0, 6 } },
        { Param::noise, { -82, -15, -11, -8, -4, 0, 6 } },
        { Param::cutoff, { 0, 0.25f, 0.38f, 0.5f, 0.58f, 0.67f, 0.775f, 0.85f, 0.96f } },
        { Param::mEnvAmt, { 0, 0.19f, 0.33f, 0.53f, 0.67f, 0.86f, 1 } },
        { Param::porta, { 0, 25, 70, 150, 300 } },
        { Param::distAmt, { 0, 10, 50 } },
        { Param::phaserFeed, { 0, 0.57f, 0.8f, 0.95f } },
        { Param::chorusRate, { 0, 1, 2, 4, 7 } },
        { Param::chorusMix, { 0, 0.3f, 0.5f, 0.75f, 1 } },
        { Param::delayMix, { 0, 0.13f, 0.3f, 0.5f, 0.75f, 1 } },
        { Param::reverbSize, { 0, 0.5f, 0.7f, 0.85f, 1 } },
    };

    for (const auto& c : cases)
    {
        const auto notches = getParameterNotches (c.parameter);
        EXPECT_EQ (std::vector<float> (notches.begin(), notches.end()), c.notches) << parameterIds[(std::size_t) c.parameter];
    }
}

// The range is what a difference between two values is measured against. Its unit depends on the
// parameter: fm's 6 is its highest step index, while cutoff's 0.96 is the full span of its values.
TEST (GradingTables, ComparisonRanges)
{
    // The ranges cannot be worked out from the notch lists alone: noise has 5 and delayMix 3,
    // though their highest step indices are 6 and 5.
    struct Case { int parameter; float range; };
    const Case cases[] {
        { Param::osc1Fine, 30 }, { Param::osc2Fine, 30 }, { Param::fm, 6 }, { Param::mEnvAmt, 6 }, { Param::subVol, 82 },
        { Param::noise, 5 }, { Param::porta, 4 }, { Param::reverbSize, 4 }, { Param::phaserFeed, 3 }, { Param::delayMix, 3 },
        { Param::distAmt, 2 }, { Param::cutoff, 0.96f }, { Param::osc1PW, 0.38f }, { Param::unisonDetune, 0.499f },
        { Param::mainVol, 88 },
    };

    // A span such as 0.5 - 0.001 can round to a float beside the literal 0.499f, so the comparison
    // allows a few float steps.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (getParameterTolerance (c.parameter), c.range) << parameterIds[(std::size_t) c.parameter];
}

// The neutral value is the setting at which a control does nothing. It depends on the section
// asking as well as on the parameter: oscMix is neutral at 1 for osc 1 but at 0 for osc 2.
TEST (GradingTables, NeutralValues)
{
    struct Case { int parameter; int section; float filterType; float expected; };
    // Expected values are on the scale the grading compares. Noise is given as step 0, not as -82,
    // and the release time of 15 goes through toPerceptualScale first. The ends of a range, such
    // as 10000 for dFilEnv, map to themselves and need no conversion.
    const Case cases[] {
        { Param::cutoff, Section::cutoffSec, 1, 0.96f },     // low pass: fully open does nothing
        { Param::cutoff, Section::cutoffSec, 3, 0.0f },      // high pass: fully closed does nothing
        { Param::cutoff, Section::cutoffSec, 4, 0.0f },
        { Param::oscMix, Section::osc1Sec, 1, 1.0f },        // osc 1 is silent at the osc-2 end
        { Param::oscMix, Section::osc2Sec, 1, 0.0f },
        { Param::oscMix, Section::fmSec, 1, 0.0f },
        { Param::noise, Section::noiseSec, 1, 0.0f },        // the first step of its slider
        { Param::dFilEnv, Section::fEnvSec, 1, 10000.0f },
        { Param::sAmpEnv, Section::aEnvSec, 1, 1.0f },
        { Param::rAmpEnv, Section::aEnvSec, 1, toPerceptualScale (Param::rAmpEnv, 15.0f) },
        { Param::mainVol, Section::aEnvSec, 1, toPerceptualScale (Param::mainVol, -2.0f) },
        { Param::aFilEnv, Section::fEnvSec, 1, 0.0f },
        { Param::unisonDetune, Section::uniSec, 1, 0.001f },
        { Param::subVol, Section::subSec, 1, -82.0f },
    };

    for (const auto& c : cases)
    {
        // Only the first patch gets the row's filter type and the second stays low pass, so the 0
        // expected for cutoff with types 3 and 4 must follow from the first patch.
        const auto sheet = prepared (with (plainPatch(), { { Param::filterType, c.filterType } }), plainPatch());
        EXPECT_FLOAT_EQ (sheet.getNeutralValue (c.parameter, c.section), c.expected)
            << parameterIds[(std::size_t) c.parameter] << " in section " << c.section;
    }
}

// Names, counts and weights exist from construction, but the score lists are still empty.
// getOverallScore must therefore answer kNotScored without reading an entry.
TEST (GradingTables, BuiltSheetHasNamesAndNoScores)
{
    const ScoreSheet sheet;

    // The levels run from parameters through sections and categories to the single overall score.
    EXPECT_EQ (sheet.levelCounts, (std::array<int, 4> { 69, 24, 7, 1 }));
    EXPECT_TRUE (sheet.levelNames[0].empty());
    // Must stop the test on failure, since entries 0 and 23 are read next.
    ASSERT_EQ (sheet.levelNames[1].size(), 24u);
    EXPECT_STREQ (sheet.levelNames[1][0], "osc1Sec");
    EXPECT_STREQ (sheet.levelNames[1][23], "reverbSec");
    EXPECT_STREQ (sheet.levelNames[2][6], "polyphonySec");
    EXPECT_STREQ (sheet.levelNames[3][0], "overall");

    for (int level = 0; level < 4; ++level)
    {
        EXPECT_TRUE (sheet.levelScores[(std::size_t) level].empty());
        // Unlike the scores, the weights already have their full size, so one can be set before
        // the first reset, as the next test does.
        EXPECT_EQ (sheet.levelWeights[(std::size_t) level], std::vector<float> ((std::size_t) sheet.levelCounts[(std::size_t) level], 0.0f));
    }

    EXPECT_EQ (sheet.unlockValues, (std::array<int, kNumParameters> {}));
    EXPECT_EQ (sheet.getOverallScore(), kNotScored);
}

// Clearing covers scores and relevances at every level, while the weights are only partly
// reloaded: sections whose weight is set by a rule are left as they were.
TEST (GradingTables, ResetLoadsWeightsAndClearsScores)
{
    ScoreSheet sheet;
    // A value other than 0 is needed here to tell a kept weight from a cleared one.
    sheet.levelWeights[1][Section::lfoSec] = 5.5f;      // as a previous roll-up left it

    sheet.reset (plainPatch(), plainPatch());

    for (int level = 0; level < 4; ++level)
    {
        const auto count = (std::size_t) sheet.levelCounts[(std::size_t) level];
        // Cleared scores are kNotScored and not 0, because 0 is a real score for a section that
        // was graded and missed completely.
        EXPECT_EQ (sheet.levelScores[(std::size_t) level], std::vector<float> (count, kNotScored));
        EXPECT_EQ (sheet.levelRelevance[(std::size_t) level], std::vector<float> (count, 0.0f));
    }

    const auto& w0 = sheet.levelWeights[0];
    // Ties the two weights to each other without fixing their number, so they have to be changed
    // together.
    EXPECT_EQ (w0[Param::fm], w0[Param::osc2Semi]);
    // 1.6 has no exact float form, unlike the whole-number weights compared with EXPECT_EQ around
    // it.
    EXPECT_FLOAT_EQ (w0[Param::key], 1.6f);
    EXPECT_EQ (w0[Param::noise], 4.0f);
    EXPECT_EQ (sheet.levelWeights[1][Section::ringSec], 8.0f);
    EXPECT_EQ (sheet.levelWeights[1][Section::noiseSec], 3.0f);
    EXPECT_EQ (sheet.levelWeights[1][Section::lfoSec], 5.5f);      // a rule section keeps its weight
    // Still the 0 the sheet was built with.
    EXPECT_EQ (sheet.levelWeights[1][Section::osc2PitchSec], 0.0f);
    // Grading scales these in place, for example timbreSec's 4 down to 2.0833333 for a half-closed
    // filter. Without the reload, a second grading on the same sheet would scale the reduced
    // weight again.
    EXPECT_EQ (sheet.levelWeights[2], (std::vector<float> { 4, 4, 6, 4, 4, 4, 1 }));
}
