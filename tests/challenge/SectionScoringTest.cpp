// Scoring a submitted patch section by section: which sections are scored,
// and the rules of the waves, the semitones, the cutoff, the voice mode and
// the sliders that drop out at neutral.

#include <cmath>
#include <gtest/gtest.h>
#include "GradingTestSupport.h"

using namespace tonequill;
using namespace tonequill::testing;

namespace
{
    /** Levels 0 and 1 only, as the section loop leaves them. */
    ScoreSheet sectionsScored (const Patch& t, const Patch& u, const std::array<int, kNumParameters>& unlock,
                               juce::StringArray primary = {})
    {
        auto sheet = prepared (t, u, unlock, std::move (primary));
        // Stops before the roll-up into categories. A test that reads a category score has to use
        // graded instead, as the noise test below does.
        sheet.scoreSections();
        return sheet;
    }
}

// Three outcomes are told apart in these tests: a number for a section that counts, NaN for an
// unlocked section that drops out, and kNotScored for one with nothing unlocked.
TEST (SectionScoring, OnlyTheUnlockedCutoffIsScored)
{
    const auto sheet = graded (plainPatch(), with (plainPatch(), { { Param::cutoff, 0.58f } }), unlocking ({ Param::cutoff }));

    for (int s = 0; s < kNumSections; ++s)
    {
        // kNotScored can be compared with EXPECT_EQ because it is an ordinary value; a NaN would
        // not equal even itself.
        if (s == Section::cutoffSec)
            EXPECT_TRUE (std::isfinite (sectionScore (sheet, s)));
        else
            EXPECT_EQ (sectionScore (sheet, s), kNotScored) << sheet.levelNames[1][(std::size_t) s];
    }

    // Every item of every level has a value after a grading.
    for (int level = 0; level < 4; ++level)
        EXPECT_EQ ((int) sheet.levelScores[(std::size_t) level].size(), sheet.levelCounts[(std::size_t) level]);
}

TEST (SectionScoring, SecondOscillatorSemitones)
{
    // osc2Sec = (osc2Wave's 4 of 4 + osc2Semi's pair) / (4 + 8).
    struct Case { float hidden, user; Edits extra; float score; const char* why; };
    // The wave matches in each row, so its 4 points are the floor: a semitone that earns nothing
    // still leaves 4 / 12. Half credit gives (4 + 4) / 12, and the FM row gives (4 + 6.4127) / 12
    // = 0.8677.
    const Case cases[] {
        { 12, 12, {}, 1.0f, "the same semitone" },
        { 12, 19, {}, 8.0f / 12.0f, "a fifth above an octave: half" },
        { 12, 24, {}, 4.0f / 12.0f, "two octaves apart: nothing" },
        { 7, 12, {}, 4.0f / 12.0f, "from a fifth: nothing" },
        { 12, 13, { { Param::fm, 500 } }, 0.8677249f, "with FM, by tolerance: 8 - (1 / 0.14) / 36 x 8" },
    };

    for (const auto& c : cases)
    {
        // The extra edits go into the hidden patch first and the user's patch is built from it, so
        // FM is on in both and the semitone is the only difference.
        const auto t = with (with (plainPatch(), c.extra), { { Param::osc2Semi, c.hidden } });
        // Both parameters are unlocked so that both weights, 4 and 8, stand in the divisor.
        const auto sheet = sectionsScored (t, with (t, { { Param::osc2Semi, c.user } }),
                                           unlocking ({ Param::osc2Wave, Param::osc2Semi }));
        EXPECT_NEAR (sectionScore (sheet, Section::osc2Sec), c.score, 1e-5) << c.why;
    }
}

