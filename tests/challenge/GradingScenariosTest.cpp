// Small patch pairs worked through by hand: each comment follows the rules
// from the section scores (s1) through the categories (s2) to the overall score.

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include "GradingTestSupport.h"
#include "challenge/GradingOutcome.h"

using namespace tonequill;
using namespace tonequill::testing;

namespace
{
    constexpr double kTolerance = 1e-6;

    void expectOnlyScored (const ScoreSheet& sheet, int level, std::initializer_list<int> items)
    {
        for (int i = 0; i < sheet.levelCounts[(std::size_t) level]; ++i)
        {
            if (std::find (items.begin(), items.end(), i) == items.end())
            {
                EXPECT_EQ (sheet.levelScores[(std::size_t) level][(std::size_t) i], kNotScored)
                    << sheet.levelNames[(std::size_t) level][(std::size_t) i];
            }
        }
    }
}

TEST (GradingScenarios, CutoffOneNotchOff)
{
    // Low pass, hidden cutoff 0.5, the user's 0.58; only the cutoff unlocked.
    // cutoffSec, cutoff (W 8, no partner):
    //   C = 8 x max ((0.96 - 0.5) / 0.96, (0.96 - 0.58) / 0.96) = 8 x 0.4791667 = 3.8333333
    //   steps 3 and 4: d = 1, y = min (8, 1 / 0.45) x 0.125 = 0.2777778
    //   pair (C - y C, C); W = 8.  s1 = 0.7222222, r1 = 3.8333333 / 8 = 0.4791667
    // shapingSec: cutoffSec alone (w 4): s2 = 0.7222222, r2 = 0.4791667.
    // overall: y = 0.4791667 x 6 = 2.875 < 3, raised by (0.7222222 - 0.5) x 2 x 0.125:
    //   y = 2.9305556; overall = 0.7222222 (one child), relevance 2.9305556 / 6 = 0.4884259.
    const auto sheet = graded (plainPatch(), with (plainPatch(), { { Param::cutoff, 0.58f } }), unlocking ({ Param::cutoff }));

    expectOnlyScored (sheet, 1, { Section::cutoffSec });
    EXPECT_NEAR (sectionScore (sheet, Section::cutoffSec), 0.7222222, kTolerance);
    EXPECT_NEAR (sectionRelevance (sheet, Section::cutoffSec), 0.4791667, kTolerance);
    expectOnlyScored (sheet, 2, { Category::shapingSec });
    EXPECT_NEAR (categoryScore (sheet, Category::shapingSec), 0.7222222, kTolerance);
    EXPECT_NEAR (sheet.getOverallScore(), 0.7222222, kTolerance);
    EXPECT_NEAR (sheet.levelRelevance[3][0], 0.4884259, kTolerance);
    EXPECT_EQ (getStars (sheet.getOverallScore()), 1);
}

TEST (GradingScenarios, PulseAgainstSawWithTheFilter)
{
    // The hidden osc 1 is a saw, the user's a square (width 0.5); cutoff right.
    // osc1Sec: classes 1 against 0, no FM, ring or sync: (0.25 x 4, 4): s1 = 0.25, r1 = 1.
    // cutoffSec: C = 8 x 0.46 / 0.96 = 3.8333333, no step off: s1 = 1, r1 = 0.4791667.
    // timbreSec: osc1Sec's weight x its oscMix share 1 - 0.5: w 2, R = 1:
    //   s2 = 0.25, r2 = 1.
    // shapingSec: s2 = 1, r2 = 0.4791667.
    // overall: timbreSec's weight 4 x openness: v = min (0.96, 0.5) / 0.96 = 0.5208333 <= 0.53,
    //   so w = 2.0833333, y = 2.0833333; shapingSec y = 2.875 raised by 0.5 x 2 x 0.125 to 3.
    //   overall = (2.0833333 x 0.25 + 3 x 1) / (2.0833333 + 3) = 0.6926230,
    //   relevance 5.0833333 / 8.0833333 = 0.6288660.
    const auto sheet = graded (plainPatch(), with (plainPatch(), { { Param::osc1Wave, 2 } }),
                               unlocking ({ Param::osc1Wave, Param::cutoff }));

    expectOnlyScored (sheet, 1, { Section::osc1Sec, Section::cutoffSec });
    EXPECT_NEAR (sectionScore (sheet, Section::osc1Sec), 0.25, kTolerance);
    EXPECT_NEAR (sectionScore (sheet, Section::cutoffSec), 1.0, kTolerance);
    EXPECT_NEAR (categoryScore (sheet, Category::timbreSec), 0.25, kTolerance);
    EXPECT_NEAR (categoryScore (sheet, Category::shapingSec), 1.0, kTolerance);
    EXPECT_NEAR (sheet.levelWeights[2][Category::timbreSec], 2.0833333, kTolerance);
    EXPECT_NEAR (sheet.getOverallScore(), 0.6926230, kTolerance);
    EXPECT_NEAR (sheet.levelRelevance[3][0], 0.6288660, kTolerance);
}

