// The grading's measures of how strongly a setting acts on the sound: an
// envelope's audibility and its section's weight, a parameter's effect amount
// and its distance from neutral, the neutral values themselves, and which
// modulation sweeps a parameter. Message thread.

#include "ScoreSheet.h"

#include "GradingNumbers.h"

namespace tonequill
{

using namespace grading;

namespace
{
    // Terms that count are computed as 0 or more, so -1 stays distinguishable from a term that is
    // present but weak.
    constexpr float kAbsent = -1.0f;           // an envelope term that does not count
    constexpr double kPresent = -0.9;          // terms above this were set

    // Item ids of the selectors the rules read.
    constexpr int kMEnvToOsc2Pitch = 3, kMEnvToFm = 5;
    constexpr int kLfoToPitch = 2, kLfoToOsc2Pitch = 4, kLfoToPulseWidth = 5, kLfoToVolume = 8,
                  kLfoToCutoff = 9, kLfoToPan = 10;
    constexpr int kWheelToCutoff = 2, kWheelToLfoAmount = 4;
    // isParameterExact() and filterEnvelopeActs() test these ids as the bare numbers 3 and 4, so a
    // renumbering has to reach them too.
    constexpr int kVelocityToVolume = 2, kVelocityToCutoff = 3, kVelocityToFilterEnvelope = 4;
    constexpr int kSubPulse = 2;
    constexpr int kLowPass = 1;
}

int getDetuneSection (const Patch& p)
{
    const auto mix = wide (at (p, Param::oscMix));

    // The order of the tests is the precedence: at a mix of 0.5 with tunes 7 and 0 the answer is
    // fineSec even if unison and chorus are on. Equal tunes, or oscillator 2 tuned higher, fall
    // through to the next test.
    if (mix > 0.01 && mix < 0.99 && whole (at (p, Param::osc1Fine)) > whole (at (p, Param::osc2Fine)))
        return Section::fineSec;

    if (whole (at (p, Param::unisonOn)) != 0)
        return Section::uniSec;

    if (wide (at (p, Param::chorusMix)) > 0.01)
        return Section::chorusSec;

    return -1;
}

float ScoreSheet::getEnvelopeAudibility (int s) const
{
    const auto& t = targetValues;
    const auto& u = userValues;

    // Maps the decay's share of its span onto the upper half of the range, capped at 1: a share of
    // 0.4 gives 0.7, and a share near 0 still gives 0.5.
    const auto decayAudibility = [] (int decay, float value) {
        const auto share = toPerceptualScale (decay, value) / parameterSpan (decay);
        return (float) std::fmin (1.0, (double) share * 0.5 + 0.5);
    };

    if (s == Section::fEnvSec)
    {
        // A high sustain in either patch keeps the envelope near its peak, so it counts as fully
        // heard whatever the decay.
        if (wide (at (t, Param::sFilEnv)) > 0.9 || wide (at (u, Param::sFilEnv)) > 0.9)
            return 1.0f;

        // The longer of the two decays is used, so both patches are measured with the same
        // audibility.
        return decayAudibility (Param::dFilEnv, std::fmax (at (t, Param::dFilEnv), at (u, Param::dFilEnv)));
    }

    if (s == Section::mEnvSec)
        return decayAudibility (Param::dModEnv, std::fmax (at (t, Param::dModEnv), at (u, Param::dModEnv)));

    return 0.0f;
}

float ScoreSheet::getEffectAmount (int s, int p, const Patch& patch) const
{
    const auto& t = targetValues;
    const auto& u = userValues;
    // The user's patch is recognised by address, not content. Passing a copy of userValues would
    // skip the limits on excess wheel and velocity amounts below.
    const auto isUser = &patch == &userValues;

    const auto x = p == Param::delayMix ? (float) getSliderStepIndex (Param::delayMix, at (patch, p))
                                        : toPerceptualScale (p, at (patch, p));
    // The setting's height above its minimum, counted in tolerance units. Several sections below
    // discard it and work from raw values.
    auto e = (x - parameterMinimum (p)) / getParameterTolerance (p);

    switch (s)
    {
        case Section::osc1Sec:
            // The mix rises towards oscillator 2, so oscillator 1's strength is the complement.
            return 1.0f - e;

        case Section::fmSec:
        {
            if (p == Param::oscMix)
                return 1.0f - e;

            if (p != Param::fm)
                return e;

            // With the mod envelope on FM, the envelope's peak takes over as far as its decay is heard.
            auto f = at (patch, Param::fm);

            // The hidden patch's routing is applied to both patches, while the amounts come from
            // the patch being measured. With a maximum of 100, FM 20, envelope amount 0.5 and
            // audibility 0.8 give 20 + 0.8 * (50 - 20) = 44, returned as 0.44.
            if (whole (at (t, Param::mEnvDest)) == kMEnvToFm)
                f = f + getEnvelopeAudibility (Section::mEnvSec)
                          * (at (patch, Param::mEnvAmt) * parameterMaximum (Param::fm) - f);

            return f / parameterMaximum (Param::fm);
        }

        case Section::subSec:
        {
            // The sub's level in steps; a pulse sub is heard more strongly than a triangle.
            const auto n = getSliderStepIndex (p, at (patch, p));

            if (n == 0)
                return 0.0f;

            // From the third step up the strength stays at 2 for a pulse and 1.5 otherwise, so
            // callers must accept results above 1.
            if (at (patch, Param::subWave) == (float) kSubPulse)
                return n == 1 ? 1.0f : n == 2 ? 1.5f : 2.0f;

            return n == 1 ? 0.5f : n == 2 ? 1.0f : 1.5f;
        }

        case Section::fEnvSec:
        {
            // Finds the cutoff the envelope reaches at its peak, so the strength reflects the
            // distance really travelled and not the amount dialled in.
            auto g = at (patch, Param::cutoff) + at (patch, Param::fEnvAmt);

            if (whole (at (patch, Param::velDest)) == kVelocityToFilterEnvelope)
                g += at (patch, Param::velAmt);

            // Travel beyond the open filter is cut off before the root is taken. With the cutoff
            // at a quarter of kOpenCutoff and an amount that overshoots, the result is sqrt(0.75),
            // about 0.87.
            e = std::sqrt ((std::fmin (kOpenCutoff, g) - at (patch, Param::cutoff)) / kOpenCutoff);

            if (whole (at (t, Param::velDest)) == kVelocityToFilterEnvelope
                && same (at (u, Param::velDest), at (t, Param::velDest)))
            {
                // When both patches send velocity to the envelope, half the velocity amount is
                // added on top: 0.7 with an amount of 0.4 gives 0.9, and sums from 1 up are held
                // at 1.
                const auto boosted = (double) e + 0.5 * (double) at (patch, Param::velAmt);
                return boosted >= 1.0 ? 1.0f : (float) boosted;
            }

            return e;
        }

        case Section::mEnvSec:
            return wide (at (patch, Param::mEnvDest)) > 1.0 ? at (patch, Param::mEnvAmt) : 0.0f;

        case Section::lfoSec:
        {
            if (! (wide (at (patch, Param::lfoDest)) > 1.0))
                return 0.0f;

            e = at (patch, Param::lfoAmt);

            // With the wheel feeding the LFO amount in both patches, the LFO is judged with the
            // wheel fully up: 0.7 plus 0.5 is held at 1. This returns before the curve below is
            // applied.
            if (whole (at (t, Param::mwDest)) == kWheelToLfoAmount && same (at (u, Param::mwDest), at (t, Param::mwDest)))
            {
                e = e + at (patch, Param::mwAmt);
                return e > 1.0f ? 1.0f : e;
            }

            const auto destination = whole (at (t, Param::lfoDest));

            // Weak volume and pan sweeps are pushed down further: 0.5 becomes about 0.19. The pan
            // curve stops at 0.51, so a pan amount of 0.6 stays 0.6, while a volume amount is
            // curved almost up to full depth.
            if ((wide (e) < 0.99 && destination == kLfoToVolume) || (wide (e) < 0.51 && destination == kLfoToPan))
                e = (float) std::pow ((double) e, 2.4);

            return e;
        }

        case Section::mwSec:
        {
            if (whole (at (patch, Param::mwDest)) != kWheelToCutoff)
                return e;

            // Past a fully open filter the user's extra amount is not heard.
            if (isUser && at (t, Param::cutoff) + at (t, Param::mwAmt) > kNearlyOpen
                && at (u, Param::mwAmt) > at (t, Param::mwAmt))
                e = at (t, Param::mwAmt);

            // The wheel can add no more than the room left above the cutoff, so larger amounts all
            // report that remaining distance.
            if (e + at (patch, Param::cutoff) > kNearlyOpen)
                return kOpenCutoff - at (patch, Param::cutoff);

            return e;
        }

        case Section::velSec:
        {
            const auto destination = whole (at (patch, Param::velDest));

            if (destination == kVelocityToCutoff || destination == kVelocityToFilterEnvelope)
            {
                // Once the hidden patch's velocity amount opens its filter, a larger user amount
                // is reported as the hidden one, so the excess does not count as a difference.
                if (isUser && at (t, Param::cutoff) + at (t, Param::velAmt) > kNearlyOpen
                    && at (u, Param::velAmt) > at (t, Param::velAmt))
                    return at (t, Param::velAmt);

                return e;
            }

            // Velocity on volume counts half: 0.8 is reported as 0.4.
            return destination == kVelocityToVolume ? e * 0.5f : e;
        }

        default:
            return e;
    }
}

float ScoreSheet::getEnvelopeSectionWeight (int s) const
{
    const auto& t = targetValues;
    const auto& u = userValues;
    // A parameter still locked to the hidden patch cannot be set by the user, so its term stays
    // absent.
    const auto unlocked = [this] (int p) { return unlockValues[(std::size_t) p] != 0; };

    auto attack = kAbsent, sustain = kAbsent, release = kAbsent;

    if (s == Section::mEnvSec)
    {
        // The mod envelope needs no unlocked parameter: with the other terms absent, its section
        // weight comes out as 1.
        sustain = 1.0f;
    }
    else if (s == Section::aEnvSec)
    {
        if (unlocked (Param::aAmpEnv) && (whole (at (t, Param::aAmpEnv)) > 2 || whole (at (u, Param::aAmpEnv)) >= 3))
            attack = getParameterAmount (Param::aAmpEnv, s);

        // Both patches must hold a sustain of 0.9 or more for this term to drop out; one lower
        // value is enough to keep it.
        if (unlocked (Param::sAmpEnv) && (wide (at (t, Param::sAmpEnv)) < 0.9 || wide (at (u, Param::sAmpEnv)) < 0.9))
        {
            const auto b = toPerceptualScale (Param::sAmpEnv, at (getProminentPatch (Param::sAmpEnv, s), Param::sAmpEnv));
            const auto a = toPerceptualScale (Param::dAmpEnv, at (getProminentPatch (Param::dAmpEnv, s), Param::dAmpEnv));
            // A shorter decay and a lower sustain both raise the term. A scaled decay of 4000
            // gives a share of 0.8; with a scaled sustain of 0.3 the term is (0.8 + 0.7) * 0.5 =
            // 0.75.
            const auto decayShare = (float) ((1.0 - (double) a / 10000.0) * 0.5 + 0.5);
            sustain = (decayShare + (1.0f - b)) * 0.5f;
        }

        if (unlocked (Param::rAmpEnv) && (whole (at (t, Param::rAmpEnv)) > 15 || whole (at (u, Param::rAmpEnv)) >= 16))
            release = toPerceptualScale (Param::rAmpEnv, at (getProminentPatch (Param::rAmpEnv, s), Param::rAmpEnv))
                        / 10000.0f;
    }
    else if (s == Section::fEnvSec)
    {
        if (unlocked (Param::aFilEnv) && (whole (at (t, Param::aFilEnv)) > 0 || whole (at (u, Param::aFilEnv)) > 0))
            attack = getParameterAmount (Param::aFilEnv, s);

        // Unlike the attack test, this looks at the hidden patch alone; a low sustain set only by
        // the user does not bring the term in.
        if (unlocked (Param::sFilEnv) && wide (at (t, Param::sFilEnv)) < 0.9)
            sustain = 1.0f;

        if (unlocked (Param::rFilEnv))
        {
            // The prominent patch's raw release against the scaled maximum.
            const auto q = at (getProminentPatch (Param::rFilEnv, s), Param::rFilEnv);
            const auto distance = std::abs ((double) q - (double) toPerceptualScale (Param::rFilEnv, 10000.0f));
            // An unlocked filter release contributes at least 0.5: a distance of 0 gives 0.5 and a
            // distance of 5000 gives 0.75.
            release = (float) (distance * 0.5 / 10000.0 + 0.5);
        }
    }

    const auto present = [] (float term) { return wide (term) > kPresent; };
    auto largest = kAbsent;
    auto collected = false;

    for (const auto term : { attack, sustain })
    {
        if (present (term))
        {
            largest = collected ? std::fmax (largest, term) : term;
            collected = true;
        }
    }

    // The release matters only when it beats both other terms, and absent ones lose at -1.
    // Standing alone it is halved: 0.8 becomes 0.4, but beside an attack of 0.3 it counts in full.
    // Beside a sustain of 0.9 it is ignored.
    if (present (release) && release > attack && release > sustain)
    {
        const auto r = (! present (attack) && ! present (sustain)) ? release * 0.5f : release;
        largest = collected ? std::fmax (largest, r) : r;
        collected = true;
    }

    // The floor at 0 keeps a real result from being mistaken for the -1 that means no term was
    // collected.
    return collected ? std::fmax (0.0f, largest) : kAbsent;
}

float ScoreSheet::envelopeWeightOrNothing (int s) const
{
    const auto g = getEnvelopeSectionWeight (s);
    return wide (g) > kPresent ? g : 0.0f;
}

const Patch& ScoreSheet::getProminentPatch (int p, int s) const
{
    const auto n = getNeutralValue (p, s);
    const auto hidden = std::abs (toPerceptualScale (p, at (targetValues, p)) - n);
    const auto submitted = std::abs (toPerceptualScale (p, at (userValues, p)) - n);
    // A tie goes to the user's patch. The result refers to the sheet's own storage, so the next
    // reset() changes the values behind it.
    return hidden > submitted ? targetValues : userValues;
}

float ScoreSheet::getParameterAmount (int p, int s) const
{
    const auto& patch = getProminentPatch (p, s);

    // A 2 ms attack is barely a click, but more than none.
    if (p == Param::aAmpEnv && whole (at (patch, Param::aAmpEnv)) == 2)
        return 0.05f;

    // Other parameters reach the full amount at half their span, so a quarter of the span gives
    // 0.5. The amp attack needs its whole span to reach 1.
    const auto f = p == Param::aAmpEnv ? 1.0f : 2.0f;
    return std::fmin (1.0f, std::abs (toPerceptualScale (p, at (patch, p)) - getNeutralValue (p, s)) / parameterSpan (p) * f);
}

float ScoreSheet::getNeutralValue (int p, int s) const
{
    // The row is fetched by position, so the table must stay in parameter index order.
    const auto& row = gradedParameters[(std::size_t) p];

    switch (row.neutral)
    {
        case NeutralKind::maximum:
            return toPerceptualScale (p, parameterMaximum (p));

        case NeutralKind::scaled:
            return toPerceptualScale (p, row.neutralValue);

        case NeutralKind::zero:
            return 0.0f;

        case NeutralKind::byFilterType:
            // A low-pass filter does nothing when fully open, so its neutral end is the maximum;
            // other types use the minimum. The hidden patch's type decides for both patches, which
            // keeps their distances comparable.
            return whole (at (targetValues, Param::filterType)) == kLowPass ? toPerceptualScale (p, parameterMaximum (p))
                                                                             : parameterMinimum (p);

        case NeutralKind::bySection:
            // The same parameter has opposite neutral ends depending on the section: what silences
            // oscillator 1 is the maximum, elsewhere it is the minimum.
            return s == Section::osc1Sec ? toPerceptualScale (p, parameterMaximum (p)) : parameterMinimum (p);

        case NeutralKind::minimum:
            break;
    }

    return parameterMinimum (p);
}

int ScoreSheet::getLfoDestCategory() const
{
    auto d = whole (at (targetValues, Param::lfoDest));

    // Falling back to the user's destination still places the section when the user routed an LFO
    // that the hidden patch leaves off. If both are off, the switch ends at -1.
    if (d <= 1)
        d = whole (at (userValues, Param::lfoDest));    // the hidden patch's LFO is off

    switch (d)
    {
        case kLfoToPitch:       return Category::pitchSec;
        case kLfoToOsc2Pitch:
        case kLfoToPulseWidth:  return Category::timbreSec;
        case kLfoToVolume:      return Category::volumeSec;
        case kLfoToCutoff:      return Category::shapingSec;
        case kLfoToPan:         return Category::spaceSec;
        default:                return -1;
    }
}

void ScoreSheet::setLfoSectionWeight()
{
    auto& lfo = weight (1, Section::lfoSec);

    // The weights are copied as they stand at the call, so the source sections must already have
    // theirs; later changes to them do not follow. A cutoff weight of 5 gives the LFO 10. Pitch,
    // pan and an LFO that is off share the default of 4.
    switch (whole (at (targetValues, Param::lfoDest)))
    {
        case kLfoToOsc2Pitch:  lfo = w1 (Section::syncSec); break;
        case kLfoToPulseWidth: lfo = w1 (Section::subSec); break;
        case kLfoToVolume:     lfo = w1 (Section::aEnvSec); break;
        case kLfoToCutoff:     lfo = 2.0f * w1 (Section::cutoffSec); break;
        default:               lfo = 4.0f; break;
    }
}

int ScoreSheet::getModulationPartner (int p) const
{
    const auto& t = targetValues;
    const auto lfoDestination = whole (at (t, Param::lfoDest));

    switch (p)
    {
        case Param::osc2Semi:
            // The mod envelope is tested before the LFO, so it is the partner when both sweep
            // oscillator 2's pitch. Its destination is enough; the amount is not checked.
            if (whole (at (t, Param::mEnvDest)) == kMEnvToOsc2Pitch)
                return Param::mEnvAmt;
            return lfoDestination == kLfoToOsc2Pitch ? Param::lfoAmt : -1;

        case Param::fm:
            return whole (at (t, Param::mEnvDest)) == kMEnvToFm ? Param::mEnvAmt : -1;

        case Param::cutoff:
            // The filter envelope takes precedence over an LFO on the cutoff. Velocity routed to
            // the envelope makes it the partner even at an envelope amount of 0.
            if (wide (at (t, Param::fEnvAmt)) > 0.01 || whole (at (t, Param::velDest)) == kVelocityToFilterEnvelope)
                return Param::fEnvAmt;
            return lfoDestination == kLfoToCutoff ? Param::lfoAmt : -1;

        case Param::mainVol:
            return lfoDestination == kLfoToVolume ? Param::lfoAmt : -1;

        default:
            return -1;
    }
}

} // namespace tonequill
