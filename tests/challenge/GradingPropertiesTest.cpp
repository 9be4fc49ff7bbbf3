// Properties of the whole grading over many patches: a patch graded against
// itself earns 3 stars, the same pair grades the same twice, and scores and
// relevances stay in their ranges.

#include <cmath>
#include <gtest/gtest.h>
#include "GradingTestSupport.h"
#include "challenge/GradingOutcome.h"
#include "synthpanel/PresetDocument.h"

using namespace tonequill;
using namespace tonequill::testing;

namespace
{
    constexpr unsigned kSeed = 20240611;

    /** Unlock sets as challenges use them: everything, a share of the panel, or one family of controls. */
    std::vector<std::array<int, kNumParameters>> unlockSets (RandomPatches& random)
    {
        return {
            unlockingAll(),
            random.unlockSet (0.6),
            random.unlockSet (0.2),
            unlocking ({ Param::cutoff }),
            unlocking ({ Param::osc1Wave, Param::osc2Wave, Param::osc2Semi, Param::oscMix, Param::subWave, Param::subVol }),
            unlocking ({ Param::aAmpEnv, Param::dAmpEnv, Param::sAmpEnv, Param::rAmpEnv, Param::fEnvAmt, Param::aFilEnv,
                         Param::dFilEnv, Param::sFilEnv, Param::rFilEnv, Param::cutoff }),
            unlocking ({ Param::lfoDest, Param::lfoWave, Param::lfoAmt, Param::lfoRate, Param::mwDest, Param::mwAmt,
                         Param::velDest, Param::velAmt, Param::mEnvDest, Param::mEnvAmt }),
        };
    }

    /** Whether some section with a number counts in the roll-up: its weight
        and relevance, as the roll-up's rules leave them, are not 0. */
    bool anySectionCarriesWeight (const ScoreSheet& sheet)
    {
        for (int s = 0; s < kNumSections; ++s)
        {
            const auto score = sectionScore (sheet, s);

            if (score != kNotScored && ! std::isnan (score)
                && sheet.levelWeights[1][(std::size_t) s] * sectionRelevance (sheet, s) != 0.0f)
                return true;
        }

        return false;
    }

    /** The factory presets the build wrote into the content tree, as patches. */
    std::vector<Patch> factoryPatches()
    {
        std::vector<Patch> patches;

        for (const auto& file : juce::File (TONEQUILL_CONTENT_DIR "/Vireon/Presets")
                                    .findChildFiles (juce::File::findFiles, true))
        {
            if (const auto root = readPresetFile (file))
            {
                Patch patch {};
                for (int p = 0; p < kNumParameters; ++p)
                    patch[(std::size_t) p] = clampToAcceptedRange (p, readPresetNumber (*root, parameterIds[(std::size_t) p]));
                patches.push_back (patch);
            }
        }

        return patches;
    }

    void expectSameFloats (const std::vector<float>& a, const std::vector<float>& b, const char* what)
    {
        ASSERT_EQ (a.size(), b.size()) << what;

        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_TRUE (a[i] == b[i] || (std::isnan (a[i]) && std::isnan (b[i]))) << what << " " << i;
    }
}

// Every patch as the panel makes it, graded against itself, earns 3 stars
// whenever a section counts. Where the rules give a scored section no weight
// or relevance, nothing is left to roll up and the overall score stays
// unscored (see the exceptions below); such a patch never earns 1 or 2 stars.
TEST (GradingProperties, PatchGradedAgainstItselfEarnsThreeStars)
{
    RandomPatches random (kSeed, true);
    std::vector<Patch> patches { plainPatch(), busyPatch(),
                                 with (plainPatch(), { { Param::cutoff, 0.96f } }),
                                 with (plainPatch(), { { Param::filterType, 3 }, { Param::cutoff, 0 } }),
                                 with (busyPatch(), { { Param::sync, 1 }, { Param::ring, 1 }, { Param::fm, 560 } }) };

    const auto factory = factoryPatches();
    ASSERT_GE (factory.size(), 6u);
    patches.insert (patches.end(), factory.begin(), factory.end());

    for (int i = 0; i < 1500; ++i)
        patches.push_back (random.next());

    int counted = 0;

    for (const auto& patch : patches)
    {
        for (const auto& unlock : unlockSets (random))
        {
            const auto sheet = graded (patch, patch, unlock);
            const auto stars = getStars (sheet.getOverallScore());

            if (anySectionCarriesWeight (sheet))
            {
                ++counted;
                ASSERT_EQ (stars, 3) << "overall " << sheet.getOverallScore();
            }
            else
            {
                const auto overall = sheet.getOverallScore();
                ASSERT_TRUE (overall == kNotScored || std::isnan (overall)) << overall;
            }
        }
    }

    EXPECT_GT (counted, 9000);
}

