/*
 * Checks, one rule at a time, the questions a score sheet answers before it adds anything up:
 * whether a parameter counts, whether an attempt matches it exactly, how strongly a setting is
 * heard, and which section or partner it is graded with. Most tests walk a table whose rows edit a
 * starting patch, build a sheet from a hidden and a user's patch, and compare one answer with the
 * expected value. The first sets the two patches on the sheet directly; most later ones go through
 * prepared(), which resets the sheet without grading it. Each sheet is built afresh, so no row
 * depends on the one before.
 */
#include <gtest/gtest.h>
#include "GradingTestSupport.h"

using namespace tonequill;

namespace
{
    // A plain patch in which every rule's condition is met: both oscillators
    // heard, pulse waves, envelopes and LFO routed, unison and effects on.
    Patch richPatch()
    {
        // What is not set below stays 0, and some rows rely on that: sync at 0 lets osc1Wave
        // count, and mono at 0 lets voiceCount count.
        Patch p {};
        // FM has to be 0 here. The osc2Semi row mutes oscillator 2 through oscMix alone and
        // expects it to stop counting, which holds only while it does not feed the FM either.
        p[Param::oscMix] = 0.5f;     p[Param::fm] = 0.0f;
        p[Param::osc1Wave] = 2.0f;   p[Param::osc2Wave] = 2.0f;
        p[Param::subVol] = -10.0f;
        // Both values sit on the counting side of a limit tested below: a sustain of 0.5 leaves
        // the decay audible, where 0.95 hides it, and an amp release of 100 exposes the filter
        // release, where 15 hides it.
        p[Param::fEnvAmt] = 0.5f;    p[Param::sFilEnv] = 0.5f;  p[Param::rAmpEnv] = 100.0f;
        p[Param::sAmpEnv] = 0.5f;
        p[Param::mEnvAmt] = 0.5f;    p[Param::mEnvDest] = 2.0f;
        p[Param::lfoAmt] = 0.5f;     p[Param::lfoDest] = 9.0f;  p[Param::lfoTrig] = 1.0f;  p[Param::poly] = 1.0f;
        p[Param::mwDest] = 2.0f;     p[Param::velDest] = 2.0f;  p[Param::unisonOn] = 1.0f;
        p[Param::phaserMix] = 0.5f;  p[Param::chorusMix] = 0.5f; p[Param::delayMix] = 0.5f; p[Param::reverbMix] = 0.5f;
        return p;
    }
}

