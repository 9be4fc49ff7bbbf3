#pragma once

// The Vireon synth's 69 parameters. Everything in the program names a parameter
// by its index; the order is fixed because preset documents, the engine's
// parameter records, the panel's control table, MIDI learn and grading all
// iterate it. The tables are constant and may be read from any thread.

#include <array>
#include <juce_core/juce_core.h>

namespace tonequill
{

constexpr int kNumParameters = 69;

/** Parameter indices, named after their identifiers. */
namespace Param
{
    enum Index : int
    {
        osc1On, osc2On, osc1Wave, osc2Wave, subWave, osc1Semi, osc2Semi, osc1Fine, osc2Fine,
        osc1PW, osc2PW, oscMix, fm, subVol, noise, sync, ring, start, filterType, key, cutoff,
        res, aFilEnv, dFilEnv, sFilEnv, rFilEnv, fEnvAmt, aAmpEnv, dAmpEnv, sAmpEnv, rAmpEnv,
        aModEnv, dModEnv, mEnvAmt, mEnvDest, lfoMono, lfoPoly, lfoTrig, lfoSync, lfoWave,
        lfoAmt, lfoRate, lfoDest, mono, legato, poly, porta, mwDest, mwAmt, velDest, velAmt,
        pbRange, unisonOn, unisonVoice, unisonDetune, unisonSpread, mainVol, voiceCount,
        distAmt, phaserFeed, phaserMix, chorusRate, chorusMix, delayTime, delayFeed,
        delaySpread, delayMix, reverbSize, reverbMix,
        count
    };
}

static_assert (Param::count == kNumParameters);

enum class ParameterKind { button, comboBox, slider };

/** Range record: the step is stored multiplied by 10^7; 0 means no step. */
struct ParameterRange
{
    float minimum;
    float maximum;
    float stepTimes1e7;

    float getStep() const noexcept { return stepTimes1e7 * 1.0e-7f; }
};

/** Everything the program knows of one parameter, one row per index. */
struct ParameterInfo
{
    const char* identifier;
    const char* displayName;
    ParameterKind kind;
    ParameterRange range;
    bool smoothed;          // the engine ramps changes over 1,000 samples while notes are held
    bool drivesVoices;      // the apply pass hands changes to every voice
    bool drivesSynth;       // the apply pass hands changes to the synth-wide elements
};

/** The parameter table, in index order. */
extern const std::array<ParameterInfo, kNumParameters> parameterTable;

/** The three index-ordered tables the rest of the program reads directly. */
extern const std::array<const char*, kNumParameters> parameterIds;
extern const std::array<const char*, kNumParameters> parameterDisplayNames;
extern const std::array<ParameterRange, kNumParameters> parameterRanges;

extern const std::array<const char*, 13> parameterSectionNames;
extern const std::array<const char*, 8> parameterCategoryNames;

/** "button", "comboBox" or "slider"; an empty text for an index outside 0 to 68. */
juce::String getParameterControlType (int index);

/** The index of an identifier, or -1 when no parameter has it. Case-sensitive. */
int findParameterIndex (juce::StringRef identifier);

/** The range a value from outside (a file, MIDI, the panel) is clamped to.
    It is the table's range, except that velocity destination keeps the values
    5 and 6 that the engine honours outside the panel's range. */
juce::Range<float> getAcceptedRange (int index);

} // namespace tonequill
