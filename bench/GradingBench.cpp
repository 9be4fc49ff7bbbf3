// Grading one submitted patch, as the Challenge screen does between Submit
// and the verdict: every parameter unlocked, and a busy hidden patch whose
// modulation partners, effects and unison keep every rule at work.

#include <benchmark/benchmark.h>
#include "challenge/ScoreSheet.h"

using namespace tonequill;

namespace
{
    // Parameters missing from the list stay at the zero that Patch p {} gives them, so an entry is
    // needed only for a value other than zero, though a few zeros are spelled out.
    Patch busyHiddenPatch()
    {
        Patch p {};
        const std::pair<int, float> values[] {
            { Param::osc1On, 1 }, { Param::osc2On, 1 }, { Param::osc1Wave, 2 }, { Param::osc2Wave, 4 },
            { Param::subWave, 2 }, { Param::osc1Semi, 12 }, { Param::osc2Semi, 19 }, { Param::osc1Fine, 9 },
            { Param::osc2Fine, -3 }, { Param::osc1PW, 0.25f }, { Param::osc2PW, 0.5f }, { Param::oscMix, 0.5f },
            { Param::fm, 340 }, { Param::subVol, -8 }, { Param::noise, -15 }, { Param::start, 1 },
            { Param::filterType, 1 }, { Param::key, 0.5f }, { Param::cutoff, 0.38f }, { Param::res, 0.369f },
            { Param::aFilEnv, 75 }, { Param::dFilEnv, 1890 }, { Param::sFilEnv, 0 }, { Param::rFilEnv, 375 },
            { Param::fEnvAmt, 0.5f }, { Param::aAmpEnv, 150 }, { Param::dAmpEnv, 515 }, { Param::sAmpEnv, 0.2f },
            { Param::rAmpEnv, 515 }, { Param::aModEnv, 150 }, { Param::dModEnv, 375 }, { Param::mEnvAmt, 0.33f },
            { Param::mEnvDest, 5 }, { Param::lfoPoly, 1 }, { Param::lfoTrig, 1 }, { Param::lfoWave, 3 },
            { Param::lfoAmt, 0.3f }, { Param::lfoRate, 3 }, { Param::lfoDest, 8 }, { Param::poly, 1 },
            { Param::porta, 25 }, { Param::mwDest, 5 }, { Param::mwAmt, 0.5f }, { Param::velDest, 4 },
            { Param::velAmt, 0.27f }, { Param::pbRange, 3 }, { Param::unisonOn, 1 }, { Param::unisonVoice, 1 },
            { Param::unisonDetune, 0.09f }, { Param::unisonSpread, 0.5f }, { Param::mainVol, -6 },
            { Param::voiceCount, 6 }, { Param::distAmt, 10 }, { Param::phaserFeed, 0.8f }, { Param::phaserMix, 0.5f },
            { Param::chorusRate, 2 }, { Param::chorusMix, 0.3f }, { Param::delayTime, 2 }, { Param::delayFeed, 0.5f },
            { Param::delaySpread, 10 }, { Param::delayMix, 0.3f }, { Param::reverbSize, 0.7f }, { Param::reverbMix, 0.35f },
        };

        for (const auto& [index, value] : values)
            p[(std::size_t) index] = value;

        return p;
    }

    /** A near miss: a few settings a notch or a choice away. */
    Patch attemptAt (Patch p)
    {
        // Seven settings move, for example osc2Wave from 4 to 5, cutoff from 0.38 to 0.5 and
        // osc1Fine from 9 to 3. The first pair has to name its type: the list's element type is
        // deduced from it, since the bare braces after it have none. The patch came in by value,
        // so the hidden one is untouched.
        for (const auto& [index, value] : { std::pair<int, float> { Param::osc2Wave, 5 }, { Param::cutoff, 0.5f },
                                            { Param::fEnvAmt, 0.74f }, { Param::lfoAmt, 0.5f }, { Param::osc1Fine, 3 },
                                            { Param::unisonDetune, 0.17f }, { Param::delayMix, 0.5f } })
            p[(std::size_t) index] = value;

        return p;
    }
}

static void BM_GradePatch (benchmark::State& state)
{
    // Both patches are made once, ahead of the timed loop, so only the grading is measured.
    const auto hidden = busyHiddenPatch();
    const auto submitted = attemptAt (hidden);

    ScoreSheet sheet;
    sheet.unlockValues.fill (1);
    // Both names are among the settings that attemptAt changes, so the primary parameters are
    // themselves off target.
    sheet.primaryParameters = { "cutoff", "fEnvAmt" };

    for (auto _ : state)
    {
        sheet.grade (hidden, submitted);
        // Nothing else reads the scores, so handing out a pointer into them keeps the compiler
        // from discarding the grading.
        benchmark::DoNotOptimize (sheet.levelScores[3].data());
    }
}

BENCHMARK (BM_GradePatch)->Unit (benchmark::kMicrosecond);