// Each row changes one value in the hidden patch and asks whether another parameter still counts
// there. The limits are tested from both sides where they are sharp: the sub is off at -82 and
// heard at -81, and the filter release is hidden by an amp release of 15 and shown by 16.
TEST (ScoreSheet, RelevanceRules)
{
    // parameter is the one asked about, changed the one that gets value; relevant is the answer
    // expected after the change.
    struct Case { int parameter; int changed; float value; bool relevant; const char* why; };
    const Case cases[] = {
        { Param::osc1Wave, Param::sync, 1.0f, false, "synced oscillator 1 is shaped by oscillator 2" },
        { Param::osc1Wave, Param::oscMix, 1.0f, false, "only oscillator 2 heard" },
        { Param::osc2Semi, Param::oscMix, 0.0f, false, "oscillator 2 silent and no FM" },
        { Param::subWave, Param::subVol, -82.0f, false, "sub off" },
        { Param::subWave, Param::subVol, -81.0f, true, "-81 dB is still heard" },
        { Param::osc1Fine, Param::oscMix, 0.995f, false, "oscillator 1 mixed out" },
        { Param::osc2Fine, Param::oscMix, 0.005f, false, "oscillator 2 mixed out" },
        { Param::osc1PW, Param::osc1Wave, 1.0f, false, "saw has no pulse width" },
        { Param::osc2PW, Param::osc2Wave, 4.0f, false, "triangle has no pulse width" },
        { Param::aFilEnv, Param::fEnvAmt, 0.0f, false, "filter envelope not routed" },
        { Param::dFilEnv, Param::sFilEnv, 0.95f, false, "decay to a high sustain is inaudible" },
        { Param::rFilEnv, Param::rAmpEnv, 15.0f, false, "short amp release hides it" },
        { Param::rFilEnv, Param::rAmpEnv, 16.0f, true, "a longer amp release shows it" },
        { Param::dAmpEnv, Param::sAmpEnv, 0.95f, false, "decay to near full sustain" },
        { Param::mEnvAmt, Param::mEnvDest, 1.0f, false, "mod envelope off" },
        { Param::lfoPoly, Param::lfoTrig, 0.0f, false, "free-running LFOs sound alike" },
        { Param::lfoRate, Param::lfoDest, 1.0f, false, "LFO off" },
        { Param::mwAmt, Param::mwDest, 1.0f, false, "wheel off" },
        { Param::velAmt, Param::velDest, 1.0f, false, "velocity off" },
        { Param::unisonSpread, Param::unisonOn, 0.0f, false, "unison off" },
        { Param::voiceCount, Param::mono, 1.0f, false, "mono uses one voice" },
        { Param::phaserFeed, Param::phaserMix, 0.0f, false, "phaser off" },
        { Param::chorusRate, Param::chorusMix, 0.005f, false, "chorus off" },
        { Param::delayFeed, Param::delayMix, 0.0f, false, "delay off" },
        { Param::reverbSize, Param::reverbMix, 0.0f, false, "reverb off" },
        { Param::cutoff, Param::oscMix, 1.0f, true, "no rule: always counts" },
    };

    for (const auto& c : cases)
    {
        ScoreSheet sheet;
        // The sheet is filled by hand, without reset(), so the rule has to work from the two
        // patches alone.
        sheet.targetValues = sheet.userValues = richPatch();
        // Guards the rows that expect false: without it, such a row would also pass if the
        // parameter had never counted in the starting patch.
        EXPECT_TRUE (sheet.isParameterRelevant (c.parameter, 1)) << c.why << " (before the change)";

        // From here the two patches differ in this one value, so the next two checks can tell
        // which patch the rule reads.
        sheet.targetValues[(size_t) c.changed] = c.value;
        EXPECT_EQ (sheet.isParameterRelevant (c.parameter, 1), c.relevant) << c.why;
        // The second argument picks the patch: 1 the hidden one, 0 the user's. This fails if the
        // rule mixes them up or looks at both.
        EXPECT_TRUE (sheet.isParameterRelevant (c.parameter, 0)) << c.why << " (the user's patch is untouched)";
    }
}

// An exception to the aFilEnv row above, where a filter envelope amount of 0 makes the attack stop
// counting. Routing velocity to that envelope is enough to bring it back: richPatch leaves velAmt
// at 0.
TEST (ScoreSheet, VelocityToFilterEnvelopeMakesItCountWithoutAmount)
{
    auto p = richPatch();
    p[Param::fEnvAmt] = 0.0f;
    p[Param::velDest] = 4.0f;
    EXPECT_TRUE (isParameterRelevantIn (p, Param::aFilEnv));
    EXPECT_TRUE (isParameterRelevantIn (p, Param::sFilEnv));
}

namespace
{
    using namespace tonequill::testing;
}

