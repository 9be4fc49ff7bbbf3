#include "FactoryPatches.h"

#include <initializer_list>

namespace tonequill
{

namespace
{
    using Setting = PatchSetting;

    // Values are the panel's own units (dB, milliseconds, item ids, 0 to 1),
    // mostly on the knobs' notches so that a user can find them again.
    constexpr Setting kInit[] {
        { Param::osc1On, 1 }, { Param::osc1Wave, 1 }, { Param::osc1PW, 0.5f },
        { Param::osc2Wave, 1 }, { Param::osc2PW, 0.5f },
        { Param::subWave, 2 }, { Param::subVol, -82 }, { Param::noise, -82 },
        { Param::filterType, 1 }, { Param::cutoff, 0.96f },
        { Param::sFilEnv, 1 },
        { Param::sAmpEnv, 1 }, { Param::rAmpEnv, 15 },
        { Param::mEnvDest, 1 },
        { Param::lfoMono, 1 }, { Param::lfoWave, 2 }, { Param::lfoRate, 3 }, { Param::lfoDest, 1 },
        { Param::poly, 1 }, { Param::voiceCount, 6 },
        { Param::mwDest, 1 }, { Param::velDest, 1 }, { Param::pbRange, 3 },
        { Param::unisonVoice, 1 }, { Param::unisonDetune, 0.09f }, { Param::unisonSpread, 0.5f },
        { Param::mainVol, -6 },
        { Param::chorusRate, 1 }, { Param::delayTime, 3 }, { Param::delayFeed, 0.5f }, { Param::reverbSize, 0.5f },
    };

    // Oscillator 2 hard-synced to oscillator 1 an octave up, its pitch swept
    // down by the modulation envelope on every note: the overtones cascade
    // down as the note settles. Legato with a short glide, vibrato on the
    // mod wheel, a little echo.
    constexpr Setting kCascadingSync[] {
        { Param::osc2On, 1 }, { Param::osc2Wave, 1 }, { Param::osc2Semi, 12 }, { Param::sync, 1 },
        { Param::oscMix, 0.7f },
        { Param::cutoff, 0.67f }, { Param::res, 0.369f }, { Param::fEnvAmt, 0.25f },
        { Param::dFilEnv, 1890 }, { Param::sFilEnv, 0 }, { Param::rFilEnv, 375 },
        { Param::aAmpEnv, 2 }, { Param::dAmpEnv, 515 }, { Param::rAmpEnv, 188 },
        { Param::dModEnv, 1890 }, { Param::mEnvAmt, 0.53f }, { Param::mEnvDest, 3 },
        { Param::lfoWave, 2 }, { Param::lfoRate, 4 }, { Param::lfoDest, 2 },
        { Param::poly, 0 }, { Param::legato, 1 }, { Param::voiceCount, 1 }, { Param::porta, 25 },
        { Param::mwDest, 4 }, { Param::mwAmt, 0.5f }, { Param::velDest, 3 }, { Param::velAmt, 0.27f },
        { Param::delayTime, 3 }, { Param::delayFeed, 0.2f }, { Param::delayMix, 0.13f },
        { Param::reverbSize, 0.7f }, { Param::reverbMix, 0.1f }, { Param::mainVol, 2 },
    };

    // A square an octave over a square sub, through a closed filter with a
    // short envelope thump; mono, louder when played harder.
    constexpr Setting kRoundSub[] {
        { Param::osc1Wave, 2 }, { Param::subWave, 2 }, { Param::subVol, 0 },
        { Param::cutoff, 0.38f }, { Param::fEnvAmt, 0.25f }, { Param::dFilEnv, 375 }, { Param::sFilEnv, 0 },
        { Param::key, 0.5f },
        { Param::dAmpEnv, 515 }, { Param::sAmpEnv, 1 }, { Param::rAmpEnv, 15 },
        { Param::poly, 0 }, { Param::mono, 1 }, { Param::voiceCount, 1 },
        { Param::velDest, 2 }, { Param::velAmt, 0.5f }, { Param::mainVol, -2 },
    };

