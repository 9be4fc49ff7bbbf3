// Scoring a submitted patch section by section (levels 0 and 1): which
// sections and parameters count, the boost that a modulated main parameter
// gives its section's other parameters, and the rule of every kind of
// parameter. Message thread.

#include "ScoreSheet.h"

#include "GradingNumbers.h"

namespace tonequill
{

using namespace grading;

namespace
{
    constexpr int kSaw = 1, kTriangle = 4, kSine = 5;   // osc wave ids; every other id is a pulse
    constexpr int kLfoToPulseWidth = 5;
    constexpr int kHighPass = 3;
    constexpr int kFourUnisonVoices = 2;                // unisonVoice id of "4"
    constexpr int kDefaultBend = 3;                     // pbRange id of "2" semitones

    constexpr float kLeastDetune = 0.001f, kDetuneSpan = 0.499f;  // unisonDetune's range

    /** A wave's class: 0 saw, 1 square-ish pulse, 2 pulse, 3 thin pulse, 4 triangle, 5 sine. */
    int getWaveClass (const Patch& patch, int waveParameter)
    {
        const auto wave = whole (at (patch, waveParameter));

        if (wave == kSaw)      return 0;
        if (wave == kTriangle) return 4;
        if (wave == kSine)     return 5;

        // Pulse ids are told apart by width alone: 0.5 gives class 1, 0.3 class 2 and 0.1 class 3.
        const auto width = wide (at (patch, waveParameter == Param::osc1Wave ? Param::osc1PW : Param::osc2PW));
        return width > 0.49 ? 1 : width < 0.13 ? 3 : 2;
    }

    bool isSmooth (int waveClass) { return waveClass == 4 || waveClass == 5; }

    /** Parameters whose sliders are compared by step index rather than by value. */
    bool isComparedBySteps (int p)
    {
        // The choice also sets the unit of the tolerance in gradedParameters: for these parameters
        // the distance it divides is a count of steps.
        switch (p)
        {
            case Param::noise: case Param::mEnvAmt: case Param::porta: case Param::distAmt:
            case Param::phaserFeed: case Param::chorusRate: case Param::chorusMix:
            case Param::delayMix: case Param::reverbSize:
                return true;
            default:
                return false;
        }
    }

