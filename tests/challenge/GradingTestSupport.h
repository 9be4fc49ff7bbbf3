#pragma once

// Patches for the grading tests: a plain starting patch, one-line edits of it,
// and seeded random patches made of the values a user can set on the panel.

#include <initializer_list>
#include <random>
#include <utility>
#include <vector>
#include "challenge/ScoreSheet.h"
#include "engine/parameters/ParameterNotches.h"

namespace tonequill::testing
{

/** A plain patch: two saws half and half, low-pass at half, no envelope
    sweeps, LFO, effects or unison; poly with 6 voices. */
inline Patch plainPatch()
{
    Patch p {};
    const std::pair<int, float> values[] {
        { Param::osc1On, 1 }, { Param::osc2On, 1 }, { Param::osc1Wave, 1 }, { Param::osc2Wave, 1 },
        { Param::subWave, 2 }, { Param::osc1Semi, 12 }, { Param::osc2Semi, 12 }, { Param::osc1PW, 0.5f },
        { Param::osc2PW, 0.5f }, { Param::oscMix, 0.5f }, { Param::subVol, -82 }, { Param::noise, -82 },
        { Param::filterType, 1 }, { Param::cutoff, 0.5f }, { Param::dFilEnv, 375 }, { Param::sFilEnv, 1 },
        { Param::dAmpEnv, 375 }, { Param::sAmpEnv, 1 }, { Param::rAmpEnv, 15 }, { Param::dModEnv, 375 },
        { Param::mEnvDest, 1 }, { Param::lfoMono, 1 }, { Param::lfoWave, 2 }, { Param::lfoRate, 2 },
        { Param::lfoDest, 1 }, { Param::poly, 1 }, { Param::mwDest, 1 }, { Param::velDest, 1 },
        { Param::pbRange, 3 }, { Param::unisonVoice, 1 }, { Param::unisonDetune, 0.17f },
        { Param::unisonSpread, 0.5f }, { Param::mainVol, -6 }, { Param::voiceCount, 6 },
        { Param::phaserFeed, 0.57f }, { Param::chorusRate, 2 }, { Param::delayTime, 2 },
        { Param::delayFeed, 0.5f }, { Param::delaySpread, 10 }, { Param::reverbSize, 0.7f },
    };

    for (const auto& [index, value] : values)
        p[(std::size_t) index] = value;

    return p;
}

using Edits = std::initializer_list<std::pair<int, float>>;

inline Patch with (Patch p, Edits edits)
{
    for (const auto& [index, value] : edits)
        p[(std::size_t) index] = value;

    return p;
}

/** A patch that keeps every rule busy: the mod envelope on osc 2's pitch, the
    filter envelope and velocity on the cutoff, the LFO on the volume, the
    wheel on the LFO amount, unison, distortion and all four effects. */
inline Patch busyPatch()
{
    return with (plainPatch(), {
        { Param::osc1Wave, 2 }, { Param::osc1PW, 0.3f }, { Param::osc2Wave, 4 }, { Param::osc2Semi, 19 },
        { Param::osc1Fine, 9 }, { Param::osc2Fine, -3 }, { Param::subVol, -8 }, { Param::noise, -15 },
        { Param::filterType, 1 }, { Param::cutoff, 0.38f }, { Param::res, 0.369f }, { Param::key, 0.5f },
        { Param::aFilEnv, 75 }, { Param::dFilEnv, 1890 }, { Param::sFilEnv, 0 }, { Param::rFilEnv, 375 },
        { Param::fEnvAmt, 0.5f }, { Param::aAmpEnv, 150 }, { Param::dAmpEnv, 515 }, { Param::sAmpEnv, 0.2f },
        { Param::rAmpEnv, 515 }, { Param::aModEnv, 150 }, { Param::dModEnv, 375 }, { Param::mEnvAmt, 0.33f },
        { Param::mEnvDest, 3 }, { Param::lfoTrig, 1 }, { Param::lfoWave, 3 }, { Param::lfoAmt, 0.3f },
        { Param::lfoRate, 3 }, { Param::lfoDest, 8 }, { Param::porta, 25 }, { Param::mwDest, 4 },
        { Param::mwAmt, 0.5f }, { Param::velDest, 4 }, { Param::velAmt, 0.27f }, { Param::unisonOn, 1 },
        { Param::unisonVoice, 2 }, { Param::unisonDetune, 0.09f }, { Param::distAmt, 10 }, { Param::phaserMix, 0.5f },
        { Param::phaserFeed, 0.8f }, { Param::chorusMix, 0.3f }, { Param::delayMix, 0.3f }, { Param::reverbMix, 0.35f },
    });
}

inline std::array<int, kNumParameters> unlocking (std::initializer_list<int> parameters)
{
    std::array<int, kNumParameters> unlock {};

    for (const auto p : parameters)
        unlock[(std::size_t) p] = 1;

    return unlock;
}

inline std::array<int, kNumParameters> unlockingAll()
{
    std::array<int, kNumParameters> unlock {};
    unlock.fill (1);
    return unlock;
}

/** A sheet graded once: the hidden and the user's patch with these unlock values. */
inline ScoreSheet graded (const Patch& t, const Patch& u, const std::array<int, kNumParameters>& unlock,
                          juce::StringArray primary = {})
{
    ScoreSheet sheet;
    sheet.unlockValues = unlock;
    sheet.primaryParameters = std::move (primary);
    sheet.grade (t, u);
    return sheet;
}

/** A sheet reset for t and u, ready for one rule to be asked. */
inline ScoreSheet prepared (const Patch& t, const Patch& u, const std::array<int, kNumParameters>& unlock = {},
                            juce::StringArray primary = {})
{
    ScoreSheet sheet;
    sheet.unlockValues = unlock;
    sheet.primaryParameters = std::move (primary);
    sheet.reset (t, u);
    return sheet;
}

inline float sectionScore (const ScoreSheet& sheet, int section) { return sheet.levelScores[1][(std::size_t) section]; }
inline float sectionRelevance (const ScoreSheet& sheet, int section) { return sheet.levelRelevance[1][(std::size_t) section]; }
inline float categoryScore (const ScoreSheet& sheet, int category) { return sheet.levelScores[2][(std::size_t) category]; }

/** Random patches: an item id for a selector, one lit button per radio
    group, and for a slider one of its notches, as the panel sets it, or
    (unless panelValuesOnly) now and then any value in its range, as a patch
    file may hold. */
class RandomPatches
{
public:
    explicit RandomPatches (unsigned seed, bool panelValuesOnly = false)
        : random (seed), notchShare (panelValuesOnly ? 1.0 : 0.7) {}

