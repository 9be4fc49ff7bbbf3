#pragma once

// The grading record of one challenge. It holds the hidden patch and the
// user's patch (69 values each, by parameter index), the challenge's unlock
// values and primary parameters, and a four-level tree of weights, scores
// and relevances: the parameters (level 0), the 24 sections (level 1), the 7
// categories (level 2) and the overall score (level 3). Scores run from 0 to
// 1; kNotScored (-100) marks an item that was not scored for this patch.
// Relevance says how much an item counts in the roll-up above it.
//
// grade() is the whole grading of one submitted patch: it resets the sheet,
// scores every section from its parameters and rolls the sections up into
// categories and the overall score. The rules it uses are public so that each
// can be checked alone; most of them read the sheet's state as grade() leaves
// it after reset(). Some rules change weights as they go, and the order of the
// calls matters (see scoreModulatedParameter).
//
// The Challenge screen owns one sheet for a challenge; the synth panel fills
// both patches before it marks mismatched controls. Message thread. Pure: the
// sheet knows no component.

#include <array>
#include <vector>
#include <juce_core/juce_core.h>
#include "GradingTables.h"

namespace tonequill
{

using Patch = std::array<float, kNumParameters>;

/** Whether a parameter can be heard in a patch, judged from that patch alone:
    a pulse width only counts for a pulse wave, an envelope only when it is
    routed somewhere, an effect's settings only when its mix is up. */
bool isParameterRelevantIn (const Patch& patch, int parameterIndex);

/** The section that gives a patch its detuned width: fineSec when both
    oscillators sound and oscillator 1 is tuned above oscillator 2, else uniSec
    with unison on, else chorusSec with the chorus up; -1 for none. */
int getDetuneSection (const Patch& patch);

/** Points of one parameter: earned, and the most it could earn. (0, 0): it does not count. */
struct ScorePair
{
    float score = 0.0f;
    float maximum = 0.0f;
};

/** The values a modulation sweeps a parameter through. */
struct ModulationRange
{
    float low = 0.0f;
    float high = 0.0f;
};

class ScoreSheet
{
public:
    /** A sheet as the challenge screen builds it: names filled, weights 0,
        nothing unlocked, no score yet (every score list empty). */
    ScoreSheet();

    //==============================================================================
    // The record.
    std::array<std::vector<float>, kNumGradingLevels> levelWeights;
    std::array<int, kNumParameters> unlockValues {};    // 0: locked to the hidden patch
    Patch targetValues {};                              // t, the hidden patch
    Patch userValues {};                                // u, the submitted patch
    juce::StringArray primaryParameters;                // parameter ids, in file order
    std::array<std::vector<const char*>, kNumGradingLevels> levelNames;
    std::array<std::vector<float>, kNumGradingLevels> levelScores;
    std::array<std::vector<float>, kNumGradingLevels> levelRelevance;
    static constexpr std::array<int, kNumGradingLevels> levelCounts = kGradingLevelCounts;

    //==============================================================================
    /** Grades the user's patch against the hidden one with the sheet's unlock
        values and primary parameters: reset, the 24 sections, then the
        roll-ups of levels 2 and 3. */
    void grade (const Patch& target, const Patch& user);

    /** The overall score of the last grading; kNotScored before any. */
    float getOverallScore() const;

    /** Takes both patches, sets every score to kNotScored and every relevance
        to 0, reloads the parameter and category weights and the sections'
        fixed weights. osc2PitchSec and the four rule sections keep theirs. */
    void reset (const Patch& target, const Patch& user);

    /** Scores every section in order from its parameters (levels 0 and 1). */
    void scoreSections();

    /** Folds the level below into level 2 (the categories) or 3 (overall). */
    void rollUpLevel (int level);

    //==============================================================================
    // Relevance and effect rules. t and u are the two patches; P is one of
    // them, passed as the sheet's own targetValues or userValues.

    /** which 1 asks about the hidden patch, any other value about the user's. */
    bool isParameterRelevant (int parameterIndex, int which) const
    {
        return isParameterRelevantIn (which == 1 ? targetValues : userValues, parameterIndex);
    }

    /** Whether u matches t: the fine tunes by their detune, the voice mode as a
        whole, filter amounts that both open the filter fully, at least the
        hidden voice count; otherwise equal values. */
    bool isParameterExact (int parameterIndex) const;