    // Two saws a few cents apart with unison and chorus, slow attack and
    // release, the filter breathing with a slow LFO, in a large room.
    constexpr Setting kSlowStrings[] {
        { Param::osc2On, 1 }, { Param::osc2Wave, 1 }, { Param::osc2Fine, -9 }, { Param::oscMix, 0.5f },
        { Param::cutoff, 0.58f }, { Param::fEnvAmt, 0.25f },
        { Param::aFilEnv, 1000 }, { Param::dFilEnv, 1890 }, { Param::sFilEnv, 0 }, { Param::rFilEnv, 1890 },
        { Param::aAmpEnv, 1000 }, { Param::dAmpEnv, 1890 }, { Param::sAmpEnv, 1 }, { Param::rAmpEnv, 1890 },
        { Param::lfoWave, 2 }, { Param::lfoRate, 1 }, { Param::lfoAmt, 0.3f }, { Param::lfoDest, 9 },
        { Param::unisonOn, 1 },
        { Param::chorusMix, 0.5f }, { Param::reverbSize, 0.85f }, { Param::reverbMix, 0.35f },
        { Param::mainVol, -6 },
    };

    // A triangle with a sine an octave up, plucked by a fast filter envelope
    // that follows velocity, ringing into a wide echo.
    constexpr Setting kGlassEcho[] {
        { Param::osc1Wave, 4 }, { Param::osc2On, 1 }, { Param::osc2Wave, 5 }, { Param::osc2Semi, 12 },
        { Param::oscMix, 0.3f },
        { Param::cutoff, 0.5f }, { Param::fEnvAmt, 0.5f }, { Param::dFilEnv, 375 }, { Param::sFilEnv, 0 },
        { Param::rFilEnv, 375 },
        { Param::dAmpEnv, 515 }, { Param::sAmpEnv, 0 }, { Param::rAmpEnv, 515 },
        { Param::velDest, 4 }, { Param::velAmt, 0.5f },
        { Param::delayTime, 3 }, { Param::delayFeed, 0.5f }, { Param::delayMix, 0.3f }, { Param::delaySpread, 10 },
        { Param::reverbSize, 0.7f }, { Param::reverbMix, 0.2f }, { Param::mainVol, -10 },
    };

    // Two detuned saws through a resonant filter that opens on each note, a
    // touch of drive: a short brass stab for chords.
    constexpr Setting kBrightStab[] {
        { Param::osc2On, 1 }, { Param::osc2Wave, 1 }, { Param::osc2Fine, 9 }, { Param::oscMix, 0.5f },
        { Param::cutoff, 0.5f }, { Param::res, 0.369f }, { Param::fEnvAmt, 0.5f },
        { Param::aFilEnv, 75 }, { Param::dFilEnv, 375 }, { Param::sFilEnv, 0 }, { Param::rFilEnv, 375 },
        { Param::aAmpEnv, 2 }, { Param::dAmpEnv, 515 }, { Param::sAmpEnv, 1 }, { Param::rAmpEnv, 188 },
        { Param::voiceCount, 4 },
        { Param::distAmt, 10 }, { Param::reverbSize, 0.5f }, { Param::reverbMix, 0.1f },
    };
}

std::array<float, kNumParameters> makeInitPatch()
{
    std::array<float, kNumParameters> values {};

    for (const auto& setting : kInit)
        values[(size_t) setting.index] = setting.value;

    return values;
}

std::vector<FactoryPatch> makeFactoryPatches()
{
    return {
        { "Init", makeInitPatch() },
        { "LEAD Cascading Sync", initWith (kCascadingSync) },
        { "BASS Round Sub", initWith (kRoundSub) },
        { "PAD Slow Strings", initWith (kSlowStrings) },
        { "PLUCK Glass Echo", initWith (kGlassEcho) },
        { "BRASS Bright Stab", initWith (kBrightStab) },
    };
}

} // namespace tonequill