TEST (GradingScenarios, LfoOnTheCutoffBoostsTheResonance)
{
    // The LFO sweeps the cutoff (amount 0.5); the user's resonance is 0.633, the hidden 0.369.
    // cutoffSec, cutoff with its partner lfoAmt: both sweeps 0.5 -+ 0.96 x 0.5 x 0.5;
    //   W0[lfoAmt] = 8, w0 = w1 = 0.5 x 8: pair (8, 8); W gains 8 + 8.
    // res: the partner rule again first; 8 + 8 > 8, so W0[res] = 4 x 16 / 8 = 8.
    //   k = -ln 2 / ln (0.501 / 0.951) = 1.0815081; a = 0.3415969, b = 0.6123433 (perceptual)
    //   X = max (a, b) / 0.951 x 8 = 5.1511528; d = |a - b| = 0.2707464 of the range 0.951:
    //   pair (X x (1 - 0.2846965), X) = (3.6846377, 5.1511528); W gains 8.
    // s1 = (8 + 3.6846377) / (8 + 5.1511528) = 0.8884877, r1 = 13.1511528 / 24 = 0.5479647.
    // lfoSec joins shapingSec (LFO to cutoff) but is not scored.
    // shapingSec: s2 = 0.8884877, r2 = 0.5479647. overall: y = 3.2877882, not raised:
    //   overall 0.8884877, relevance 0.5479647.
    const auto t = with (plainPatch(), { { Param::lfoDest, 9 }, { Param::lfoAmt, 0.5f }, { Param::res, 0.369f } });
    const auto sheet = graded (t, with (t, { { Param::res, 0.633f } }), unlocking ({ Param::cutoff, Param::res }));

    expectOnlyScored (sheet, 1, { Section::cutoffSec });
    EXPECT_NEAR (sheet.levelWeights[0][Param::res], 8.0, kTolerance);
    EXPECT_NEAR (sectionScore (sheet, Section::cutoffSec), 0.8884877, kTolerance);
    EXPECT_NEAR (sectionRelevance (sheet, Section::cutoffSec), 0.5479647, kTolerance);
    EXPECT_NEAR (categoryScore (sheet, Category::shapingSec), 0.8884877, kTolerance);
    EXPECT_NEAR (sheet.getOverallScore(), 0.8884877, kTolerance);
    EXPECT_NEAR (sheet.levelRelevance[3][0], 0.5479647, kTolerance);
    EXPECT_EQ (getStars (sheet.getOverallScore()), 2);
}

TEST (GradingScenarios, UnisonInsteadOfFineDetune)
{
    // The hidden patch is detuned by the fine tunes (9 and -9), the user's by unison.
    // fineSec: dt = 18, du = 0: f = 18 / 60 / 0.75 = 0.4, W = 3 x 0.4 + 1 = 2.2:
    //   (0, 2.2); W gains 4: s1 = 0, r1 = 0.55.
    // uniSec: unisonDetune 0.17 in both, perceptually 0.2505: X = 0.2495 / 0.499 x 4 = 2:
    //   (2, 2): s1 = 1, r1 = 0.5.
    // timbreMoveSec: the width comes from another section: uniSec gets 0.5, fineSec
    //   weight, relevance and score 0. s2 = (0.5 x 4 x 0.5) / (0.5 x 4) = 0.5, r2 = 2 / 4.
    // overall: openness 1 (cutoff locked): 0.5, one star.
    const auto t = with (plainPatch(), { { Param::osc1Fine, 9 }, { Param::osc2Fine, -9 } });
    const auto u = with (plainPatch(), { { Param::unisonOn, 1 } });
    const auto sheet = graded (t, u, unlocking ({ Param::osc1Fine, Param::osc2Fine, Param::unisonOn, Param::unisonDetune }));

    expectOnlyScored (sheet, 1, { Section::fineSec, Section::uniSec });
    EXPECT_NEAR (sectionScore (sheet, Section::uniSec), 0.5, kTolerance);
    EXPECT_EQ (sheet.levelWeights[1][Section::fineSec], 0.0f);
    EXPECT_EQ (sectionScore (sheet, Section::fineSec), 0.0f);
    EXPECT_NEAR (categoryScore (sheet, Category::timbreMoveSec), 0.5, kTolerance);
    EXPECT_NEAR (sheet.levelRelevance[2][Category::timbreMoveSec], 0.5, kTolerance);
    EXPECT_NEAR (sheet.getOverallScore(), 0.5, kTolerance);
    EXPECT_EQ (getStars (sheet.getOverallScore()), 1);
}

TEST (GradingScenarios, BandPassAgainstLowPass)
{
    // Band pass hidden, low pass submitted, cutoff 0.5 in both.
    // cutoffSec: different types, so the hidden end alone: H = 0.46 / 0.96 = 0.4791667,
    //   L = 0.5 / 0.96, D = L^(1 / 0.45) = 0.2346614; band pass: (H + D) / 2 = 0.3569140.
    //   No step off: s1 = 1, r1 = 0.3569140.
    // shapingSec: s2 = 1 after level 2; at the overall, band pass against another type
    //   without distortion keeps 0.3: s2 = 0.3, y = 0.3569140 x 6 = 2.1414843, not raised.
    // overall 0.3, relevance 0.3569140: no star.
    const auto t = with (plainPatch(), { { Param::filterType, 4 } });
    const auto sheet = graded (t, plainPatch(), unlocking ({ Param::filterType, Param::cutoff }));

    expectOnlyScored (sheet, 1, { Section::cutoffSec });
    EXPECT_NEAR (sectionScore (sheet, Section::cutoffSec), 1.0, kTolerance);
    EXPECT_NEAR (sectionRelevance (sheet, Section::cutoffSec), 0.3569140, kTolerance);
    EXPECT_NEAR (categoryScore (sheet, Category::shapingSec), 0.3, kTolerance);
    EXPECT_NEAR (sheet.getOverallScore(), 0.3, kTolerance);
    EXPECT_NEAR (sheet.levelRelevance[3][0], 0.3569140, kTolerance);
    EXPECT_EQ (getStars (sheet.getOverallScore()), 0);
}