    /** How clearly an envelope's decay is heard, 0 to 1 (fEnvSec and mEnvSec; 0 for others). */
    float getEnvelopeAudibility (int section) const;

    /** The strength of a parameter's setting in a section, in patch P. */
    float getEffectAmount (int section, int parameterIndex, const Patch& patch) const;

    /** The relevance of an envelope section from its unlocked attack, sustain
        and release, or -1 when nothing counts. */
    float getEnvelopeSectionWeight (int section) const;

    /** t when its value lies further from neutral than u's, else u. */
    const Patch& getProminentPatch (int parameterIndex, int section) const;

    /** How far the prominent patch's value lies from neutral, 0 to 1. */
    float getParameterAmount (int parameterIndex, int section) const;

    /** The perceptual value at which the parameter has no effect. */
    float getNeutralValue (int parameterIndex, int section) const;

    /** The category the LFO's destination puts lfoSec in, or -1. */
    int getLfoDestCategory() const;

    /** Sets lfoSec's level-1 weight from the hidden patch's LFO destination. */
    void setLfoSectionWeight();

    /** The amount parameter that sweeps the parameter in the hidden patch, or -1. */
    int getModulationPartner (int parameterIndex) const;

    //==============================================================================
    // Per-parameter scoring rules. s is the section being scored; a and b are
    // the hidden and the user's value on one scale (perceptual value or
    // slider step index, as the caller chose).

    bool isPrimary (int parameterIndex) const;

    /** Partial credit by distance in tolerance units; only incoming's maximum
        is used. A non-primary parameter the user left at neutral drops out. */
    ScorePair scoreByTolerance (int section, int parameterIndex, ScorePair incoming, float a, float b) const;

    /** The effective weight of the parameter in this comparison. */
    float scoreParameter (int section, int parameterIndex, float a, float b) const;

    /** The span that modulation source q sweeps parameter p through in patch P. */
    ModulationRange getModulationRange (int source, int parameterIndex, const Patch& patch) const;

    /** A factor 0 to 1 for the cutoff's weight, from the matching ends of the
        two cutoff sweeps. */
    float scoreCutoff (float hiddenEnd, float userEnd) const;

    /** The parameter scored together with its modulation partner. Changes the
        level-0 weights of both, and a further call within the same grading
        applies its factors again to the changed weights: the section scoring
        relies on that order. */
    ScorePair scoreModulatedParameter (int section, int parameterIndex);

    /** The detune between the two oscillators, weighted with the parameter's weight. */
    ScorePair scoreFineDetune (int section, int parameterIndex) const;

private:
    float& weight (int level, int item) { return levelWeights[(std::size_t) level][(std::size_t) item]; }
    float& score (int level, int item) { return levelScores[(std::size_t) level][(std::size_t) item]; }
    float& relevance (int level, int item) { return levelRelevance[(std::size_t) level][(std::size_t) item]; }
    float w0 (int parameterIndex) const { return levelWeights[0][(std::size_t) parameterIndex]; }
    float w1 (int section) const { return levelWeights[1][(std::size_t) section]; }

    /** getEnvelopeSectionWeight's "nothing counts" (-1) as a relevance of 0,
        for the rules that multiply by it. */
    float envelopeWeightOrNothing (int section) const;

    // Section scoring.
    bool isSectionScored (int section) const;
    bool countsInSection (int parameterIndex) const;
    void scoreSection (int section);
    ScorePair scorePlainParameter (int section, int parameterIndex);
    ScorePair scoreWave (int parameterIndex);
    ScorePair scoreSubWave();
    ScorePair scoreOsc2Semi (int section);
    ScorePair scoreStart (int section);
    ScorePair scoreCutoffAlone (int section);
    ScorePair scoreVoiceMode();
    ScorePair scoreControl (int section, int parameterIndex);

    // Roll-up.
    int getRuleSectionCategory (int section) const;
    void setRuleSectionWeight (int section);
    void adjustSection (int section);
    void adjustSectionForEffect (int section, int effectParameter);
    void applyDetuneRule();
    void adjustCategory (int category);
    float getOpenness() const;
};

} // namespace tonequill