TEST (SectionScoring, WaveClasses)
{
    struct Case { Edits hidden; Edits user; float score; const char* why; };
    // Each description names the user's wave first, then the hidden one. An empty hidden list
    // means the plain patch's saw, wave 1. Wave 2 is a pulse whose class depends on its width:
    // against a saw, 0.5 earns 0.25 and 0.3 earns 0.38.
    const Case cases[] {
        { {}, { { Param::osc1Wave, 2 }, { Param::osc1PW, 0.5f } }, 0.25f, "square against saw" },
        { { { Param::osc1Wave, 2 }, { Param::osc1PW, 0.5f } }, { { Param::osc1Wave, 1 } }, 0.25f, "saw against square" },
        { { { Param::osc1Wave, 4 } }, { { Param::osc1Wave, 5 } }, 0.38f, "sine against triangle" },
        { {}, { { Param::osc1Wave, 4 } }, 0.0f, "triangle against saw" },
        { {}, { { Param::osc1Wave, 2 }, { Param::osc1PW, 0.3f } }, 0.38f, "a pulse against saw" },
        { { { Param::osc1Wave, 2 }, { Param::osc1PW, 0.12f } }, { { Param::osc1PW, 0.5f } }, 0.25f,
          "square against a thin pulse" },
        { { { Param::osc1Wave, 2 }, { Param::lfoDest, 5 } }, { { Param::osc1Wave, 1 } }, 0.0f, "a saw for a swept pulse" },
        { { { Param::osc1Wave, 2 }, { Param::lfoDest, 5 } }, { { Param::osc1Wave, 4 } }, 1.0f,
          "anything but a saw for a swept pulse" },
        { { { Param::ring, 1 } }, { { Param::osc1Wave, 2 } }, 0.0f, "ring modulation: any other class is wrong" },
        { { { Param::ring, 1 } }, { { Param::osc2Wave, 2 } }, 0.0f, "ring modulation: the other wave must be right too" },
        { { { Param::osc1Wave, 5 }, { Param::osc2Wave, 5 }, { Param::fm, 500 } }, {}, NAN, "FM of sines: does not count" },
    };

    for (const auto& c : cases)
    {
        // The user's edits are laid over the hidden patch, so a row lists only what differs. The
        // thin pulse row inherits wave 2 and changes just the width; the FM row is an exact copy
        // and still does not count.
        const auto t = with (plainPatch(), c.hidden);
        // Only the first wave is unlocked, yet the pulse width, the LFO destination and the second
        // wave still steer its score.
        const auto sheet = sectionsScored (t, with (t, c.user), unlocking ({ Param::osc1Wave }));

        // NaN needs its own branch, since EXPECT_NEAR fails on it even when both sides are NaN.
        if (std::isnan (c.score))
            EXPECT_TRUE (std::isnan (sectionScore (sheet, Section::osc1Sec))) << c.why;
        else
            EXPECT_NEAR (sectionScore (sheet, Section::osc1Sec), c.score, 1e-6) << c.why;
    }
}

TEST (SectionScoring, DistortionQuartersTheWaveWeightsUntilTheNextGrading)
{
    const auto distorted = with (plainPatch(), { { Param::distAmt, 10 }, { Param::subVol, -8 } });
    const auto unlock = unlocking ({ Param::osc1Wave, Param::osc2Wave, Param::subWave });
    // One sheet serves all the gradings, because a weight carried over from one to the next is
    // what this test looks for. A second quartering would show as 0.25 instead of 1.
    ScoreSheet sheet;
    // grade takes just the two patches, so the unlocks must be on the sheet before the first call;
    // they stay for the later ones.
    sheet.unlockValues = unlock;

    // The changed level-0 weights stay as the rules left them until the next
    // grading reloads them, and are quartered afresh, not again.
    for (int grading = 0; grading < 2; ++grading)
    {
        sheet.grade (distorted, with (distorted, { { Param::osc1Wave, 4 } }));

        // The user misses only the first wave, but all three weights drop from 4 to 1: the rule
        // goes by the distortion, not by which waves are right.
        for (const auto p : { Param::osc1Wave, Param::osc2Wave, Param::subWave })
            EXPECT_EQ (sheet.levelWeights[0][(std::size_t) p], 1.0f) << parameterIds[(std::size_t) p] << " grading " << grading;
    }

    // Without distortion the reload is left as it is, so the weight is back at 4.
    sheet.grade (plainPatch(), plainPatch());
    EXPECT_EQ (sheet.levelWeights[0][Param::osc1Wave], 4.0f);
}