// Exact means heard as the same, not stored as the same. Fine tunes are compared by their
// difference, 5 - (-3) = 8 and 10 - 2 = 8. Amounts that open the filter are compared by where the
// cutoff ends up: from 0.5, both 0.5 and 0.8 open it fully, while 0.44 stops at 0.94. The voice
// count is one-sided, so swapping the patches in those rows would change the answer.
TEST (ScoreSheet, ExactMatches)
{
    struct Case { int parameter; Edits hidden; Edits user; bool exact; const char* why; };
    const Case cases[] {
        { Param::osc1Fine, { { Param::osc1Fine, 5 }, { Param::osc2Fine, -3 } },
                           { { Param::osc1Fine, 10 }, { Param::osc2Fine, 2 } }, true, "the same detune, 8 cents" },
        { Param::osc2Fine, { { Param::osc1Fine, 5 }, { Param::osc2Fine, -3 } },
                           { { Param::osc1Fine, 5 }, { Param::osc2Fine, -4 } }, false, "9 cents against 8" },
        { Param::poly, {}, { { Param::poly, 0 } }, true, "no mode button lit is poly" },
        { Param::legato, {}, { { Param::legato, 1 }, { Param::poly, 0 } }, false, "legato against poly" },
        { Param::fEnvAmt, { { Param::fEnvAmt, 0.5f } }, { { Param::fEnvAmt, 0.8f } }, true, "both open fully" },
        { Param::fEnvAmt, { { Param::fEnvAmt, 0.5f } }, { { Param::fEnvAmt, 0.44f } }, false, "0.94 is not open" },
        { Param::velAmt, { { Param::velDest, 4 }, { Param::velAmt, 0.6f } }, { { Param::velAmt, 0.9f } }, true,
          "velocity to the filter envelope opens fully in both" },
        { Param::velAmt, { { Param::velDest, 2 }, { Param::velAmt, 0.6f } }, { { Param::velAmt, 0.9f } }, false,
          "velocity to the volume: values must be equal" },
        { Param::mwAmt, { { Param::mwDest, 2 }, { Param::mwAmt, 0.5f } }, { { Param::mwAmt, 1.0f } }, true,
          "the wheel opens the cutoff fully in both" },
        { Param::voiceCount, { { Param::voiceCount, 4 } }, { { Param::voiceCount, 5 } }, true, "more voices are fine" },
        { Param::voiceCount, { { Param::voiceCount, 4 } }, { { Param::voiceCount, 3 } }, false, "fewer are not" },
        { Param::cutoff, {}, { { Param::cutoff, 0.5009f } }, true, "equal: closer than 0.001" },
        { Param::cutoff, {}, { { Param::cutoff, 0.502f } }, false, "0.002 apart" },
    };

    for (const auto& c : cases)
    {
        // The user's edits go on top of the hidden ones, so a row names only what the user does
        // differently. In the velAmt rows, for example, both patches share the hidden velDest.
        const auto sheet = prepared (with (plainPatch(), c.hidden), with (with (plainPatch(), c.hidden), c.user));
        EXPECT_EQ (sheet.isParameterExact (c.parameter), c.exact) << c.why;
    }
}

