// The per-parameter scoring rules: partial credit by tolerance, effective
// weights, the cutoff factor, the fine detune and the modulated parameters.

#include <gtest/gtest.h>
#include "GradingTestSupport.h"

using namespace tonequill;
using namespace tonequill::testing;

TEST (ScoringRules, ScoreByTolerance)
{
    struct Case { int section; int parameter; float a, b; bool primary; ScorePair expected; const char* why; };
    const Case cases[] {
        { Section::cutoffSec, Param::res, 0.2f, 0.3f, false, { 3.5793901f, 4 }, "0.1 of the span 0.951 off" },
        { Section::cutoffSec, Param::res, 0.2f, 0.0f, false, { 0, 0 }, "left at neutral: drops out" },
        { Section::cutoffSec, Param::res, 0.2f, 0.0f, true, { 3.1587802f, 4 }, "a primary parameter at neutral is graded" },
        { Section::osc2Sec, Param::osc2Semi, 0.0f, 36.0f, false, { 0, 4 }, "far beyond the range: capped at nothing" },
        { Section::uniSec, Param::unisonDetune, 0.2505f, 0.001f, false, { 1.5f, 4 }, "not a drop-out parameter: graded at neutral" },
    };

    for (const auto& c : cases)
    {
        const auto sheet = prepared (plainPatch(), plainPatch(), {},
                                     c.primary ? juce::StringArray (parameterIds[(std::size_t) c.parameter]) : juce::StringArray());
        // Only the incoming maximum is used.
        const auto pair = sheet.scoreByTolerance (c.section, c.parameter, { 99.0f, 4.0f }, c.a, c.b);
        EXPECT_NEAR (pair.score, c.expected.score, 1e-5) << c.why;
        EXPECT_NEAR (pair.maximum, c.expected.maximum, 1e-6) << c.why;
    }
}

TEST (ScoringRules, EffectiveWeights)
{
    struct Case { int parameter; Edits hidden; Edits user; float a, b; float expected; const char* why; };
    const Case cases[] {
        { Param::aAmpEnv, { { Param::aAmpEnv, 1000 } }, { { Param::aAmpEnv, 100 } }, 0, 0, 2.0047489f,
          "an envelope time weighs by its distance from neutral" },
        { Param::dFilEnv, { { Param::sFilEnv, 0 } }, { { Param::sFilEnv, 1 }, { Param::dFilEnv, 10 } }, 0, 0, 0.0f,
          "a decay into a sustain the hidden patch lacks counts nothing" },
        { Param::rFilEnv, { { Param::rFilEnv, 5000 } }, {}, 0, 0, 0.0f, "a filter release cut short by the amp's" },
        { Param::lfoRate, {}, {}, 0, 3, 4.0f, "rates weigh in full" },
        { Param::res, {}, {}, 0.2f, 0.6f, 2.5236593f, "the larger distance from neutral over the range" },
        { Param::delaySpread, {}, {}, 50, 0, 3.003003f, "spreads: also in tolerance units" },
        { Param::unisonSpread, {}, {}, 1, 0, 4.0f, "capped at the full weight" },
        { Param::delayFeed, {}, {}, 0.5f, 0.5f, 2.5f, "feedbacks never weigh less than 1" },
    };

    for (const auto& c : cases)
    {
        const auto t = with (plainPatch(), c.hidden);
        const auto sheet = prepared (t, with (t, c.user));
        EXPECT_NEAR (sheet.scoreParameter (Section::cutoffSec, c.parameter, c.a, c.b), c.expected, 1e-5) << c.why;
    }
}

TEST (ScoringRules, CutoffFactor)
{
    struct Case { float hiddenType, userType; float a, b; float expected; const char* why; };
    const Case cases[] {
        { 1, 1, 0.48f, 0.24f, 0.75f, "low pass, same type: the larger distance below open" },
        { 1, 3, 0.48f, 0.24f, 0.5f, "different types: the hidden patch's alone" },
        { 3, 3, 0.48f, 0.24f, 0.214311f, "high pass: (distance above closed)^(1 / 0.45)" },
        { 3, 3, 0.24f, 0.48f, 0.214311f, "the larger of both" },
        { 3, 1, 0.24f, 0.48f, 0.0459292f, "the hidden patch's alone" },
        { 4, 4, 0.48f, 0.48f, 0.3571555f, "band pass: the mean of both" },
    };

    for (const auto& c : cases)
    {
        const auto sheet = prepared (with (plainPatch(), { { Param::filterType, c.hiddenType } }),
                                     with (plainPatch(), { { Param::filterType, c.userType } }));
        EXPECT_NEAR (sheet.scoreCutoff (c.a, c.b), c.expected, 1e-5) << c.why;
    }
}

