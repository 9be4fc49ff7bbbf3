// The roll-up of a graded patch: the 24 section scores fold into the seven
// categories and those into the overall score, with the cross-section rules
// that only make sense once every section is scored. Message thread.

#include "ScoreSheet.h"

#include "GradingNumbers.h"

namespace tonequill
{

using namespace grading;

namespace
{
    // These ids are compared with the selector values in the patches, either after whole() or as
    // exact floats, so they must keep in step with the order of the choices there.
    constexpr int kMEnvToOsc2Pitch = 3, kMEnvToPitch = 4, kMEnvToFm = 5;
    constexpr int kLfoToPitch = 2, kLfoToCutoff = 9, kLfoToPan = 10;
    constexpr int kWheelToCutoff = 2, kWheelToRes = 3, kWheelToLfoAmount = 4, kWheelToLfoRate = 5;
    constexpr int kVelocityToVolume = 2, kVelocityToCutoff = 3, kVelocityToFilterEnvelope = 4;
    constexpr int kHighPass = 3, kBandPass = 4;

    /** The sections that join the category their rules choose, in the order they are appended. */
    constexpr int kRuleSections[] { Section::lfoSec, Section::mEnvSec, Section::mwSec, Section::velSec };

    /** The most children a level-2 item can have: timbreSec's eight and the four rule sections. */
    constexpr int kMostChildren = IndexList::kCapacity + 4;

    /** The smaller of two amounts divided by the larger; 0 when both are (nearly) nothing. */
    float ratio (float a, float b)
    {
        // Without this test two zero amounts would give 0 / 0, and the NaN would drop the section
        // from the roll-up.
        if (wide (a) < 0.0001 && wide (b) < 0.0001)
            return 0.0f;

        // With one amount at zero the quotient is 0 or infinity, and infinity inverts to 0, so an
        // effect present in only one patch yields 0. 0.2 against 0.8 gives 0.25 in either order,
        // since 4 is inverted.
        const auto q = a / b;
        return q > 1.0f ? 1.0f / q : q;
    }

    // An exponent below 1 softens a mismatch: a ratio of 0.25 becomes about 0.57 at 0.4 and about
    // 0.44 at 0.6, while 0 and 1 stay as they are.
    float powerOf (float r, double exponent) { return (float) std::pow ((double) r, exponent); }