TEST (SectionScoring, CutoffByItsSteps)
{
    // C = scoreCutoff x 8; the pair is (C - y C, C) with y = min (8, steps / 0.45) x 0.125.
    struct Case { float type, hidden, user; float score, relevance; const char* why; };
    // The score is (C - y C) / C = 1 - y, so C cancels out of it and shows only in the relevance,
    // C / 8. For the first row y = (1 / 0.45) x 0.125 = 0.2778, which leaves 0.7222. The cap of 8
    // keeps y at 1 or less, reached at 3.6 steps of 0.45, so a score cannot go below 0.
    const Case cases[] {
        { 1, 0.5f, 0.58f, 0.7222222f, 0.4791667f, "one step off: y = 0.2778; C = 8 x 0.46 / 0.96" },
        { 1, 0.85f, 0.96f, 0.76f, 0.1145833f, "one step off the top: y = 0.24" },
        { 1, 0.96f, 0.96f, 1.0f, 0.12f, "fully open, as the hidden patch: 0.12 of the weight" },
        { 3, 0.5f, 0.58f, 0.7222222f, 0.3263486f, "high pass: C = 8 x (0.58 / 0.96)^(1 / 0.45)" },
        { 3, 0.25f, 0.38f, 0.7727273f, 0.1275214f, "high pass, both low: a step is 1 / 0.55" },
    };

    for (const auto& c : cases)
    {
        const auto t = with (plainPatch(), { { Param::filterType, c.type }, { Param::cutoff, c.hidden } });
        const auto sheet = sectionsScored (t, with (t, { { Param::cutoff, c.user } }), unlocking ({ Param::cutoff }));
        EXPECT_NEAR (sectionScore (sheet, Section::cutoffSec), c.score, 1e-5) << c.why;
        // Checked apart from the score, because a wrong C would leave the score unchanged.
        EXPECT_NEAR (sectionRelevance (sheet, Section::cutoffSec), c.relevance, 1e-5) << c.why;
    }
}

TEST (SectionScoring, NeutralSliderDropsOutUnlessPrimary)
{
    // The hidden patch has a little noise (step 1); the user has none (step 0, neutral).
    const auto t = with (plainPatch(), { { Param::noise, -15 } });
    const auto u = plainPatch();

    // A full grading, since the category below is filled only by the roll-up.
    const auto sheet = graded (t, u, unlocking ({ Param::noise }));
    EXPECT_TRUE (std::isnan (sectionScore (sheet, Section::noiseSec)));
    // Noise is the sole unlocked parameter, so once it drops out the category has nothing left to
    // average.
    EXPECT_EQ (categoryScore (sheet, Category::timbreSec), kNotScored);   // left out of the roll-up

    // Primary: X = 4 x max (1, 0) / 5 = 0.8, one step of the range 5 off: 0.8 - 0.16.
    const auto primary = sectionsScored (t, u, unlocking ({ Param::noise }), juce::StringArray ("noise"));
    // The pair is 0.64 of 0.8, which happens to give 0.8 again.
    EXPECT_NEAR (sectionScore (primary, Section::noiseSec), 0.8f, 1e-6);
    // The maximum over the full weight: 0.8 / 4.
    EXPECT_NEAR (sectionRelevance (primary, Section::noiseSec), 0.2f, 1e-6);
}

TEST (SectionScoring, VoiceMode)
{
    // The plain patch is poly, so another mode has to switch poly off as well as its own flag on.
    const Edits mono { { Param::mono, 1 }, { Param::poly, 0 } };
    const Edits legato { { Param::legato, 1 }, { Param::poly, 0 } };

    struct Case { Edits hidden; Edits user; bool monoPrimary; float score; const char* why; };
    // The plain patch has 6 voices, so a count of 4 is two short and a count of 1 is five short.
    // Two short gives 1.95 / 4 = 0.4875.
    const Case cases[] {
        { {}, {}, false, 1.0f, "poly with as many voices" },
        { {}, mono, false, 0.0f, "another mode" },
        { mono, mono, false, NAN, "mono as the hidden patch, not primary: does not count" },
        { mono, mono, true, 1.0f, "mono as the hidden patch, primary" },
        { legato, legato, false, 1.0f, "legato" },
        { { { Param::voiceCount, 4 } }, {}, false, 1.0f, "more voices than the hidden patch" },
        { {}, { { Param::voiceCount, 4 } }, false, 0.4875f, "two voices short: 4 - 2 - 0.05, of 4" },
        { {}, { { Param::voiceCount, 1 } }, false, 0.0f, "five voices short: nothing" },
    };

    for (const auto& c : cases)
    {
        const auto t = with (plainPatch(), c.hidden);
        // Here the user's patch starts from the plain one, not from the hidden one, so hidden
        // edits do not carry over. That is why the mono and legato rows name the mode twice, and
        // why the user keeps 6 voices against a hidden 4. Unlocking mono alone opens the whole
        // section, legato and voice count included.
        const auto sheet = sectionsScored (t, with (plainPatch(), c.user), unlocking ({ Param::mono }),
                                           c.monoPrimary ? juce::StringArray ("mono") : juce::StringArray());

        if (std::isnan (c.score))
            EXPECT_TRUE (std::isnan (sectionScore (sheet, Section::voiceSec))) << c.why;
        else
            EXPECT_NEAR (sectionScore (sheet, Section::voiceSec), c.score, 1e-6) << c.why;
    }
}