// A single patch is asked which section gives it its width; -1 means none does. The sign of the
// fine tunes matters: 9 against -9 counts, but -5 against 0 does not. Muting either oscillator
// removes their detune however wide it is, and unison can then take over. The last row has three
// candidates at once and pins the order.
TEST (ScoreSheet, DetuneSection)
{
    struct Case { Edits patch; int section; const char* why; };
    const Case cases[] {
        { { { Param::osc1Fine, 9 }, { Param::osc2Fine, -9 } }, Section::fineSec, "both oscillators, detuned" },
        { { { Param::osc1Fine, 30 }, { Param::osc2Fine, -30 }, { Param::oscMix, 1 } }, -1, "osc 1 mixed out" },
        { { { Param::osc1Fine, 30 }, { Param::osc2Fine, -30 }, { Param::oscMix, 0 }, { Param::unisonOn, 1 } },
          Section::uniSec, "osc 2 mixed out, unison on" },
        { { { Param::osc1Fine, -5 } }, -1, "osc 1 tuned below osc 2 does not count" },
        { { { Param::chorusMix, 0.3f } }, Section::chorusSec, "chorus" },
        { { { Param::chorusMix, 0.01f } }, -1, "0.01 is no chorus" },
        { { { Param::osc1Fine, 9 }, { Param::unisonOn, 1 }, { Param::chorusMix, 0.5f } }, Section::fineSec,
          "the fine tunes come first" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getDetuneSection (with (plainPatch(), c.patch)), c.section) << c.why;
}

// The prominent patch is the one further from the setting's neutral value, and the amount is
// measured on it. Attack is neutral at 0 and follows (ms / 10000)^0.3, so 1000 gives 0.1^0.3 =
// 0.501. Decay is neutral at 10000 and takes twice the rest: 5000 gives 2 x (1 - 0.5^0.3) =
// 0.3755, and 375 gives 1.25, capped to 1.
TEST (ScoreSheet, ProminentPatchAndParameterAmount)
{
    struct Case { int parameter; int section; float hidden; float user; bool hiddenIsProminent; float amount; };
    const Case cases[] {
        { Param::aAmpEnv, Section::aEnvSec, 100, 100, false, 0.2511886f }, // a tie gives u
        { Param::aAmpEnv, Section::aEnvSec, 1000, 100, true, 0.5011872f },
        { Param::aAmpEnv, Section::aEnvSec, 0, 2, false, 0.05f },         // a 2 ms attack
        { Param::aAmpEnv, Section::aEnvSec, 0, 10000, false, 1.0f },
        { Param::dFilEnv, Section::fEnvSec, 10000, 375, false, 1.0f },    // neutral at the maximum; twice the share, capped
        { Param::dFilEnv, Section::fEnvSec, 10000, 5000, false, 0.3755f },
    };

    for (const auto& c : cases)
    {
        const auto sheet = prepared (with (plainPatch(), { { c.parameter, c.hidden } }),
                                     with (plainPatch(), { { c.parameter, c.user } }));
        const auto& prominent = sheet.getProminentPatch (c.parameter, c.section);
        // Compares addresses, not contents: in the tie both patches hold equal values, and only
        // the address shows which one was returned. This needs getProminentPatch to hand out a
        // reference into the sheet.
        EXPECT_EQ (&prominent == &sheet.targetValues, c.hiddenIsProminent) << c.hidden << " against " << c.user;
        EXPECT_NEAR (sheet.getParameterAmount (c.parameter, c.section), c.amount, 1e-4) << c.hidden << " against " << c.user;
    }
}

// Weight says how much an envelope section counts given what is unlocked, with -1 for no weight at
// all; audibility looks at the patch's sustain and decay and needs nothing unlocked.
TEST (ScoreSheet, EnvelopeWeightAndAudibility)
{
    const auto unlockOnly = [] (std::initializer_list<int> parameters) { return unlocking (parameters); };
    const auto halfSustain = with (plainPatch(), { { Param::sFilEnv, 0.5f }, { Param::dFilEnv, 0 } });

    struct Case { int section; Patch patch; std::array<int, kNumParameters> unlock; float expected; const char* why; };
    // The release is halved when it is the strongest term: 8000 x 0.5 / 10000 + 0.5 = 0.9, then
    // 0.45. In the halfSustain row the release is 0 and its term reaches 1, but the sustain's term
    // is also 1, so the tie goes to the sustain and nothing is halved.
    const Case cases[] {
        { Section::fEnvSec, plainPatch(), {}, -1.0f, "nothing unlocked: nothing counts" },
        { Section::mEnvSec, plainPatch(), {}, 1.0f, "the mod envelope's sustain always counts" },
        { Section::cutoffSec, plainPatch(), unlockingAll(), -1.0f, "not an envelope section" },
        { Section::fEnvSec, with (plainPatch(), { { Param::rFilEnv, 2000 } }), unlockOnly ({ Param::rFilEnv }), 0.45f,
          "release alone: |2000 - 10000| x 0.5 / 10000 + 0.5, halved" },
        { Section::fEnvSec, halfSustain, unlockOnly ({ Param::sFilEnv, Param::rFilEnv }), 1.0f,
          "a sustain below 0.9 counts fully; the release (1) is not above it" },
        { Section::aEnvSec, with (plainPatch(), { { Param::aAmpEnv, 1000 } }), unlockOnly ({ Param::aAmpEnv }), 0.5011872f,
          "the attack's amount" },
        { Section::aEnvSec, plainPatch(), unlockOnly ({ Param::aAmpEnv }), -1.0f, "an attack of 2 or less is no term" },
    };

    for (const auto& c : cases)
    {
        // The same patch on both sides, so the weight cannot come from a difference between hidden
        // and user.
        const auto sheet = prepared (c.patch, c.patch, c.unlock);
        EXPECT_NEAR (sheet.getEnvelopeSectionWeight (c.section), c.expected, 1e-5) << c.why;
    }

    struct Audible { int section; Edits patch; float expected; };
    // With a sustain of 0.5, a decay of 0 leaves half and one of 10000 gives the full 1. The mod
    // envelope row gives the same half at decay 0.
    const Audible audible[] {
        { Section::fEnvSec, {}, 1.0f },                                          // full sustain hides the decay
        { Section::fEnvSec, { { Param::sFilEnv, 0.5f }, { Param::dFilEnv, 0 } }, 0.5f },
        { Section::fEnvSec, { { Param::sFilEnv, 0.5f }, { Param::dFilEnv, 10000 } }, 1.0f },
        { Section::mEnvSec, { { Param::dModEnv, 0 } }, 0.5f },
        { Section::cutoffSec, {}, 0.0f },
    };

    for (const auto& a : audible)
    {
        const auto patch = with (plainPatch(), a.patch);
        EXPECT_FLOAT_EQ (prepared (patch, patch).getEnvelopeAudibility (a.section), a.expected) << a.section;
    }
}

// Turns a setting into how strongly it is heard, on a scale that differs by section. Most rows end
// at 1 or below, but the sub row with the triangle expects 1.5, so callers cannot take 1 as the
// ceiling.
TEST (ScoreSheet, EffectAmounts)
{
    struct Case { int section; int parameter; Edits hidden; Edits user; bool askUser; float expected; const char* why; };
    // Some rows traced: FM 850 is half its maximum, and the mod envelope adds half of what is
    // left, 0.5 + 0.5 x 0.5 = 0.75. The wheel lifts the LFO amount to 0.5 + 0.75, capped at 1. In
    // the mwSec row 0.46 is the way from cutoff 0.5 to 0.96, not the user's 0.8.
    const Case cases[] {
        { Section::osc1Sec, Param::oscMix, { { Param::oscMix, 0.3f } }, {}, false, 0.7f, "osc 1's share of the mix" },
        { Section::osc2Sec, Param::oscMix, { { Param::oscMix, 0.3f } }, {}, false, 0.3f, "osc 2's share" },
        { Section::fmSec, Param::fm, { { Param::fm, 850 } }, {}, false, 0.5f, "FM over its maximum" },
        { Section::fmSec, Param::fm, { { Param::fm, 850 }, { Param::mEnvDest, 5 }, { Param::mEnvAmt, 1 }, { Param::dModEnv, 0 } },
          {}, false, 0.75f, "the mod envelope on FM takes half the way to its peak" },
        { Section::subSec, Param::subVol, { { Param::subVol, -8 } }, {}, false, 1.0f, "step 1, pulse" },
        { Section::subSec, Param::subVol, { { Param::subVol, 6 }, { Param::subWave, 4 } }, {}, false, 1.5f, "step 3, triangle" },
        { Section::subSec, Param::subVol, {}, {}, false, 0.0f, "sub off" },
        { Section::fEnvSec, Param::fEnvAmt, { { Param::cutoff, 0.24f }, { Param::fEnvAmt, 0.24f } }, {}, false, 0.5f,
          "the square root of the opening" },
        { Section::mEnvSec, Param::mEnvAmt, { { Param::mEnvAmt, 0.4f } }, {}, false, 0.0f, "routed nowhere" },
        { Section::lfoSec, Param::lfoAmt, { { Param::lfoDest, 8 }, { Param::lfoAmt, 0.5f } }, {}, false, 0.18946457f,
          "a volume sweep is heard as 0.5^2.4" },
        { Section::lfoSec, Param::lfoAmt, { { Param::lfoDest, 9 }, { Param::lfoAmt, 0.5f }, { Param::mwDest, 4 }, { Param::mwAmt, 0.75f } },
          {}, false, 1.0f, "the wheel adds to the LFO amount, capped" },
        { Section::mwSec, Param::mwAmt, { { Param::mwDest, 2 }, { Param::mwAmt, 0.5f } }, { { Param::mwAmt, 0.8f } }, true, 0.46f,
          "the user's extra amount past an open filter is not heard" },
        { Section::velSec, Param::velAmt, { { Param::velDest, 2 }, { Param::velAmt, 0.5f } }, {}, false, 0.25f, "velocity to volume: half" },
        { Section::delaySec, Param::delayMix, { { Param::delayMix, 0.5f } }, {}, false, 1.0f, "step 3 of 3" },
    };

    for (const auto& c : cases)
    {
        const auto t = with (plainPatch(), c.hidden);
        const auto sheet = prepared (t, with (t, c.user));
        // A reference to the sheet's own copy, taken after the reset, so the amount is asked of a
        // patch the sheet holds.
        const auto& patch = c.askUser ? sheet.userValues : sheet.targetValues;
        EXPECT_NEAR (sheet.getEffectAmount (c.section, c.parameter, patch), c.expected, 1e-5) << c.why;
    }
}

// A modulated parameter is graded together with the amount that moves it; -1 means it has no
// partner. For the cutoff the filter envelope comes before the LFO, but needs an amount above
// 0.01, unless velocity is routed to it. Destination numbers belong to their source: osc2Semi
// answers to 3 on the mod envelope and to 4 on the LFO.
TEST (ScoreSheet, ModulationPartnersComeFromTheHiddenPatch)
{
    struct Case { int parameter; Edits hidden; Edits user; int partner; };
    const Case cases[] {
        { Param::osc2Semi, { { Param::mEnvDest, 3 } }, {}, Param::mEnvAmt },
        { Param::osc2Semi, { { Param::lfoDest, 4 } }, {}, Param::lfoAmt },
        { Param::osc2Semi, {}, { { Param::mEnvDest, 3 }, { Param::lfoDest, 4 } }, -1 },
        { Param::fm, { { Param::mEnvDest, 5 } }, {}, Param::mEnvAmt },
        { Param::fm, { { Param::lfoDest, 4 } }, {}, -1 },
        { Param::cutoff, { { Param::fEnvAmt, 0.02f }, { Param::lfoDest, 9 } }, {}, Param::fEnvAmt },
        { Param::cutoff, { { Param::fEnvAmt, 0.01f }, { Param::velDest, 4 } }, {}, Param::fEnvAmt },
        { Param::cutoff, { { Param::fEnvAmt, 0.01f }, { Param::lfoDest, 9 } }, {}, Param::lfoAmt },
        { Param::cutoff, {}, { { Param::fEnvAmt, 0.5f }, { Param::lfoDest, 9 } }, -1 },
        { Param::mainVol, { { Param::lfoDest, 8 } }, {}, Param::lfoAmt },
        { Param::res, { { Param::lfoDest, 9 } }, {}, -1 },
    };

    // Unlike in the tests above, both patches start from the plain one, so a user's routing can
    // stand without a hidden one. Those rows expect -1.
    for (const auto& c : cases)
        EXPECT_EQ (prepared (with (plainPatch(), c.hidden), with (plainPatch(), c.user)).getModulationPartner (c.parameter), c.partner)
            << parameterIds[(std::size_t) c.parameter];
}

// The category falls back on the user's destination when the hidden LFO is off, but the weight
// does not: hidden 1 with user 9 lands in shapingSec at weight 4, while hidden 9 gives 8. With
// both off there is no category, yet the weight is still set to 4.
TEST (ScoreSheet, LfoCategoryAndWeight)
{
    struct Case { float hiddenDest; float userDest; int category; float weight; };
    const Case cases[] {
        { 2, 1, Category::pitchSec, 4 }, { 4, 1, Category::timbreSec, 4 }, { 5, 1, Category::timbreSec, 4 },
        { 8, 1, Category::volumeSec, 4 }, { 9, 1, Category::shapingSec, 8 }, { 10, 1, Category::spaceSec, 4 },
        { 1, 9, Category::shapingSec, 4 },     // the user's destination when the hidden LFO is off; the weight is the hidden one's
        { 1, 1, -1, 4 },
    };

    for (const auto& c : cases)
    {
        // Not const, because setLfoSectionWeight writes the weight into the sheet instead of
        // returning it.
        auto sheet = prepared (with (plainPatch(), { { Param::lfoDest, c.hiddenDest } }),
                               with (plainPatch(), { { Param::lfoDest, c.userDest } }));
        EXPECT_EQ (sheet.getLfoDestCategory(), c.category) << c.hiddenDest << " / " << c.userDest;
        sheet.setLfoSectionWeight();
        EXPECT_EQ (sheet.levelWeights[1][Section::lfoSec], c.weight) << c.hiddenDest;
    }
}
