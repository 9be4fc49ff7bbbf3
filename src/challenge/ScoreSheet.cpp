/*
 * Runs a grading and answers two questions it rests on: whether a parameter matters in a patch,
 * and whether the two patches agree on it. Relevance comes from a table of predicates built once,
 * each reading a single patch. grade() stores both patches and restores the weights through
 * reset(), then scores the sections and folds them upwards, so each step reads what the one before
 * it left in the sheet. The constructor sizes the weights but leaves the score lists empty, which
 * is how getOverallScore() recognises a sheet that has not been graded.
 */
#include "ScoreSheet.h"

#include "GradingNumbers.h"

namespace tonequill
{

using namespace grading;

namespace
{
    // Thresholds are decimal numbers compared with the widened float value.
    using Rule = bool (*) (const Patch&);

    int whole (const Patch& p, int index) { return (int) p[(size_t) index]; }
    // Widening matters at the edges: 0.01f becomes about 0.00999999978, so a stored 0.01f fails
    // ">= 0.01", while 0.99f becomes slightly more than 0.99 and passes "> 0.99". Comparing in
    // float would flip both.
    double value (const Patch& p, int index) { return (double) p[(size_t) index]; }

    // Velocity destination 4 keeps the envelope's times relevant even when the envelope amount
    // itself is 0.
    bool filterEnvelopeActs (const Patch& p)
    {
        return value (p, Param::fEnvAmt) >= 0.01 || whole (p, Param::velDest) == 4;
    }

    // Oscillator 2 counts through either path: with the mix at 0 and FM at 0.3 it is still heard
    // as the modulator.
    bool osc2Heard (const Patch& p)  { return ! (value (p, Param::oscMix) < 0.01 && value (p, Param::fm) < 0.01); }
    bool modEnvActs (const Patch& p) { return value (p, Param::mEnvAmt) >= 0.01 && value (p, Param::mEnvDest) > 1.0; }
    bool lfoRouted (const Patch& p)  { return value (p, Param::lfoDest) > 1.0; }
    bool unisonOn (const Patch& p)   { return whole (p, Param::unisonOn) != 0; }
    bool delayHeard (const Patch& p) { return value (p, Param::delayMix) >= 0.01; }

