// The roll-up of sections into categories and the overall score, with the
// rules that cross sections, and the state that one grading hands to the next.

#include <cmath>
#include <gtest/gtest.h>
#include "GradingTestSupport.h"
#include "challenge/GradingOutcome.h"

using namespace tonequill;
using namespace tonequill::testing;

TEST (RollUp, FilterTypesAtTheShapingCategory)
{
    struct Case { float hiddenType, userType, distortion; float kept; const char* why; };
    const Case cases[] {
        { 4, 1, 0, 0.3f, "band pass against low pass keeps 30%" },
        { 1, 4, 0, 0.3f, "either way round" },
        { 4, 3, 10, 0.65f, "under distortion 65%" },
        { 1, 3, 0, 0.0f, "low pass against high pass: nothing" },
        { 3, 3, 0, 1.0f, "the same type" },
    };

    for (const auto& c : cases)
    {
        const auto t = with (plainPatch(), { { Param::filterType, c.hiddenType }, { Param::distAmt, c.distortion } });
        auto sheet = prepared (t, with (t, { { Param::filterType, c.userType } }), unlocking ({ Param::cutoff }));
        sheet.scoreSections();
        sheet.rollUpLevel (2);
        const auto before = categoryScore (sheet, Category::shapingSec);
        ASSERT_GT (before, 0.0f) << c.why;

        sheet.rollUpLevel (3);
        EXPECT_FLOAT_EQ (categoryScore (sheet, Category::shapingSec), before * c.kept) << c.why;
    }
}

TEST (RollUp, SectionsWithoutANumberAreLeftOut)
{
    // osc1Sec scores; noiseSec is scored but nothing in it counts (0 / 0): its
    // weight 3 must not dilute timbreSec's relevance.
    const auto t = with (plainPatch(), { { Param::noise, -15 } });
    const auto sheet = graded (t, with (t, { { Param::noise, -82 } }), unlocking ({ Param::osc1Wave, Param::noise }));

    ASSERT_TRUE (std::isnan (sectionScore (sheet, Section::noiseSec)));
    EXPECT_EQ (categoryScore (sheet, Category::timbreSec), 1.0f);
    EXPECT_EQ (sheet.levelRelevance[2][Category::timbreSec], 1.0f);
}

TEST (RollUp, NothingUnlockedEarnsNoStarAndARetry)
{
    const auto sheet = graded (plainPatch(), plainPatch(), {});

    for (int c = 0; c < kNumCategories; ++c)
        EXPECT_EQ (categoryScore (sheet, c), kNotScored);

    EXPECT_EQ (sheet.getOverallScore(), kNotScored);

    const auto stars = getStars (sheet.getOverallScore());
    EXPECT_EQ (stars, 0);
    EXPECT_STREQ (getVerdictKey (stars), "You can do better");

    ChallengeProgress progress;
    progress.presetCount = 3;
    progress.scores = { 0, 0, 0 };
    recordPatchStars (progress, stars);
    EXPECT_EQ (progress.retries, juce::Array<int> { 0 });
}

TEST (RollUp, DetuneRuleLeavesUnscoredSectionsOut)
{
    // Oscillator 1's fine tune is locked, so fineSec is not scored; both patches
    // take their width from it. The rule's oscMix ratio must not scale fineSec's
    // not-scored mark.
    const auto detuned = with (plainPatch(), { { Param::osc1Fine, 9 }, { Param::osc2Fine, -9 }, { Param::chorusMix, 0.5f } });
    const auto fine = graded (detuned, with (detuned, { { Param::oscMix, 0.3f }, { Param::chorusMix, 0.3f } }),
                              unlocking ({ Param::oscMix, Param::chorusMix }));
    EXPECT_EQ (sectionScore (fine, Section::fineSec), kNotScored);

    // uniSec is scored but nothing in it counts (0 / 0); the user switched
    // unison off. When fineSec (detuned the other way round, so it gives no
    // width) applies the rule, uniSec stays out, instead of joining
    // timbreMoveSec with a relevance that is not a number and taking the
    // category with it.
    const auto unison = with (plainPatch(), { { Param::unisonOn, 1 }, { Param::osc1Fine, -5 } });
    const auto sheet = graded (unison, with (unison, { { Param::unisonOn, 0 } }), unlocking ({ Param::unisonOn, Param::osc1Fine }));
    ASSERT_EQ (sectionScore (sheet, Section::fineSec), 1.0f);
    EXPECT_TRUE (std::isnan (sectionScore (sheet, Section::uniSec)));
    EXPECT_EQ (categoryScore (sheet, Category::timbreMoveSec), 1.0f);
}