    Patch next()
    {
        Patch p {};

        for (int i = 0; i < kNumParameters; ++i)
            p[(std::size_t) i] = valueFor (i);

        const auto voiceMode = pick ({ Param::mono, Param::legato, Param::poly });
        for (const auto mode : { Param::mono, Param::legato, Param::poly })
            p[(std::size_t) mode] = mode == voiceMode ? 1.0f : 0.0f;

        const auto lfoMode = chance (0.5) ? Param::lfoMono : Param::lfoPoly;
        p[Param::lfoMono] = lfoMode == Param::lfoMono ? 1.0f : 0.0f;
        p[Param::lfoPoly] = lfoMode == Param::lfoPoly ? 1.0f : 0.0f;
        return p;
    }

    /** A few parameters changed from p, as a user's attempt would be. */
    Patch nearby (Patch p, int changes)
    {
        for (int i = 0; i < changes; ++i)
        {
            const auto index = std::uniform_int_distribution<int> (0, kNumParameters - 1) (random);
            p[(std::size_t) index] = valueFor (index);
        }

        return p;
    }

    std::array<int, kNumParameters> unlockSet (double share)
    {
        std::array<int, kNumParameters> unlock {};

        for (auto& u : unlock)
            u = chance (share) ? 1 : 0;

        return unlock;
    }

    bool chance (double probability) { return std::bernoulli_distribution (probability) (random); }

private:
    int pick (std::initializer_list<int> ids)
    {
        const auto n = std::uniform_int_distribution<int> (0, (int) ids.size() - 1) (random);
        return *(ids.begin() + n);
    }

    float valueFor (int index)
    {
        switch (index)
        {
            case Param::osc1Wave: case Param::osc2Wave: return (float) pick ({ 1, 2, 4, 5 });
            case Param::subWave:    return (float) pick ({ 2, 4 });
            case Param::filterType: return (float) pick ({ 1, 3, 4 });
            case Param::mEnvDest:   return (float) pick ({ 1, 3, 4, 5 });
            case Param::lfoWave:    return (float) pick ({ 2, 3, 5, 6 });
            case Param::lfoDest:    return (float) pick ({ 1, 2, 4, 5, 8, 9, 10 });
            case Param::mwDest:     return (float) pick ({ 1, 2, 3, 4, 5 });
            case Param::velDest:    return (float) pick ({ 1, 2, 3, 4 });
            case Param::unisonVoice: return (float) pick ({ 1, 2 });
            case Param::voiceCount: return (float) pick ({ 1, 2, 3, 4, 5, 6 });
            case Param::pbRange:    return (float) std::uniform_int_distribution<int> (1, 25) (random);
            case Param::osc1Semi:   return 12.0f;
            default: break;
        }

        if (parameterTable[(std::size_t) index].kind == ParameterKind::button)
            return chance (0.5) ? 1.0f : 0.0f;

        const auto notches = getParameterNotches (index);

        if (! notches.isEmpty() && chance (notchShare))
            return notches[std::uniform_int_distribution<int> (0, notches.size - 1) (random)];

        const auto range = parameterRanges[(std::size_t) index];
        return std::uniform_real_distribution<float> (range.minimum, range.maximum) (random);
    }

    std::mt19937 random;
    double notchShare;
};

} // namespace tonequill::testing