    /** A destination selector's value: the hidden patch's, or the user's when the hidden one is off. */
    int destinationOf (const Patch& t, const Patch& u, int selector)
    {
        // Ids 0 and 1 count as off. When both patches are off the result is still below 2, which
        // the category rules turn into -1.
        const auto d = whole (at (t, selector));
        return d < 2 ? whole (at (u, selector)) : d;
    }
}

// Level 2 must be rolled up before level 3, because each pass reads the scores, weights and
// relevances of the level below. The adjustments multiply those values in place, so a second pass
// over the same scores would apply them twice.
void ScoreSheet::rollUpLevel (int level)
{
    const auto below = level - 1;
    const auto itemCount = levelCounts[(std::size_t) level];

    for (int item = 0; item < itemCount; ++item)
    {
        std::array<int, kMostChildren> children {};
        // The writes into children are not bounds-checked, so a new entry in kRuleSections also
        // needs a larger kMostChildren.
        int childCount = 0;

        if (level == 2)
        {
            for (const auto section : gradedCategories[(std::size_t) item].sections)
                children[(std::size_t) childCount++] = section;

            for (const auto section : kRuleSections)
            {
                // A section whose category is -1 matches no item, so it never reaches the overall
                // score.
                if (getRuleSectionCategory (section) == item)
                {
                    // The weight is assigned here, before the child loop multiplies it by the
                    // effect amounts. Assigning it later would wipe out that adjustment, and the
                    // mwSec case can also assign lfoSec's weight anew.
                    setRuleSectionWeight (section);
                    children[(std::size_t) childCount++] = section;
                }
            }
        }
        else
        {
            for (int category = 0; category < kNumCategories; ++category)
                children[(std::size_t) childCount++] = category;
        }

        // The score is a mean weighted by relevance times weight, and the relevance is that
        // effective weight over the plain one. Two children of weight 4 with relevances 1 and 0.5
        // and scores 1 and 0 give 4 / 6 = 0.67, with a relevance of 6 / 8 = 0.75.
        float sumWeights = 0.0f, sumEffective = 0.0f, sumScored = 0.0f;

        for (int i = 0; i < childCount; ++i)
        {
            const auto child = children[(std::size_t) i];

            // A score of -99 or less marks a child that was left unscored, and NaN one in which
            // nothing counted. Both must stay out of all three sums, since a single NaN would
            // spoil the whole item.
            if (const auto s = score (below, child); wide (s) <= -99.0 || std::isnan (s))
                continue;

            if (level == 2)
                adjustSection (child);
            else
                adjustCategory (child);

            // Weight, relevance and score are read only now, because the adjustment above may have
            // changed all three.
            const auto w = weight (below, child);
            auto y = relevance (below, child) * w;
            // The score decides how far the lift below goes. From an effective weight of 1, a
            // score of 1 lifts shaping to 3, a score of 0.75 to 2, and 0.5 or less leaves it at 1.
            const auto s = score (below, child);

            // A well-matched filter counts at least as much as a weight of 3.
            if (level == 3 && child == Category::shapingSec && y < 3.0f)
                y += std::fmax (0.0f, s - 0.5f) * 2.0f * (3.0f - y);

            sumWeights += w;
            sumEffective += y;
            sumScored += y * s;
        }

        // A quotient by zero is kept as it comes out: the level above leaves it out.
        if (wide (sumWeights) > 0.000001)
        {
            score (level, item) = sumScored / sumEffective;
            relevance (level, item) = sumEffective / sumWeights;
        }
    }
}

// The hidden patch's destination picks the category, but a modulation that only the user switched
// on is still placed by the user's destination, so it can cost points there. -1 means the section
// belongs nowhere.
int ScoreSheet::getRuleSectionCategory (int section) const
{
    const auto& t = targetValues;
    const auto& u = userValues;

    switch (section)
    {
        case Section::lfoSec:
            return getLfoDestCategory();

        case Section::mEnvSec:
            switch (destinationOf (t, u, Param::mEnvDest))
            {
                case kMEnvToOsc2Pitch:
                case kMEnvToFm:         return Category::timbreSec;
                case kMEnvToPitch:      return Category::pitchSec;
                default:                return -1;
            }

        case Section::mwSec:
            switch (destinationOf (t, u, Param::mwDest))
            {
                case kWheelToCutoff:
                case kWheelToRes:       return Category::shapingSec;
                case kWheelToLfoAmount:
                // The wheel follows the LFO it controls, so both land in the same category.
                case kWheelToLfoRate:   return getLfoDestCategory();
                default:                return -1;
            }

        case Section::velSec:
            switch (destinationOf (t, u, Param::velDest))
            {
                case kVelocityToVolume:         return Category::volumeSec;
                case kVelocityToCutoff:
                case kVelocityToFilterEnvelope: return Category::shapingSec;
                default:                        return -1;
            }

        default:
            return -1;
    }
}

// Unlike the category, the weight looks at the hidden patch's destination alone: a modulation that
// only the user switched on gets the default of 4. Otherwise a section mostly borrows the weight
// of the section it modulates.
void ScoreSheet::setRuleSectionWeight (int section)
{
    const auto& t = targetValues;
    const auto& u = userValues;
    constexpr float kDefaultWeight = 4.0f;

    switch (section)
    {
        case Section::lfoSec:
            setLfoSectionWeight();
            break;

        case Section::mEnvSec:
        {
            const auto d = whole (at (t, Param::mEnvDest));
            weight (1, section) = d == kMEnvToOsc2Pitch ? w1 (Section::syncSec)
                                : d == kMEnvToFm        ? w1 (Section::fmSec)
                                                        : kDefaultWeight;
            break;
        }

        case Section::mwSec:
        {
            auto& w = weight (1, section);

            switch (whole (at (t, Param::mwDest)))
            {
                case kWheelToCutoff:    w = w1 (Section::cutoffSec); break;
                case kWheelToRes:       w = w1 (Section::cutoffSec) * 0.5f; break;
                // The LFO's own weight has to be set first, because the wheel then copies it.
                case kWheelToLfoAmount: setLfoSectionWeight(); w = w1 (Section::lfoSec); break;

                case kWheelToLfoRate:
                {
                    setLfoSectionWeight();
                    // The deeper LFO of the two patches scales the weight, so depths of 0.3 and
                    // 0.6 give 0.6 times the LFO's weight.
                    const auto& p = at (t, Param::lfoAmt) > at (u, Param::lfoAmt) ? t : u;
                    w = w1 (Section::lfoSec) * at (p, Param::lfoAmt);
                    break;
                }

                default:                w = kDefaultWeight; break;
            }
            break;
        }

        case Section::velSec:
        {
            auto& w = weight (1, section);

            switch (whole (at (t, Param::velDest)))
            {
                case kVelocityToFilterEnvelope:
                {
                    // The patch with the larger velocity amount supplies the filter envelope's
                    // effect amount; on a tie it is the user's.
                    const auto& p = at (t, Param::velAmt) > at (u, Param::velAmt) ? t : u;
                    w = w1 (Section::fEnvSec) * getEffectAmount (Section::fEnvSec, Param::fEnvAmt, p);
                    break;
                }

                case kVelocityToCutoff: w = w1 (Section::cutoffSec); break;
                default:                w = kDefaultWeight; break;
            }
            break;
        }

        default:
            break;
    }
}

//==============================================================================
void ScoreSheet::adjustSection (int section)
{
    // A section that lists effect parameters is adjusted once for each of them, so their factors
    // multiply up. It then returns, and the switch below handles only sections with an empty list.
    const auto& row = gradedSections[(std::size_t) section];

    for (const auto p : row.effectParameters)
        adjustSectionForEffect (section, p);

    if (row.effectParameters.size > 0)
        return;

    const auto& t = targetValues;
    const auto& u = userValues;

    // An effect switched on in one patch and off in the other is simply wrong.
    const auto switchedDifferently = [&] (int mix) {
        // Both conditions are needed: two mixes of 0.3 and 0.6 differ but are both on, and that is
        // left to the tolerance scoring.
        return differ (at (t, mix), at (u, mix)) && (wide (at (t, mix)) < 0.001 || wide (at (u, mix)) < 0.001);
    };

    switch (section)
    {
        case Section::aEnvSec:
        {
            const auto anyUnlocked = unlockValues[Param::aAmpEnv] != 0 || unlockValues[Param::dAmpEnv] != 0
                                  || unlockValues[Param::sAmpEnv] != 0 || unlockValues[Param::rAmpEnv] != 0;

            // A result of -0.9 or less means there is no weight to use, and the relevance from the
            // section scoring stays.
            if (anyUnlocked)
                if (const auto g = getEnvelopeSectionWeight (Section::aEnvSec); wide (g) > -0.9)
                    relevance (1, section) = g;
            break;
        }

        case Section::phaserSec:
            if (switchedDifferently (Param::phaserMix))
                score (1, section) = 0.0f;
            break;

        case Section::reverbSec:
            if (switchedDifferently (Param::reverbMix))
                score (1, section) = 0.0f;
            break;

        case Section::fineSec:
        case Section::uniSec:
        case Section::chorusSec:
            applyDetuneRule();
            break;

        default:
            break;
    }
}

// getDetuneSection names the section that gives a patch its width, or -1 for none. The rule
// compares these places rather than single controls, because fine detune, unison and chorus can
// stand in for one another.
void ScoreSheet::applyDetuneRule()
{
    const auto& t = targetValues;
    const auto& u = userValues;
    const auto userWidth = getDetuneSection (u);
    const auto hiddenWidth = getDetuneSection (t);

    // Only a section that holds a score is changed: one left unscored (its
    // controls locked, or nothing in it counted) stays out of the roll-up.
    const auto scored = [this] (int section) {
        const auto s = score (1, section);
        return wide (s) > -99.0 && ! std::isnan (s);
    };

    if (userWidth == hiddenWidth)
    {
        if (userWidth == Section::fineSec && scored (Section::fineSec))
            score (1, Section::fineSec) *= ratio (toPerceptualScale (Param::oscMix, at (u, Param::oscMix)),
                                                  toPerceptualScale (Param::oscMix, at (t, Param::oscMix)));
        return;
    }

    if (userWidth == -1 || hiddenWidth == -1)
    {
        // Only one patch has any width. The section keeps its weight, so the zero costs it in
        // full.
        if (const auto named = userWidth == -1 ? hiddenWidth : userWidth; scored (named))
            score (1, named) = 0.0f;
        return;
    }

    // The width comes from another place: half for the user's, nothing for the hidden one's.
    if (scored (userWidth))
        score (1, userWidth) = 0.5f;

    if (scored (hiddenWidth))
    {
        // Zero weight and relevance take the hidden patch's section out of the sums. The user's
        // section already carries the loss at half score, so the same mistake is not charged
        // twice.
        weight (1, hiddenWidth) = 0.0f;
        relevance (1, hiddenWidth) = 0.0f;
        score (1, hiddenWidth) = 0.0f;
    }
}

void ScoreSheet::adjustSectionForEffect (int c, int p)
{
    const auto& t = targetValues;
    const auto& u = userValues;

    auto eT = getEffectAmount (c, p, t);
    auto eU = getEffectAmount (c, p, u);
    // The larger amount sets the weight, so an effect the hidden patch lacks still costs: amounts
    // of 0 and 0.8 give a weight factor of 0.8 and a ratio of 0. For the oscillator mix the hidden
    // amount alone decides.
    const auto m = (eU > eT && p != Param::oscMix) ? eU : eT;
    auto r = ratio (eT, eU);

    auto& w = weight (1, c);
    auto& rel = relevance (1, c);
    auto& s = score (1, c);

    const auto differs = [&] (int parameter) { return differ (at (u, parameter), at (t, parameter)); };

    switch (c)
    {
        case Section::osc1Sec:
        case Section::osc2Sec:
        {
            w *= m;

            // One oscillator mixed out on purpose to hear the other, detuned, alone.
            const auto first = c == Section::osc1Sec;
            // The exception needs the hidden fine tunes to differ, the mix at this oscillator's
            // silent end (above 0.99 for the first, below 0.01 for the second) and the remaining
            // oscillator's wave to be right.
            const auto mix = wide (at (u, Param::oscMix));

            if (whole (at (t, Param::osc1Fine)) != whole (at (t, Param::osc2Fine)) && (first ? mix > 0.99 : mix < 0.01)
                && ! differs (first ? Param::osc2Wave : Param::osc1Wave))
                s = rel;
            else
                s *= powerOf (r, 0.4);
            break;
        }

        case Section::subSec:
            w *= m;
            s *= r;
            break;

        case Section::syncSec:
        case Section::ringSec:
            w *= m;

            // Sync counts with its whole weight, however little of it the section scoring found
            // relevant.
            if (c == Section::syncSec)
                rel = 1.0f;

            s *= powerOf (r, 0.6);

            if (differs (c == Section::syncSec ? Param::sync : Param::ring))
                s = 0.0f;
            break;

        case Section::fmSec:
            w *= m;

            // The fm amount itself is already judged by tolerance, so here it only brings in the
            // wave check. Another effect parameter scales the score by its ratio instead.
            if (p == Param::fm)
            {
                if (differs (Param::osc1Wave) || differs (Param::osc2Wave))
                    s = 0.0f;
            }
            else
            {
                s *= powerOf (r, 0.6);
            }
            break;

        case Section::lfoSec:
        {
            // Pitch and pan sweeps are heard alike at any depth: the depth moves the relevance.
            const auto destination = at (t, Param::lfoDest);

            // Either way the effective weight is the same, but only the relevance route keeps the
            // plain weight in the category's sum. With a weight of 4 and a depth of 0.5 the
            // effective weight is 2, while the sum gains 4 instead of 2, so the category's
            // relevance falls.
            if (destination == (float) kLfoToPitch || destination == (float) kLfoToPan)
                rel *= m;
            else
                w *= m;

            s *= r;

            if (differs (Param::lfoDest))
                s = 0.0f;
            break;
        }

        case Section::mEnvSec:
        {
            if (at (t, Param::mEnvDest) == (float) kMEnvToPitch)
                rel = getEnvelopeAudibility (Section::mEnvSec) * m;
            else
                w *= m;

            const auto onFm = whole (at (t, Param::mEnvDest)) == kMEnvToFm;

            // Outside FM the amounts are compared by slider step, so the ratio follows the
            // positions the user can choose rather than the raw values.
            if (! onFm)
            {
                eT = (float) getSliderStepIndex (Param::mEnvAmt, eT);
                eU = (float) getSliderStepIndex (Param::mEnvAmt, eU);
                r = ratio (eT, eU);
            }

            // On FM the depth is averaged in, so a ratio of 0.5 with a perfect score leaves 0.75.
            // Elsewhere it multiplies and leaves 0.5.
            s = onFm ? (r + s) * 0.5f : s * r;

            if (differs (Param::mEnvDest))
                s = 0.0f;
            break;
        }

        case Section::fEnvSec:
        {
            rel = envelopeWeightOrNothing (Section::fEnvSec) * m;

            // When the envelope drives the filter nearly open in both patches, a missing envelope
            // is not held against the user.
            const auto bothOpen = at (t, Param::cutoff) + at (t, Param::fEnvAmt) > kNearlyOpen
                               && at (u, Param::cutoff) + at (u, Param::fEnvAmt) > kNearlyOpen;

            // One patch without a filter envelope scores nothing, unless the hidden velocity
            // drives that envelope: velocity then adds depth of its own, and a zero amount need
            // not mean silence.
            if (! bothOpen && differs (Param::fEnvAmt)
                && (wide (at (u, Param::fEnvAmt)) < 0.001 || wide (at (t, Param::fEnvAmt)) < 0.001)
                && whole (at (t, Param::velDest)) != kVelocityToFilterEnvelope)
                s = 0.0f;
            break;
        }

        case Section::mwSec:
            rel *= m;
            s *= r;
            break;

        case Section::velSec:
            rel *= m;

            // Velocity is heard through the filter envelope here, so it can matter no more than
            // that envelope does.
            if (whole (at (t, Param::velDest)) == kVelocityToFilterEnvelope)
                rel *= envelopeWeightOrNothing (Section::fEnvSec);

            s *= r;
            break;

        case Section::delaySec:
        {
            // The depth of the delay moves only the relevance. The score changes just when one
            // patch has the delay and the other has not.
            rel *= m;

            const auto hiddenOn = wide (at (t, Param::delayMix)) > 0.001, userOn = wide (at (u, Param::delayMix)) > 0.001;
            const auto hiddenOff = wide (at (t, Param::delayMix)) < 0.001, userOff = wide (at (u, Param::delayMix)) < 0.001;

            if ((hiddenOn && userOff) || (userOn && hiddenOff))
                s = 0.0f;
            break;
        }

        default:
            break;
    }
}

//==============================================================================
void ScoreSheet::adjustCategory (int category)
{
    const auto& t = targetValues;

    if (category == Category::shapingSec)
    {
        // A band-pass on either side keeps part of the score: 0.8 becomes 0.24 clean and 0.52
        // under distortion. Any other mismatch of types brings it to 0.
        const auto hiddenType = whole (at (t, Param::filterType));
        const auto userType = whole (at (userValues, Param::filterType));

        if (hiddenType != userType)
        {
            // A band-pass against another type still shares some of the sound, more so under distortion.
            if (hiddenType == kBandPass || userType == kBandPass)
                score (2, category) *= wide (at (t, Param::distAmt)) < 0.01 ? 0.3f : 0.65f;
            else
                score (2, category) = 0.0f;
        }
    }

    // A filter that stays closed hides the timbre, so these categories weigh less. Distortion in
    // the hidden patch exempts timbreSec but not timbreMoveSec.
    if (category == Category::timbreMoveSec || (category == Category::timbreSec && wide (at (t, Param::distAmt)) < 0.001))
        weight (2, category) *= getOpenness();
}

float ScoreSheet::getOpenness() const
{
    const auto& t = targetValues;

    if (unlockValues[Param::cutoff] == 0 || at (t, Param::filterType) == (float) kHighPass)
        return 1.0f;

    // How far the filter opens at its peak, from the cutoff and everything that sweeps it.
    const auto c0 = at (t, Param::cutoff);
    // The reach is what an amount can really add before the filter is fully open: from a cutoff
    // already at kOpenCutoff, a positive amount adds 0.
    const auto reach = [c0] (float amount) { return std::fmin (kOpenCutoff, amount + c0) - c0; };

    auto x = reach (at (t, Param::fEnvAmt));

    if (wide (at (t, Param::fEnvAmt)) > 0.001)
        x *= getEnvelopeAudibility (Section::fEnvSec);

    // The LFO swings to both sides of the cutoff, so only half its amount counts upwards.
    const auto l = whole (at (t, Param::lfoDest)) == kLfoToCutoff ? reach (at (t, Param::lfoAmt) * 0.5f) : 0.0f;
    const auto mw = reach (at (t, Param::mwAmt));
    const auto vel = reach (at (t, Param::velAmt));
    // Each reach is capped alone, but together they can still pass the top, hence the second cap.
    const auto v = std::fmin (kOpenCutoff, x + c0 + l + mw + vel) / kOpenCutoff;

    if (wide (v) > 0.8)
        return 1.0f;

    // The middle band is stretched so that it climbs from 0.53 towards 1: 0.67 gives 0.14 / 0.28 x
    // 0.47 + 0.53, about 0.765. At or below 0.53 the value is used as it is.
    if (wide (v) > 0.53)
    {
        const auto a = (float) ((double) v - 0.53);
        return a / 0.28f * 0.47f + (v - a);
    }

    return v;
}

} // namespace tonequill