TEST (RollUp, RuleSectionsKeepTheirWeightUntilTheyJoinAgain)
{
    // An LFO on the cutoff puts lfoSec into shapingSec at twice cutoffSec's weight.
    const auto onCutoff = with (plainPatch(), { { Param::lfoDest, 9 }, { Param::lfoAmt, 0.5f } });
    ScoreSheet sheet;
    sheet.unlockValues = unlocking ({ Param::cutoff });
    sheet.grade (onCutoff, onCutoff);
    EXPECT_EQ (sheet.levelWeights[1][Section::lfoSec], 8.0f);

    // Neither patch routes the LFO: lfoSec joins nothing, and its weight stays.
    sheet.grade (plainPatch(), plainPatch());
    EXPECT_EQ (sheet.levelWeights[1][Section::lfoSec], 8.0f);
    EXPECT_EQ (sheet.levelWeights[1][Section::osc2PitchSec], 0.0f);

    EXPECT_EQ (graded (plainPatch(), plainPatch(), unlocking ({ Param::cutoff })).levelWeights[1][Section::lfoSec], 0.0f);
}

TEST (RollUp, SweptCutoffCompoundsItsWeightOverTheSection)
{
    // cutoffSec scores the cutoff with its filter-envelope partner, then calls
    // the partner rule again before res and before key: three times, each
    // halving the cutoff's weight (the envelope's weight is 0.5, release only)
    // and setting the partner's to half the cutoff's before it (audibility 0.5):
    // 8, 8 -> 4, 4 -> 2, 2 -> 1, 1.
    const auto t = with (plainPatch(), { { Param::cutoff, 0.4f }, { Param::fEnvAmt, 0.3f }, { Param::sFilEnv, 0.5f },
                                         { Param::dFilEnv, 0 }, { Param::rFilEnv, 0 } });
    const auto sheet = graded (t, t, unlocking ({ Param::cutoff, Param::res, Param::key, Param::rFilEnv }));

    EXPECT_FLOAT_EQ (sheet.levelWeights[0][Param::cutoff], 1.0f);
    EXPECT_FLOAT_EQ (sheet.levelWeights[0][Param::fEnvAmt], 1.0f);
    EXPECT_EQ (getStars (sheet.getOverallScore()), 3);
}

TEST (RollUp, OscillatorSectionsWeighByTheirShareOfTheMix)
{
    // osc1Sec weighs 4 x (1 - the hidden oscMix) and keeps R^0.4 of its score,
    // R the ratio of the two patches' shares; osc2Sec likewise with oscMix itself.
    struct Case { int section; Edits hidden; Edits user; float score; float weight; const char* why; };
    const Case cases[] {
        { Section::osc1Sec, { { Param::oscMix, 0.3f } }, {}, 1.0f, 2.8f, "the same mix" },
        { Section::osc1Sec, { { Param::oscMix, 0.3f } }, { { Param::oscMix, 0.5f } }, 0.8740752f, 2.8f,
          "shares 0.7 and 0.5: (5 / 7)^0.4" },
        { Section::osc2Sec, { { Param::oscMix, 0.3f } }, { { Param::oscMix, 0.5f } }, 0.8151931f, 1.2f,
          "shares 0.3 and 0.5: 0.6^0.4" },
        { Section::osc1Sec, { { Param::oscMix, 0.3f } }, { { Param::oscMix, 1.0f } }, 0.0f, 2.8f,
          "osc 1 mixed out: no share left" },
        { Section::osc1Sec, { { Param::oscMix, 0.3f }, { Param::osc1Fine, 9 }, { Param::osc2Fine, -3 } },
          { { Param::oscMix, 1.0f } }, 1.0f, 2.8f, "mixed out to hear the detuned osc 2 alone: keeps its relevance" },
    };

    for (const auto& c : cases)
    {
        const auto t = with (plainPatch(), c.hidden);
        const auto sheet = graded (t, with (t, c.user), unlocking ({ Param::osc1Wave, Param::osc2Wave }));
        EXPECT_NEAR (sectionScore (sheet, c.section), c.score, 1e-6) << c.why;
        EXPECT_NEAR (sheet.levelWeights[1][(std::size_t) c.section], c.weight, 1e-6) << c.why;
    }
}