    // One rule per parameter; parameters without a rule always count.
    const std::array<Rule, kNumParameters> relevanceRules = [] {
        // The empty braces set every entry to null, which isParameterRelevantIn() reads as "no
        // rule"; without them the unset entries would be indeterminate pointers.
        std::array<Rule, kNumParameters> r {};

        // Sync rules oscillator 1's wave out. Otherwise it drops out when the mix is past 0.99,
        // unless ring is on: sync 0, mix 1 and ring 1 still counts.
        r[Param::osc1Wave] = [] (const Patch& p) {
            return whole (p, Param::sync) == 0 && ! (value (p, Param::oscMix) > 0.99 && whole (p, Param::ring) == 0);
        };
        r[Param::osc2Wave] = osc2Heard;
        r[Param::osc2Semi] = osc2Heard;
        r[Param::subWave]  = [] (const Patch& p) { return ! (value (p, Param::subVol) < -81.0); };
        r[Param::osc1Fine] = [] (const Patch& p) { return ! (value (p, Param::oscMix) > 0.99); };
        // Judged by the mix alone, so unlike osc2Wave this tuning does not count when oscillator 2
        // acts through FM only.
        r[Param::osc2Fine] = [] (const Patch& p) { return ! (value (p, Param::oscMix) < 0.01); };
        r[Param::osc1PW]   = [] (const Patch& p) { return whole (p, Param::osc1Wave) == 2 && ! (value (p, Param::oscMix) > 0.99); };
        r[Param::osc2PW]   = [] (const Patch& p) { return whole (p, Param::osc2Wave) == 2 && ! (value (p, Param::oscMix) < 0.01); };
        r[Param::aFilEnv]  = filterEnvelopeActs;
        r[Param::sFilEnv]  = filterEnvelopeActs;
        // With the sustain above 0.9 the decay has almost no distance to fall, so its time is
        // ignored.
        r[Param::dFilEnv]  = [] (const Patch& p) { return filterEnvelopeActs (p) && ! (value (p, Param::sFilEnv) > 0.9); };
        r[Param::rFilEnv]  = [] (const Patch& p) { return filterEnvelopeActs (p) && whole (p, Param::rAmpEnv) > 15; };
        r[Param::dAmpEnv]  = [] (const Patch& p) { return ! (value (p, Param::sAmpEnv) > 0.9); };
        r[Param::aModEnv]  = modEnvActs;
        r[Param::dModEnv]  = modEnvActs;
        // The amount is subject to its own threshold: at 0 it is irrelevant in that patch. lfoAmt
        // below differs, staying relevant at 0 as long as the LFO has a destination.
        r[Param::mEnvAmt]  = modEnvActs;

        const Rule lfoModeHeard = [] (const Patch& p) {
            return value (p, Param::lfoAmt) >= 0.01 && lfoRouted (p)
                && whole (p, Param::lfoTrig) != 0 && whole (p, Param::poly) != 0;
        };
        r[Param::lfoMono]  = lfoModeHeard;
        r[Param::lfoPoly]  = lfoModeHeard;
        r[Param::lfoTrig]  = lfoRouted;
        r[Param::lfoWave]  = lfoRouted;
        r[Param::lfoAmt]   = lfoRouted;
        r[Param::lfoRate]  = lfoRouted;
        r[Param::mwAmt]    = [] (const Patch& p) { return whole (p, Param::mwDest) > 1; };
        r[Param::velAmt]   = [] (const Patch& p) { return whole (p, Param::velDest) > 1; };
        r[Param::unisonVoice]  = unisonOn;
        r[Param::unisonDetune] = unisonOn;
        r[Param::unisonSpread] = unisonOn;
        r[Param::voiceCount] = [] (const Patch& p) { return whole (p, Param::mono) == 0 && whole (p, Param::legato) == 0; };
        r[Param::phaserFeed] = [] (const Patch& p) { return value (p, Param::phaserMix) >= 0.01; };
        r[Param::chorusRate] = [] (const Patch& p) { return value (p, Param::chorusMix) >= 0.01; };
        r[Param::delayTime]   = delayHeard;
        r[Param::delayFeed]   = delayHeard;
        r[Param::delaySpread] = delayHeard;
        r[Param::reverbSize] = [] (const Patch& p) { return value (p, Param::reverbMix) >= 0.01; };
        return r;
    }();
}

bool isParameterRelevantIn (const Patch& patch, int parameterIndex)
{
    // An index outside the table is answered with false before it can be used for the lookup.
    if (parameterIndex < 0 || parameterIndex >= kNumParameters)
        return false;

    const auto rule = relevanceRules[(size_t) parameterIndex];
    return rule == nullptr || rule (patch);
}

//==============================================================================
ScoreSheet::ScoreSheet()
{
    for (int level = 0; level < kNumGradingLevels; ++level)
        levelWeights[(std::size_t) level].assign ((std::size_t) levelCounts[(std::size_t) level], 0.0f);

    // Names are appended in table order while reset() writes weights by section.index, so the rows
    // must stand in index order for a name and its weight to match. The same holds for the
    // categories.
    for (const auto& section : gradedSections)
        levelNames[1].push_back (section.id);

    for (const auto& category : gradedCategories)
        levelNames[2].push_back (category.id);

    levelNames[3].push_back (kOverallName);
}

void ScoreSheet::grade (const Patch& target, const Patch& user)
{
    reset (target, user);
    scoreSections();
    // Level 3 folds level 2, so the categories must be finished first.
    rollUpLevel (2);
    rollUpLevel (3);
}

float ScoreSheet::getOverallScore() const
{
    return levelScores[3].empty() ? kNotScored : levelScores[3][0];
}

void ScoreSheet::reset (const Patch& target, const Patch& user)
{
    targetValues = target;
    userValues = user;

    for (int level = 0; level < kNumGradingLevels; ++level)
    {
        const auto count = (std::size_t) levelCounts[(std::size_t) level];
        // assign() both sizes the list and overwrites it, so no score from an earlier grading
        // survives.
        levelScores[(std::size_t) level].assign (count, kNotScored);
        levelRelevance[(std::size_t) level].assign (count, 0.0f);
    }

    // Scoring modulated parameters alters level-0 weights, so without this reload the changes
    // would build up from one grading to the next.
    for (const auto& row : gradedParameters)
        weight (0, row.index) = row.weight;

    // A section that keeps its weight starts at the constructor's 0 and carries its last value
    // into the next grading until a rule sets it.
    for (const auto& section : gradedSections)
        if (! section.keepsWeight)
            weight (1, section.index) = section.weight;

    for (const auto& category : gradedCategories)
        weight (2, category.index) = category.weight;
}

//==============================================================================
bool ScoreSheet::isParameterExact (int p) const
{
    const auto& t = targetValues;
    const auto& u = userValues;

    // Both patches open the filter fully at the peak: any amount beyond is the same sound.
    const auto bothOpenFully = [&] {
        return at (t, Param::cutoff) + at (t, p) > kNearlyOpen && at (u, Param::cutoff) + at (u, p) > kNearlyOpen;
    };

    switch (p)
    {
        // A shift common to both oscillators is ignored: hidden tunes 10 and -5 match user tunes
        // 15 and 0, as both differ by 15. Either parameter therefore gets the same answer.
        case Param::osc1Fine:
        case Param::osc2Fine:
            return whole (at (t, Param::osc1Fine)) - whole (at (t, Param::osc2Fine))
                == whole (at (u, Param::osc1Fine)) - whole (at (u, Param::osc2Fine));

        case Param::mono:
        case Param::legato:
        case Param::poly:
            return voiceMode (t) == voiceMode (u);

        // Extra voices do no harm: 8 against a hidden 4 is exact, 2 is not.
        case Param::voiceCount:
            return whole (at (u, Param::voiceCount)) >= whole (at (t, Param::voiceCount));

        case Param::fEnvAmt:
            if (bothOpenFully())
                return true;
            // When either filter stays short of fully open, the amounts must match by the plain
            // comparison at the end.
            break;

        case Param::velAmt:
            // Velocity reaches the filter through destination 3 or 4. The hidden patch's
            // destination decides; the user's is not consulted here.
            if ((at (t, Param::velDest) == 4.0f || whole (at (t, Param::velDest)) == 3) && bothOpenFully())
                return true;
            break;

        case Param::mwAmt:
            if (whole (at (t, Param::mwDest)) == 2 && bothOpenFully())
                return true;
            break;

        default:
            break;
    }

    return same (at (u, p), at (t, p));
}

bool ScoreSheet::isPrimary (int p) const
{
    return primaryParameters.contains (parameterIds[(std::size_t) p]);
}

} // namespace tonequill