    ScorePair matched (float w, bool isMatched) { return { isMatched ? w : 0.0f, w }; }
}

// This has to run before the roll-up, which reads the level 1 scores and relevances. A section
// that is skipped is not written at all.
void ScoreSheet::scoreSections()
{
    for (int s = 0; s < kNumSections; ++s)
        if (isSectionScored (s))
            scoreSection (s);
}

bool ScoreSheet::isSectionScored (int s) const
{
    const auto& row = gradedSections[(std::size_t) s];
    auto anyUnlocked = false;

    // One editable control from the list is enough; a section with an empty list is never scored.
    for (const auto p : row.unlockedAny)
        anyUnlocked = anyUnlocked || unlockValues[(std::size_t) p] != 0;

    if (! anyUnlocked)
        return false;

    const auto& t = targetValues;

    // The need is tested on the hidden patch alone, so what the user switched on does not bring a
    // section in.
    switch (row.need)
    {
        case HiddenPatchNeed::syncOff: return whole (at (t, Param::sync)) == 0;
        case HiddenPatchNeed::syncOn:  return whole (at (t, Param::sync)) != 0;
        case HiddenPatchNeed::ringOn:  return whole (at (t, Param::ring)) != 0;
        case HiddenPatchNeed::fmOn:    return wide (at (t, Param::fm)) > 0.01;
        case HiddenPatchNeed::nothing: break;
    }

    return true;
}

bool ScoreSheet::countsInSection (int p) const
{
    if (! isParameterRelevant (p, 1) && ! isParameterRelevant (p, 0))
        return false;

    const auto unlock = unlockValues[(std::size_t) p];

    // The LFO wave counts for any nonzero unlock value, while the other parameters need exactly 1.
    if (p == Param::lfoWave)
        return unlock != 0;

    if (unlock != 1)
        return false;

    // Where the LFO may be edited but the pulse width may not, oscillator 1's
    // wave only counts once the user has changed it.
    if (p == Param::osc1Wave && unlockValues[Param::osc1PW] == 0 && unlockValues[Param::lfoDest] != 0
        && at (targetValues, Param::lfoDest) != (float) kLfoToPulseWidth)
        return differ (at (userValues, Param::osc1Wave), at (targetValues, Param::osc1Wave));

    return true;
}

void ScoreSheet::scoreSection (int s)
{
    const auto& row = gradedSections[(std::size_t) s];
    // The score is points over maxima, and the relevance is maxima over weights. Parameters of
    // weight 4 and 2 with maxima of 2 each and scores of 1 and 2 give a score of 3 / 4 = 0.75 and
    // a relevance of 4 / 6 = 0.67.
    float sumScores = 0.0f, sumMaxima = 0.0f, sumWeights = 0.0f;

    for (const auto p : row.parameters)
    {
        if (s == Section::osc2Sec && p == Param::osc2Semi && whole (at (targetValues, Param::ring)) != 0)
            continue;

        if (! countsInSection (p))
            continue;

        // A swept main parameter makes the section's other parameters weigh more.
        const auto main = row.mainParameter;

        if (main >= 0 && p != main)
        {
            if (const auto mainPartner = getModulationPartner (main); mainPartner >= 0)
            {
                // Called for its side effect: it updates the stored weights of the main parameter
                // and its partner, which the sum below reads. The returned pair is not needed
                // here.
                scoreModulatedParameter (s, main);
                const auto base = gradedParameters[(std::size_t) main].weight;
                const auto swept = w0 (main) + w0 (mainPartner);

                // A table weight of 4 whose stored weights now add up to 6 raises this parameter
                // by 1.5. The change must come before the parameter is scored, since the scoring
                // rules read the stored weight.
                if (swept > base)
                    weight (0, p) *= swept / base;
            }
        }

        const auto partner = getModulationPartner (p);
        const auto pair = partner >= 0 ? scoreModulatedParameter (s, p) : scorePlainParameter (s, p);

        // The weight is read after scoring because several rules rewrite it. A parameter that
        // dropped out with a maximum of 0 adds no weight, so it does not pull the relevance down.
        if (wide (pair.maximum) > 0.001)
            sumWeights += w0 (p);

        sumMaxima += pair.maximum;
        sumScores += pair.score;

        // The partner has no turn of its own in the pair, so its weight is added here, even when
        // the pair's maximum is 0.
        if (partner >= 0)
            sumWeights += w0 (partner);
    }

    // Nothing counted: 0 / 0, which the roll-up leaves out.
    score (1, s) = sumScores / sumMaxima;
    relevance (1, s) = sumMaxima / sumWeights;
}

ScorePair ScoreSheet::scorePlainParameter (int s, int p)
{
    switch (p)
    {
        case Param::osc1Wave:
        case Param::osc2Wave:  return scoreWave (p);
        case Param::subWave:   return scoreSubWave();
        case Param::osc2Semi:  return scoreOsc2Semi (s);
        case Param::osc1Fine:  return scoreFineDetune (s, Param::osc1Fine);
        case Param::start:     return scoreStart (s);
        case Param::cutoff:    return scoreCutoffAlone (s);
        case Param::mono:      return scoreVoiceMode();

        // FM keeps its full weight as the maximum, where scoreControl would scale it by the
        // distance from neutral.
        case Param::fm:
            return scoreByTolerance (s, Param::fm, { 0.0f, w0 (Param::fm) },
                                     (float) getSliderStepIndex (Param::fm, at (targetValues, Param::fm)),
                                     (float) getSliderStepIndex (Param::fm, at (userValues, Param::fm)));

        default:               return scoreControl (s, p);
    }
}

ScorePair ScoreSheet::scoreWave (int p)
{
    const auto& t = targetValues;

    // The cut is written to the sheet before w is read, so the section's weight sum shrinks along
    // with the maximum.
    if (wide (at (t, Param::distAmt)) > 0.001)
        weight (0, p) *= 0.25f;     // distortion blurs the waves

    const auto w = w0 (p);
    const auto cu = getWaveClass (userValues, p);
    const auto ct = getWaveClass (t, p);
    const auto near = (float) (0.38 * (double) w);

    // FM and ring modulation make the two waves one sound: both must be right.
    if (wide (at (t, Param::fm)) > 0.01 || whole (at (t, Param::ring)) != 0)
    {
        // A wrong wave on either oscillator loses all the points, with no credit for a near miss.
        if (cu != ct || ! isParameterExact (p == Param::osc1Wave ? Param::osc2Wave : Param::osc1Wave))
            return { 0.0f, w };

        // A matching sine under FM drops out: it neither earns points nor raises the maximum.
        if (ct == 5 && wide (at (t, Param::fm)) > 0.01)
            return {};

        return { w, w };
    }

    if (cu == ct)
        return { w, w };

    if (whole (at (t, Param::lfoDest)) == kLfoToPulseWidth)
        return matched (w, cu != 0);    // a swept pulse sounds like anything but a saw

    if (whole (at (t, Param::sync)) == 0)
    {
        // Without sync, triangle and sine pass for each other at 0.38 of the weight, but a smooth
        // wave against a saw or pulse earns nothing.
        if (isSmooth (cu))
            return { isSmooth (ct) ? near : 0.0f, w };

        if (isSmooth (ct))
            return { 0.0f, w };

        // With a weight of 4, saw against a normal pulse earns 1.52, but a pair with one
        // square-ish pulse earns only 1.
        return { (cu == 1 || ct == 1) ? 0.25f * w : near, w };
    }

    // Under sync a wrong smooth wave on either side earns nothing, even triangle against sine, and
    // the square-ish pulse has no lower rate.
    return { (isSmooth (cu) || isSmooth (ct)) ? 0.0f : near, w };
}

ScorePair ScoreSheet::scoreSubWave()
{
    const auto& t = targetValues;
    const auto& u = userValues;

    if (wide (at (t, Param::distAmt)) > 0.001)
        weight (0, Param::subWave) *= 0.25f;

    const auto w = w0 (Param::subWave);

    if (same (at (u, Param::subWave), at (t, Param::subWave)))
        return { w, w };

    // The wrong wave at the same loudness still earns half.
    if (same (getEffectAmount (Section::subSec, Param::subVol, u), getEffectAmount (Section::subSec, Param::subVol, t)))
        return { w * 0.5f, w };

    return { 0.0f, w };
}

// The rule depends on what the interval does in the hidden patch: a plain interval is right or
// wrong with half for a relative, FM or ring modulation allows a tolerance, and under sync the
// distance from neutral sets the worth.
ScorePair ScoreSheet::scoreOsc2Semi (int s)
{
    const auto& t = targetValues;
    const auto& u = userValues;
    const auto w = w0 (Param::osc2Semi);
    const auto hidden = at (t, Param::osc2Semi), submitted = at (u, Param::osc2Semi);
    const auto ti = whole (hidden), ui = whole (submitted);
    const auto synced = whole (at (t, Param::sync)) != 0;

    if (ti == ui)
    {
        // Two untuned oscillators give nothing to find, so a match at 0 drops out instead of
        // handing out free points.
        if (! synced)
            return ti == 0 ? ScorePair {} : ScorePair { w, w };

        // Under sync a match earns all it is worth, but that worth grows with the distance from
        // neutral.
        const auto x = scoreParameter (s, Param::osc2Semi, hidden, submitted);
        return { x, x };
    }

    if (! synced && (wide (at (t, Param::fm)) > 0.01 || whole (at (t, Param::ring)) != 0))
    {
        if (same (hidden, submitted))
            return { w, w };

        return scoreByTolerance (s, Param::osc2Semi, { 0.0f, w }, hidden, submitted);
    }

    const auto isOneOf = [ui] (std::initializer_list<int> steps) {
        for (const auto step : steps)
            if (ui == step)
                return true;
        return false;
    };

    // The submitted interval must be on the list. Hidden 5 against 12 earns half, being 7 apart;
    // hidden 12 against 24 earns nothing, being 12 apart.
    if (! synced)
    {
        // An octave or a fifth above a tuned interval sounds related: half.
        const auto related = isOneOf ({ 12, 19, 24, 31, 36 }) && ti != 0 && ti != 7 && std::abs (ti - ui) < 8;
        return { related ? w * 0.5f : 0.0f, w };
    }

    // Under sync, the octaves and fifths give no new harmonics.
    if (isOneOf ({ 0, 7, 12, 19, 24, 31, 36 }))
        return { 0.0f, w };

    const auto x = scoreParameter (s, Param::osc2Semi, hidden, submitted);
    return scoreByTolerance (s, Param::osc2Semi, { 0.0f, x }, hidden, submitted);
}

// The start phase has no fixed weight: each section derives one and stores it, so that
// scoreSection adds the right amount to its weight sum. In other sections it drops out.
ScorePair ScoreSheet::scoreStart (int s)
{
    const auto& t = targetValues;
    const auto startMatches = same (at (userValues, Param::start), at (t, Param::start));

    if (s == Section::fineSec)
    {
        // The start phase is heard in the beating of detuned oscillators, less the wider they are apart.
        const auto d = std::abs (toPerceptualScale (Param::osc1Fine, at (t, Param::osc1Fine))
                                 - toPerceptualScale (Param::osc2Fine, at (t, Param::osc2Fine)));

        if (whole (d) <= 0)
            return {};

        const auto x = scoreFineDetune (Section::fineSec, Param::osc1Fine).maximum * 0.25f;
        weight (0, Param::start) = x;
        // At 12 cents the share is 0.81 of x, at 60 cents only 0.01. The stored weight stays x, so
        // a wide detune lowers the section's relevance.
        const auto share = (float) (std::abs (1.01 - (double) d / 60.0) * (double) x);
        return matched (share, startMatches);
    }

    if (s == Section::uniSec)
    {
        if (whole (at (t, Param::unisonOn)) == 0)
            return {};

        // With four voices the detune plays no part, and the start phase is worth half the voice
        // count's weight.
        if (whole (at (t, Param::unisonVoice)) == kFourUnisonVoices)
        {
            const auto x = w0 (Param::unisonVoice) * 0.5f;
            weight (0, Param::start) = x;
            return matched (x, startMatches);
        }

        const auto a = toPerceptualScale (Param::unisonDetune, at (t, Param::unisonDetune));
        const auto b = toPerceptualScale (Param::unisonDetune, at (userValues, Param::unisonDetune));
        // The wider detune of the two patches sets the weight, as a fraction of the slider's
        // range, and a quarter of the detune's own weight is the most it can reach.
        const auto x = std::fmax (std::abs (a - kLeastDetune), std::abs (b - kLeastDetune)) / kDetuneSpan
                         * w0 (Param::unisonDetune) * 0.25f;
        weight (0, Param::start) = x;
        // The hidden detune then fades the maximum: 0.25 leaves half of x, and the top of the
        // range, 0.5, leaves nothing.
        const auto share = (float) ((1.0 - 2.0 * (double) a) * (double) x);
        return matched (share, startMatches);
    }

    return {};
}

// The cutoff is worth its weight times the factor from scoreCutoff, and the distance in slider
// steps decides how much of that is kept.
ScorePair ScoreSheet::scoreCutoffAlone (int s)
{
    const auto& t = targetValues;
    const auto& u = userValues;
    const auto w = w0 (Param::cutoff);
    const auto hidden = at (t, Param::cutoff), submitted = at (u, Param::cutoff);

    const auto c = scoreCutoff (toPerceptualScale (Param::cutoff, hidden), toPerceptualScale (Param::cutoff, submitted)) * w;

    const auto hiddenStep = getSliderStepIndex (Param::cutoff, hidden);
    const auto userStep = getSliderStepIndex (Param::cutoff, submitted);
    const auto d = std::abs (hiddenStep - userStep);

    // A high-pass filter's steps weigh less where the ear hears little change.
    const auto bothLow = wide (hidden) < 0.53 && wide (submitted) < 0.53;
    const auto bothHigh = wide (hidden) > 0.71 && wide (submitted) > 0.71;
    const auto x = (at (t, Param::filterType) == (float) kHighPass && (bothLow || bothHigh))
                     ? (float) d / 0.55f
                     : (float) d / gradedParameters[Param::cutoff].tolerance;

    constexpr int kTopStep = 8;
    // Eight tolerances of distance cost everything and four cost half; anything further is capped,
    // so the score cannot go below 0.
    auto y = std::fmin (8.0f, x) * 0.125f;

    // A single step between the top position and its neighbour costs a fixed 24 percent, whatever
    // the tolerance.
    if (d == 1 && (hiddenStep == kTopStep || userStep == kTopStep))
        y = 0.24f;

    ScorePair pair { c - y * c, c };

    // A cutoff rightly left at neutral gets a small fixed credit: a weight of 5 gives 0.6 as both
    // score and maximum. The credit is withheld when the LFO destination is editable while
    // osc1Fine is locked.
    if (! (unlockValues[Param::lfoDest] != 0 && unlockValues[Param::osc1Fine] == 0)
        && same (hidden, getNeutralValue (Param::cutoff, s)) && isParameterExact (Param::cutoff))
        pair = { w * 0.12f, w * 0.12f };

    return pair;
}

ScorePair ScoreSheet::scoreVoiceMode()
{
    const auto& t = targetValues;
    const auto& u = userValues;
    const auto w = w0 (Param::mono);
    const auto mode = voiceMode (t);

    if (voiceMode (u) != mode)
        return { 0.0f, w };

    switch (mode)
    {
        // Correct mono drops out unless it is primary, though a wrong mode has already cost the
        // full weight above.
        case VoiceMode::mono:   return isPrimary (Param::mono) ? ScorePair { w, w } : ScorePair {};
        case VoiceMode::legato: return { w, w };
        case VoiceMode::poly:   break;
    }

    // Fewer voices than the hidden patch cost one weight unit per voice.
    const auto userVoices = whole (at (u, Param::voiceCount));
    const auto hiddenVoices = whole (at (t, Param::voiceCount));

    if (userVoices >= hiddenVoices)
        return { w, w };

    // With a weight of 4, two voices against four leave 4 - 2 - 0.05 = 1.95. Extra voices cost
    // nothing, and a large shortage stops at 0.
    const auto x = (double) w + (double) (userVoices - hiddenVoices) - 0.05;
    return { x < 0.0 ? 0.0f : (float) x, w };
}

ScorePair ScoreSheet::scoreControl (int s, int p)
{
    const auto kind = parameterTable[(std::size_t) p].kind;
    const auto w = w0 (p);

    if (kind == ParameterKind::button || kind == ParameterKind::comboBox)
    {
        auto most = w;

        if (p == Param::pbRange)
        {
            most = w * 0.25f;

            // A hidden bend range at its default drops out, even if the user changed it, unless it
            // is primary.
            if (whole (at (targetValues, Param::pbRange)) == kDefaultBend && ! isPrimary (Param::pbRange))
                return {};
        }

        if (isParameterExact (p))
            return { most, most };

        // A wrong choice earns nothing, except that a wrong unison voice count still earns half
        // its weight.
        return { p == Param::unisonVoice ? w0 (Param::unisonVoice) * 0.5f : 0.0f, most };
    }

    // The pulse widths earn no points of their own, because scoreWave already judges them through
    // the wave class.
    if (p == Param::osc1PW || p == Param::osc2PW)
        return {};

    const auto onScale = [this, p] (const Patch& patch) {
        return isComparedBySteps (p) ? (float) getSliderStepIndex (p, at (patch, p)) : toPerceptualScale (p, at (patch, p));
    };

    const auto a = onScale (targetValues);
    const auto b = onScale (userValues);
    // x is the most this control can earn. It is reduced before the tolerance step, so score and
    // maximum shrink together.
    auto x = scoreParameter (s, p, a, b);

    if (p == Param::porta)
        x *= 0.5f;
    else if (p == Param::mainVol)
        x *= 0.25f;

    // With both patches at neutral, x can be 0 and the pair empty, which is why the primary case
    // below sets its own. The rates and the delay time keep a fixed weight in scoreParameter and
    // do not need it.
    auto pair = scoreByTolerance (s, p, { 0.0f, x }, a, b);

    // A primary parameter left at neutral, as in the hidden patch, is right in full.
    if (p != Param::lfoRate && p != Param::chorusRate && p != Param::delayTime
        && same (toPerceptualScale (p, at (targetValues, p)), getNeutralValue (p, s))
        && isPrimary (p) && isParameterExact (p))
        pair = { 1.0f, 1.0f };

    return pair;
}

} // namespace tonequill
