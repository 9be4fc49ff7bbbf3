/*
 * Defines the constant description of each parameter and the lookups on it. parameterTable is the
 * single source: the identifier, display name and range tables are copied out of it column by
 * column at start-up, so they cannot disagree with it. The functions below answer questions by
 * index or identifier, and getAcceptedRange widens one range beyond what the table says.
 * ParameterStore uses the same table to decide what is ramped and which side of the engine
 * receives a change.
 */
#include "SynthParameters.h"

namespace tonequill
{

namespace
{
    // One-letter names keep a table row on one line. Button and combo box rows have a step of 0,
    // while slider rows have a step above 0.
    constexpr auto B = ParameterKind::button;
    constexpr auto C = ParameterKind::comboBox;
    constexpr auto S = ParameterKind::slider;

    // Which engine side a change reaches: voices only, the synth-wide elements
    // only, or both (the LFO, voice-mode and mod-wheel parameters).
    struct Sides { bool voices, synth; };
    // The grouping is set row by row, not by section: among the LFO parameters lfoTrig reaches the
    // voices only and lfoSync the synth-wide elements only, while the rest reach both.
    // applyChanges tests the two flags separately, voices first, so a VG record is handed over
    // twice in one pass.
    constexpr Sides V  { true, false };
    constexpr Sides G  { false, true };
    constexpr Sides VG { true, true };

    // Builds one table row and splits the sides into the two flags of ParameterInfo. The step is
    // given times 10^7, so small steps are written as whole numbers: 10000000 is a step of 1,
    // 500000 is 0.05 and 10000 is 0.001.
    constexpr ParameterInfo row (const char* id, const char* name, ParameterKind kind,
                                 float minimum, float maximum, float stepTimes1e7,
                                 bool smoothed, Sides sides)
    {
        return { id, name, kind, { minimum, maximum, stepTimes1e7 }, smoothed, sides.voices, sides.synth };
    }