TEST (ScoringRules, FineDetune)
{
    // With the hidden patch 30 cents apart: f = min (1, 30 / 60 / 0.75) = 2/3, W = (4 - 1) x f + 1 = 3.
    struct Case { float hidden1, hidden2, user1, user2; ScorePair expected; const char* why; };
    const Case cases[] {
        { 0, 0, 0, 0, { 0, 0 }, "neither patch detuned: does not count" },
        { 0, 0, 0.5f, -0.4f, { 0, 0 }, "less than a cent in both" },
        { 15, -15, 0, 0, { 0, 3 }, "a detuned hidden patch against none" },
        { 15, -15, 15, -15, { 3, 3 }, "the same detune" },
        { 15, -15, 9, -9, { 2.2f, 3 }, "12 cents short: 3 - (12 / 0.75) / 60 x 3" },
        { 0, 0, 15, -15, { 1, 3 }, "detune where there is none: 40 units off, of 60" },
    };

    for (const auto& c : cases)
    {
        const auto sheet = prepared (with (plainPatch(), { { Param::osc1Fine, c.hidden1 }, { Param::osc2Fine, c.hidden2 } }),
                                     with (plainPatch(), { { Param::osc1Fine, c.user1 }, { Param::osc2Fine, c.user2 } }));
        const auto pair = sheet.scoreFineDetune (Section::fineSec, Param::osc1Fine);
        EXPECT_NEAR (pair.score, c.expected.score, 1e-5) << c.why;
        EXPECT_NEAR (pair.maximum, c.expected.maximum, 1e-5) << c.why;
    }
}

TEST (ScoringRules, ModulatedParameterChangesWeightsAndCompounds)
{
    // The filter envelope sweeps the cutoff from 0.4 to 0.7. Only its release
    // may be edited, so its section weight is half of
    // |0 - 10000| x 0.5 / 10000 + 0.5 = 1, that is 0.5; with sustain 0.5 and
    // decay 0 its audibility is 0 / 10000 x 0.5 + 0.5 = 0.5. The cutoff
    // factor of the sweep's low end is (0.96 - 0.4) / 0.96 = 0.583333.
    const auto t = with (plainPatch(), { { Param::cutoff, 0.4f }, { Param::fEnvAmt, 0.3f }, { Param::sFilEnv, 0.5f },
                                         { Param::dFilEnv, 0 }, { Param::rFilEnv, 0 } });
    auto sheet = prepared (t, t, unlocking ({ Param::rFilEnv }));
    const auto& w0 = sheet.levelWeights[0];

    // First call: W0[fEnvAmt] = 8 x 0.5 = 4, W0[cutoff] = 8 x 0.5 = 4; each component c x 4.
    auto pair = sheet.scoreModulatedParameter (Section::cutoffSec, Param::cutoff);
    EXPECT_FLOAT_EQ (w0[Param::cutoff], 4.0f);
    EXPECT_FLOAT_EQ (w0[Param::fEnvAmt], 4.0f);
    EXPECT_NEAR (pair.score, 4.666667f, 1e-5);
    EXPECT_NEAR (pair.maximum, 4.666667f, 1e-5);

    // Again within the same grading: the factors apply to the changed weights.
    pair = sheet.scoreModulatedParameter (Section::cutoffSec, Param::cutoff);
    EXPECT_FLOAT_EQ (w0[Param::cutoff], 2.0f);
    EXPECT_FLOAT_EQ (w0[Param::fEnvAmt], 2.0f);
    EXPECT_NEAR (pair.maximum, 2.333333f, 1e-5);

    // The next reset reloads them.
    sheet.reset (t, t);
    EXPECT_EQ (w0[Param::cutoff], 8.0f);
    EXPECT_EQ (w0[Param::fEnvAmt], 8.0f);
}

TEST (ScoringRules, ModulatedParameterWithNoEnvelopeTermWeighsTheSweepOnly)
{
    // Nothing of the filter envelope may be edited, so its section weight is
    // "nothing counts" (-1). The cutoff's own weight becomes 0 instead of -8;
    // the sweep keeps 8 x 0.5 (its audibility).
    const auto t = with (plainPatch(), { { Param::cutoff, 0.4f }, { Param::fEnvAmt, 0.3f }, { Param::sFilEnv, 0.5f },
                                         { Param::dFilEnv, 0 } });
    auto sheet = prepared (t, with (t, { { Param::cutoff, 0.5f } }), unlocking ({ Param::cutoff }));
    ASSERT_EQ (sheet.getEnvelopeSectionWeight (Section::fEnvSec), -1.0f);

    const auto pair = sheet.scoreModulatedParameter (Section::cutoffSec, Param::cutoff);
    EXPECT_EQ (sheet.levelWeights[0][Param::cutoff], 0.0f);
    EXPECT_FLOAT_EQ (sheet.levelWeights[0][Param::fEnvAmt], 4.0f);
    EXPECT_NEAR (pair.maximum, 0.583333f * 4.0f, 1e-5);
    EXPECT_GE (pair.score, 0.0f);
    EXPECT_LE (pair.score, pair.maximum);
}

TEST (ScoringRules, LfoOnAnotherDestinationScoresNothing)
{
    // The LFO sweeps the cutoff in the hidden patch, the volume in the user's:
    // both components (each 0.5 x 8) earn nothing.
    const auto t = with (plainPatch(), { { Param::lfoDest, 9 }, { Param::lfoAmt, 0.5f } });
    auto sheet = prepared (t, with (t, { { Param::lfoDest, 8 } }));

    const auto pair = sheet.scoreModulatedParameter (Section::cutoffSec, Param::cutoff);
    EXPECT_EQ (pair.score, 0.0f);
    EXPECT_FLOAT_EQ (pair.maximum, 8.0f);
    EXPECT_EQ (sheet.levelWeights[0][Param::lfoAmt], 8.0f);

    // The same sweep in both earns it all.
    auto same = prepared (t, t);
    const auto full = same.scoreModulatedParameter (Section::cutoffSec, Param::cutoff);
    EXPECT_FLOAT_EQ (full.score, 8.0f);
    EXPECT_FLOAT_EQ (full.maximum, 8.0f);
}