// The cases where the rules themselves give an identical patch no star. In
// the first four, the only scored section is rolled up with an effective
// weight of 0: the overall score stays unscored ("Otherwise both keep their
// reset values"), or comes out as 0 / 0 ("such an overall score earns no
// star"). In the last, a value between the panel's notches makes an effect
// amount so small that the ratio of two equal amounts is 0, while its weight
// is not.
TEST (GradingProperties, SelfGradedPatchesThatTheRulesGiveNoStar)
{
    struct Case { Edits patch; std::array<int, kNumParameters> unlock; const char* rule; };
    const Case cases[] {
        { { { Param::fm, 500 }, { Param::oscMix, 1 } }, unlocking ({ Param::fm }),
          "fmSec: \"w1[c] is multiplied by m\", with oscMix's share 1 - 1 = 0" },
        { { { Param::lfoDest, 9 }, { Param::lfoAmt, 0 } }, unlocking ({ Param::lfoDest }),
          "lfoSec: \"otherwise w1[lfoSec]\" is multiplied by m = lfoAmt = 0" },
        { { { Param::lfoDest, 2 }, { Param::lfoAmt, 0 } }, unlocking ({ Param::lfoDest }),
          "lfoSec on pitch: \"r1[lfoSec] is multiplied by m\" = 0, and r(0, 0) is 0" },
        { { { Param::mwDest, 2 }, { Param::mwAmt, 0 } }, unlocking ({ Param::mwDest }),
          "mwSec: \"r1[mwSec] is multiplied by m\" = 0, and r(0, 0) is 0" },
        { { { Param::lfoDest, 8 }, { Param::lfoAmt, 0.02f } }, unlocking ({ Param::lfoDest }),
          "lfoSec on the volume: 0.02^2.4 < 0.0001, and r(a, b) is \"0 when both are below 0.0001\"" },
    };

    for (const auto& c : cases)
    {
        const auto patch = with (plainPatch(), c.patch);
        EXPECT_EQ (getStars (graded (patch, patch, c.unlock).getOverallScore()), 0) << c.rule;
    }
}

TEST (GradingProperties, SamePairGradesTheSameTwice)
{
    RandomPatches random (kSeed + 1);

    for (int i = 0; i < 300; ++i)
    {
        const auto t = random.next();
        const auto u = random.nearby (t, 3);
        const auto unlock = random.unlockSet (0.7);

        ScoreSheet twice;
        twice.unlockValues = unlock;
        twice.grade (t, u);
        twice.grade (t, u);
        const auto once = graded (t, u, unlock);

        for (int level = 0; level < 4; ++level)
        {
            expectSameFloats (twice.levelScores[(std::size_t) level], once.levelScores[(std::size_t) level], "scores");
            expectSameFloats (twice.levelRelevance[(std::size_t) level], once.levelRelevance[(std::size_t) level], "relevances");
        }
    }
}

TEST (GradingProperties, CutoffOnlyChallengeWithALockedEnvelopeSweep)
{
    // The hidden patch sweeps the cutoff with the filter envelope, whose
    // attack, sustain and release are locked: the envelope section's weight is
    // "nothing counts", which must not turn the cutoff's weight negative.
    const auto t = with (plainPatch(), { { Param::cutoff, 0.38f }, { Param::fEnvAmt, 0.5f }, { Param::aFilEnv, 75 },
                                         { Param::dFilEnv, 1890 }, { Param::sFilEnv, 0.5f }, { Param::rFilEnv, 375 } });
    const auto unlock = unlocking ({ Param::cutoff });

    const auto self = graded (t, t, unlock);
    EXPECT_EQ (sectionScore (self, Section::cutoffSec), 1.0f);
    EXPECT_EQ (getStars (self.getOverallScore()), 3);

    for (const auto cutoff : { 0.0f, 0.25f, 0.5f, 0.67f, 0.96f })
    {
        const auto sheet = graded (t, with (t, { { Param::cutoff, cutoff } }), unlock);
        const auto score = sectionScore (sheet, Section::cutoffSec);
        EXPECT_GE (score, 0.0f) << cutoff;
        EXPECT_LE (score, 1.0f) << cutoff;
        EXPECT_GE (sectionRelevance (sheet, Section::cutoffSec), 0.0f) << cutoff;
        EXPECT_GE (sheet.levelWeights[0][Param::cutoff], 0.0f) << cutoff;
    }
}

TEST (GradingProperties, ScoresAndRelevancesStayInRange)
{
    RandomPatches random (kSeed + 2);
    int scoredSections = 0;

    for (int i = 0; i < 6000; ++i)
    {
        const auto t = random.next();
        const auto u = (i % 2 == 0) ? random.nearby (t, 1 + i % 5) : random.next();
        const auto unlock = (i % 3 == 0) ? unlockingAll() : random.unlockSet (i % 3 == 1 ? 0.2 : 0.6);
        const auto sheet = graded (t, u, unlock);

        for (int level = 1; level < 4; ++level)
        {
            for (std::size_t item = 0; item < sheet.levelScores[(std::size_t) level].size(); ++item)
            {
                const auto score = sheet.levelScores[(std::size_t) level][item];
                const auto name = sheet.levelNames[(std::size_t) level][item];

                if (score != kNotScored && ! std::isnan (score))
                {
                    scoredSections += level == 1;
                    ASSERT_GE (score, 0.0f) << name << " in pair " << i;
                    ASSERT_LE (score, 1.000001f) << name << " in pair " << i;
                }

                ASSERT_FALSE (sheet.levelRelevance[(std::size_t) level][item] < 0.0f) << name << " in pair " << i;
            }
        }
    }

    EXPECT_GT (scoredSections, 20000);
}