    constexpr bool yes = true, no = false;
}

// A row carries no index, so its position alone ties it to Param::Index: row 20 must be cutoff
// because Param::cutoff is 20. Insert, move or remove a row only together with the enum,
// kNumParameters and the notch table. Ranges are in panel units, before toEngineUnits: mainVol's 6
// is decibels and delayTime's 5 is a division number. The smoothed flag does more than permit a
// ramp, since SynthParameter::getValue() returns the target for smoothed parameters and the
// applied value for the others.
const std::array<ParameterInfo, kNumParameters> parameterTable {{
    row ("osc1On",       "Osc 1 On",          B, 0.0f,   1.0f,     0.0f,        no,  V),
    row ("osc2On",       "Osc 2 On",          B, 0.0f,   1.0f,     0.0f,        no,  V),
    row ("osc1Wave",     "Osc 1 Wave",        C, 1.0f,   5.0f,     0.0f,        no,  V),
    row ("osc2Wave",     "Osc 2 Wave",        C, 1.0f,   5.0f,     0.0f,        no,  V),
    row ("subWave",      "Sub Wave",          C, 2.0f,   4.0f,     0.0f,        no,  V),
    row ("osc1Semi",     "Osc 1 Semi",        S, 0.0f,   36.0f,    10000000.0f, no,  V),
    row ("osc2Semi",     "Osc 2 Semi",        S, 0.0f,   36.0f,    10000000.0f, no,  V),
    row ("osc1Fine",     "Osc 1 Fine",        S, -30.0f, 30.0f,    10000000.0f, no,  V),
    row ("osc2Fine",     "Osc 2 Fine",        S, -30.0f, 30.0f,    10000000.0f, no,  V),
    row ("osc1PW",       "Osc 1 PW",          S, 0.12f,  0.5f,     100000.0f,   yes, V),
    row ("osc2PW",       "Osc 2 PW",          S, 0.12f,  0.5f,     100000.0f,   yes, V),
    row ("oscMix",       "Osc Mix",           S, 0.0f,   1.0f,     100000.0f,   yes, V),
    row ("fm",           "FM",                S, 0.0f,   1700.0f,  10000000.0f, no,  V),
    row ("subVol",       "Sub Vol",           S, -82.0f, 6.0f,     500000.0f,   yes, V),
    row ("noise",        "Noise",             S, -82.0f, 6.0f,     500000.0f,   yes, V),
    row ("sync",         "Sync",              B, 0.0f,   1.0f,     0.0f,        no,  V),
    row ("ring",         "Ring",              B, 0.0f,   1.0f,     0.0f,        no,  V),
    row ("start",        "Osc Start",         B, 0.0f,   1.0f,     0.0f,        no,  V),
    row ("filterType",   "Filter Type",       C, 1.0f,   4.0f,     0.0f,        no,  V),
    row ("key",          "Key Tracking",      S, 0.0f,   1.0f,     100000.0f,   no,  V),
    row ("cutoff",       "Cutoff",            S, 0.0f,   0.96f,    10000.0f,    yes, V),
    row ("res",          "Res",               S, 0.0f,   0.951f,   10000.0f,    no,  V),
    row ("aFilEnv",      "Fil Env Attack",    S, 0.0f,   10000.0f, 100000.0f,   no,  V),
    row ("dFilEnv",      "Fil Env Decay",     S, 0.0f,   10000.0f, 100000.0f,   no,  V),
    row ("sFilEnv",      "Fil Env Sustain",   S, 0.0f,   1.0f,     10000.0f,    no,  V),
    row ("rFilEnv",      "Fil Env Release",   S, 0.0f,   10000.0f, 100000.0f,   no,  V),
    row ("fEnvAmt",      "Fil Env Amt",       S, 0.0f,   1.0f,     10000.0f,    yes, V),
    row ("aAmpEnv",      "Amp Env Attack",    S, 0.0f,   10000.0f, 100000.0f,   no,  V),
    row ("dAmpEnv",      "Amp Env Decay",     S, 0.0f,   10000.0f, 100000.0f,   no,  V),
    row ("sAmpEnv",      "Amp Env Sustain",   S, 0.0f,   1.0f,     10000.0f,    yes, V),
    row ("rAmpEnv",      "Amp Env Release",   S, 0.0f,   10000.0f, 100000.0f,   no,  V),
    row ("aModEnv",      "Mod Env Attack",    S, 0.0f,   10000.0f, 100000.0f,   no,  V),
    row ("dModEnv",      "Mod Env Decay",     S, 0.0f,   10000.0f, 100000.0f,   no,  V),
    row ("mEnvAmt",      "Mod Env Amt",       S, 0.0f,   1.0f,     100000.0f,   no,  V),
    row ("mEnvDest",     "Mod Env Dest",      C, 1.0f,   5.0f,     0.0f,        no,  V),
    row ("lfoMono",      "LFO Mono",          B, 0.0f,   1.0f,     0.0f,        no,  VG),
    row ("lfoPoly",      "LFO Poly",          B, 0.0f,   1.0f,     0.0f,        no,  VG),
    row ("lfoTrig",      "LFO Trig",          B, 0.0f,   1.0f,     0.0f,        no,  V),
    row ("lfoSync",      "LFO Sync",          B, 0.0f,   1.0f,     0.0f,        no,  G),
    row ("lfoWave",      "LFO Wave",          C, 2.0f,   6.0f,     0.0f,        no,  VG),
    row ("lfoAmt",       "LFO Amt",           S, 0.0f,   1.0f,     1000.0f,     yes, VG),
    row ("lfoRate",      "LFO Rate",          S, 0.0f,   5.0f,     10000000.0f, no,  VG),
    row ("lfoDest",      "LFO Dest",          C, 1.0f,   10.0f,    0.0f,        no,  VG),
    row ("mono",         "Mono",              B, 0.0f,   1.0f,     0.0f,        no,  VG),
    row ("legato",       "Legato",            B, 0.0f,   1.0f,     0.0f,        no,  VG),
    row ("poly",         "Poly",              B, 0.0f,   1.0f,     0.0f,        no,  VG),
    row ("porta",        "Porta",             S, 0.0f,   300.0f,   10000000.0f, no,  V),
    row ("mwDest",       "Mod Wheel Dest",    C, 1.0f,   5.0f,     0.0f,        no,  VG),
    row ("mwAmt",        "Mod Wheel Amt",     S, 0.0f,   1.0f,     100000.0f,   no,  VG),
    row ("velDest",      "Velocity Dest",     C, 1.0f,   4.0f,     0.0f,        no,  V),
    row ("velAmt",       "Velocity Amt",      S, 0.0f,   1.0f,     100000.0f,   no,  V),
    row ("pbRange",      "Pitch Bend Range",  C, 1.0f,   25.0f,    0.0f,        no,  V),
    row ("unisonOn",     "Unison On",         B, 0.0f,   1.0f,     0.0f,        no,  V),
    row ("unisonVoice",  "Unison Voice",      C, 1.0f,   2.0f,     0.0f,        no,  V),
    row ("unisonDetune", "Unison Detune",     S, 0.001f, 0.5f,     10000.0f,    no,  V),
    row ("unisonSpread", "Unison Spread",     S, 0.0f,   1.0f,     100000.0f,   yes, V),
    row ("mainVol",      "Main Vol",          S, -82.0f, 6.0f,     500000.0f,   yes, G),
    row ("voiceCount",   "Voice Count",       C, 1.0f,   6.0f,     0.0f,        no,  G),
    row ("distAmt",      "Dist Amt",          S, 0.0f,   50.0f,    1.0f,        no,  G),
    row ("phaserFeed",   "Phaser Feed",       S, 0.0f,   0.95f,    10000.0f,    no,  G),
    row ("phaserMix",    "Phaser Mix",        S, 0.0f,   1.0f,     100000.0f,   no,  G),
    row ("chorusRate",   "Chorus Rate",       S, 0.0f,   7.0f,     10000.0f,    no,  G),
    row ("chorusMix",    "Chorus Mix",        S, 0.0f,   1.0f,     100000.0f,   yes, G),
    row ("delayTime",    "Delay Time",        S, 0.0f,   5.0f,     10000000.0f, yes, G),
    row ("delayFeed",    "Delay Feed",        S, 0.0f,   1.0f,     100000.0f,   no,  G),
    row ("delaySpread",  "Delay Spread",      S, 0.0f,   100.0f,   1000000.0f,  yes, G),
    row ("delayMix",     "Delay Mix",         S, 0.0f,   1.0f,     100000.0f,   yes, G),
    row ("reverbSize",   "Reverb Size",       S, 0.0f,   1.0f,     100000.0f,   no,  G),
    row ("reverbMix",    "Reverb Mix",        S, 0.0f,   1.0f,     100000.0f,   no,  G),
}};

namespace
{
    // Copies one member of each row into an array of its own, in index order. The member is chosen
    // by a pointer to member, so one template serves fields of different types.
    template <typename Field>
    auto column (Field field)
    {
        // The table is const, so the member expression has a const reference type; decay strips
        // both and leaves an element type that the loop can assign to.
        std::array<std::decay_t<decltype (parameterTable[0].*field)>, kNumParameters> result {};
        for (size_t i = 0; i < result.size(); ++i)
            result[i] = parameterTable[i].*field;
        return result;
    }
}

// These three must stay below parameterTable: objects in one source file are initialised from top
// to bottom, and column() reads the finished table. Entry 20 of each belongs to cutoff, as in the
// table itself.
const std::array<const char*, kNumParameters> parameterIds = column (&ParameterInfo::identifier);
const std::array<const char*, kNumParameters> parameterDisplayNames = column (&ParameterInfo::displayName);
// Holds the panel's ranges with the step still times 10^7; ParameterRange::getStep() scales it
// back. For clamping use getAcceptedRange, which differs from this table for velDest.
const std::array<ParameterRange, kNumParameters> parameterRanges = column (&ParameterInfo::range);

// The length is part of the type and is repeated in the header's declaration, so adding a name
// means changing both.
const std::array<const char*, 13> parameterSectionNames {
    "osc", "filter", "amp", "mEnv", "lfo", "voice", "perf", "uni", "dist", "phaser", "chorus", "delay", "reverb"
};

// "voice" and "perf" appear in the section names as well, so a name alone does not tell which of
// the two lists it came from.
const std::array<const char*, 8> parameterCategoryNames {
    "timbre", "timbreMovement", "shaping", "volume", "pitch", "space", "voice", "perf"
};

juce::String getParameterControlType (int index)
{
    if (index < 0 || index >= kNumParameters)
        return {};

    // Without a default case, compilers that warn about unhandled enum values can point here when
    // a kind is added to ParameterKind.
    switch (parameterTable[(size_t) index].kind)
    {
        case ParameterKind::button:   return "button";
        case ParameterKind::comboBox: return "comboBox";
        case ParameterKind::slider:   return "slider";
    }

    // Needed because an enum object can hold a value outside its named ones; the three cases above
    // return for each named kind.
    return {};
}

// Walks the identifiers in index order and returns the first match, so a lookup costs up to 69
// string comparisons. The result can go straight to ParameterStore::setParameter,
// getParameterNotches or getParameterControlType, which handle -1 themselves, but must be checked
// before getAcceptedRange.
int findParameterIndex (juce::StringRef identifier)
{
    for (int i = 0; i < kNumParameters; ++i)
        if (identifier == juce::StringRef (parameterIds[(size_t) i]))
            return i;

    return -1;
}

juce::Range<float> getAcceptedRange (int index)
{
    // The assertion acts in debug builds only, so the caller has to make sure of the index.
    // ParameterStore::setParameter rejects bad ones before it calls this.
    jassert (index >= 0 && index < kNumParameters);
    const auto& range = parameterRanges[(size_t) index];

    // The engine also reads velocity destinations 5 (filter-envelope decay)
    // and 6 (amp-envelope attack), which the panel does not offer.
    constexpr float kHighestVelocityDestination = 6.0f;
    // The lower limit still comes from the table, which gives 1 to 6: a stored 5 is kept and a 9
    // becomes 6, although the panel's own range ends at 4.
    if (index == Param::velDest)
        return { range.minimum, kHighestVelocityDestination };

    // The step is left out, so clamping to this range does not snap: a cutoff of 0.12345 stays as
    // it is, and 2 becomes 0.96.
    return { range.minimum, range.maximum };
}

} // namespace tonequill
