/*
 * Turns note events and segment times into a voice's level curve, block by block. The setters turn
 * milliseconds into sample counts and multipliers; the note calls pick a stage and load its
 * counter and state, which render then advances. A block inside one segment goes through runCurve,
 * while one that reaches a segment's end or runs beside a sustain glide goes through renderSample,
 * which holds the stage changes. Both paths share state and samplesLeft, so their step order and
 * counting must agree. A release starts from the last level rendered, so note calls take effect
 * between blocks.
 */
#include "SynthEnvelope.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tonequill
{

namespace
{
    constexpr double kQuickReleaseMultiplier = 0.9990102798384551; // 0.5^(1/700): 2 falls to 1 in 700 samples
    constexpr double kLongestSegment = 1 << 30;                    // samples; keeps counters in range

    /** (c / (c + 1))^(1 / samples): the falling curve's step; 0 for no samples. */
    double fallingMultiplier (double curve, double samples) noexcept
    {
        // The state falls from curve + 1 to curve over the segment, so that ratio is spread over
        // the samples as a root. With curve 1 and 700 samples this is 0.5^(1/700), the quick
        // release's constant.
        return samples > 0.0 ? std::pow (curve / (curve + 1.0), 1.0 / samples) : 0.0;
    }

    // The extra one is the sample that lands on the segment's end value: a segment of 3 samples
    // counts 4, three on the curve and then the exact end. A segment of no samples counts 1 and
    // gives its end value at once.
    int samplesToCount (double samples) noexcept { return (int) (samples + 1.0); }

    /** A block of one segment's curve, whose state is multiplied by m every
        sample: output i is level (s x m^(i + 1)) when the state steps before
        each sample, level (s x m^i) when after. Four running products, four
        samples apart, stand in for the one, so that no multiply waits for
        the one before it; they differ from stepping one by one only in the
        last bits of a double, far below the float written. Returns the
        state after the block's steps. */
    template <bool stepFirst, typename Level>
    double runCurve (double s, double m, float* output, int numSamples, Level level) noexcept
    {
        constexpr int kChains = 4;
        double c[kChains];
        // With stepFirst the chains start at s x m, s x m^2, s x m^3 and s x m^4, and each pass
        // multiplies all four by m^4.
        c[0] = stepFirst ? s * m : s;

        for (int k = 1; k < kChains; ++k)
            c[k] = c[k - 1] * m;

        const double m2 = m * m, step = m2 * m2;
        double last = c[0];
        int i = 0;

        for (; i + kChains <= numSamples; i += kChains)
        {
            for (int k = 0; k < kChains; ++k)
                output[i + k] = level (c[k]);

            last = c[kChains - 1];

            for (int k = 0; k < kChains; ++k)
                c[k] *= step;
        }

        // The chains have already moved on, so the first of them hold the values that the one to
        // three leftover samples need.
        for (int k = 0; i < numSamples; ++i, ++k)
        {
            output[i] = level (c[k]);
            last = c[k];
        }

        // Stepping after the output leaves the state one multiply past the last value written;
        // stepping first leaves it on that value.
        return stepFirst ? last : last * m;
    }
}

SynthEnvelope::SynthEnvelope (Kind envelopeKind)
    : kind (envelopeKind)
{
}

void SynthEnvelope::setSampleRate (double newSampleRate) noexcept
{
    // The rate must be stored first, as the three setters convert their remembered times with it.
    sampleRate = getUsableSampleRate (newSampleRate);
    setAttackTime (attackMilliseconds);
    setDecayTime (decayMilliseconds);
    setReleaseTime (releaseMilliseconds);
}

double SynthEnvelope::toSamples (double milliseconds) const noexcept
{
    return std::floor (std::clamp (milliseconds / 1000.0 * sampleRate, 0.0, kLongestSegment));
}

double SynthEnvelope::withVelocity (double baseSamples, bool offset) const noexcept
{
    return std::clamp (baseSamples + (offset ? velocityOffset : 0.0), 0.0, kMaxSegmentSamples);
}

//==============================================================================
void SynthEnvelope::setAttackTime (double milliseconds) noexcept
{
    attackMilliseconds = milliseconds;
    attackBase = toSamples (milliseconds);
    attackSamples = withVelocity (attackBase, attackByVelocity);

    if (stage == attackStage)
    {
        // The rest of the rise, from the present level, takes the new time.
        attackMultiplier = attackSamples > 0.0
                             ? std::pow ((kAttackCurve + 1.0) / kAttackCurve, (1.0 - lastOutput) / attackSamples)
                             : 1.0;
        // The count starts over with the full new length while state stays as it is, so the level
        // does not jump.
        samplesLeft = samplesToCount (attackSamples);
    }
}

void SynthEnvelope::setDecayTime (double milliseconds) noexcept
{
    // A decay that is under way keeps its progress (a decay of no samples has made none).
    const double progress = (stage == decayStage && decaySamples > 0.0) ? samplesLeft / decaySamples : 1.0;

    decayMilliseconds = milliseconds;
    decayBase = toSamples (milliseconds);
    decaySamples = withVelocity (decayBase, decayByVelocity);

    if (stage == decayStage)
    {
        decayMultiplier = fallingMultiplier (kCurve, decaySamples);
        // With about half of a 1,000-sample decay left, a new length of 2,000 leaves about 1,000
        // samples, and the kept state falls along the rest of the same curve.
        samplesLeft = samplesToCount (progress * decaySamples);
    }
}

void SynthEnvelope::setReleaseTime (double milliseconds) noexcept
{
    releaseMilliseconds = milliseconds;
    // Stored even during a quick release, since noteOn takes the length back from here.
    releaseBase = toSamples (milliseconds);

    // A quick release keeps its 700 samples; the next note restores the length.
    if (quickReleased)
        return;

    releaseSamples = std::max (kMinReleaseSamples, releaseBase);

    if (stage == releaseStage)
    {
        releaseMultiplier = fallingMultiplier (releaseCurve, releaseSamples);
        samplesLeft = samplesToCount (releaseSamples);
    }
}

void SynthEnvelope::setSustain (float level, bool ramped) noexcept
{
    if (ramped)
    {
        sustainRamp.current = (float) sustain;
        sustainRamp.start (level);
        return;
    }

    sustainRamp.setImmediately (level);
    sustain = level;

    // The decay's level is (state - kCurve) x span + sustain, so the span must change with the
    // sustain for the curve to run from 1 to the sustain level.
    if (stage == decayStage)
        decaySpan = 1.0 - sustain;
}

void SynthEnvelope::setVelocityTimeOffset (Stage velocityStage, float x) noexcept
{
    const bool attack = velocityStage == attackStage;
    const double base = attack ? attackBase : decayBase;

    const double amount = x;
    // A positive amount goes that share of the way to the longest segment, a negative one that
    // share of the way to none: from a base of 44,100 samples, 0.5 gives 242,550 and -0.5 gives
    // 22,050. The base holds no offset, so repeated calls do not add up.
    velocityOffset = amount > 0.0 ? (kMaxSegmentSamples - base) * amount : base * amount;
    attackByVelocity = attack;
    decayByVelocity = ! attack;

    if (attack)
        setAttackTime (attackMilliseconds);
    else
        setDecayTime (decayMilliseconds);
}

void SynthEnvelope::clearVelocityTimeOffsets() noexcept
{
    // The flags are copied before they are cleared, because the setters below must already see no
    // offset.
    const bool attack = attackByVelocity, decay = decayByVelocity;
    attackByVelocity = decayByVelocity = false;
    velocityOffset = 0.0;

    if (attack)
        setAttackTime (attackMilliseconds);

    if (decay)
        setDecayTime (decayMilliseconds);
}

//==============================================================================
void SynthEnvelope::noteOn() noexcept
{
    rendered = false;

    if (quickReleased)
    {
        // quickRelease overwrote the release length, so it is rebuilt from the time last set.
        quickReleased = false;
        releaseSamples = std::max (kMinReleaseSamples, releaseBase);
    }

    stage = attackStage;
    samplesLeft = samplesToCount (attackSamples);
    attackMultiplier = attackSamples > 0.0 ? std::pow ((kAttackCurve + 1.0) / kAttackCurve, 1.0 / attackSamples) : 1.0;
    // At the curve constant the level is 0, so a note rises from 0 whatever level came before.
    state = kAttackCurve;
    releaseCurve = kCurve;
    finished = false;
}

void SynthEnvelope::noteOff() noexcept
{
    if (kind == modulation)
        releaseSamples = decaySamples;

    stage = releaseStage;
    samplesLeft = samplesToCount (releaseSamples);

    if (releaseSamples <= kGentleReleaseSamples)
        releaseCurve = kGentleCurve;

    releaseMultiplier = fallingMultiplier (releaseCurve, releaseSamples);
    // At curve + 1 the first release sample equals the start level, so the release joins the last
    // block without a step.
    state = releaseCurve + 1.0;
    releaseStartLevel = lastOutput;
    finished = false;
}

void SynthEnvelope::quickRelease() noexcept
{
    quickReleased = true;
    stage = releaseStage;
    // 700 samples on the falling curve, then one at exactly 0.
    samplesLeft = kQuickReleaseSamples + 1;
    releaseSamples = kQuickReleaseSamples;
    releaseMultiplier = kQuickReleaseMultiplier;
    releaseCurve = kGentleCurve;
    state = kGentleCurve + 1.0;
    releaseStartLevel = lastOutput;
}

void SynthEnvelope::enterDecay() noexcept
{
    stage = decayStage;
    samplesLeft = samplesToCount (decaySamples);
    state = kCurve + 1.0;
    decayMultiplier = fallingMultiplier (kCurve, decaySamples);
    decaySpan = 1.0 - sustain;
}

//==============================================================================
float SynthEnvelope::renderSample() noexcept
{
    if (sustainRamp.isRamping())
    {
        sustain = sustainRamp.next();

        if (stage == decayStage)
            decaySpan = 1.0 - sustain;
    }

    switch (stage)
    {
        case attackStage:
            if (samplesLeft-- <= 1)
            {
                enterDecay();
                return 1.0f;
            }

            state *= attackMultiplier;
            return (float) (state - kAttackCurve);

        case decayStage:
            if (samplesLeft-- > 1)
            {
                state *= decayMultiplier;
                return (float) ((state - kCurve) * decaySpan + sustain);
            }

            stage = sustainStage;
            samplesLeft = samplesToCount (releaseSamples);
            state = kCurve + 1.0;
            finished = finished || kind != amp;
            return (float) sustain;

        case sustainStage:
            return (float) sustain;

        case releaseStage:
        default:
            if (samplesLeft <= 1)
            {
                // A counter of 0 lets render fill later blocks with zeros directly.
                samplesLeft = 0;
                finished = finished || kind != amp;
                return 0.0f;
            }

            --samplesLeft;
            const double level = (state - releaseCurve) * releaseStartLevel;
            state *= releaseMultiplier;
            return (float) level;
    }
}

bool SynthEnvelope::render (float* output, int numSamples) noexcept
{
    if (numSamples <= 0)
        return ! finished;

    // Most blocks lie inside one segment: those run as plain curve loops.
    if (! sustainRamp.isRamping() && (samplesLeft > numSamples || stage == sustainStage
                                      || (stage == releaseStage && samplesLeft <= 0)))
    {
        // The count must exceed the block, not just equal it, because the sample at count 1 is the
        // segment's end: 64 samples with 65 left stay on the curve, and the next block begins with
        // the end value.
        double s = state;

        switch (stage)
        {
            case attackStage:
                s = runCurve<true> (s, attackMultiplier, output, numSamples,
                                    [] (double x) noexcept { return (float) (x - kAttackCurve); });
                break;

            case decayStage:
            {
                const double span = decaySpan, held = sustain;
                s = runCurve<true> (s, decayMultiplier, output, numSamples,
                                    [span, held] (double x) noexcept { return (float) ((x - kCurve) * span + held); });
                break;
            }

            case sustainStage:
                std::fill (output, output + numSamples, (float) sustain);
                break;

            case releaseStage:
            default:
            {
                if (samplesLeft <= 0)
                {
                    std::fill (output, output + numSamples, 0.0f);
                    break;
                }

                const double curve = releaseCurve, from = releaseStartLevel;
                // The release writes its level before stepping, as renderSample does; attack and
                // decay step first.
                s = runCurve<false> (s, releaseMultiplier, output, numSamples,
                                     [curve, from] (double x) noexcept { return (float) ((x - curve) * from); });
                break;
            }
        }

        state = s;

        if (stage != sustainStage && samplesLeft > 0)
            samplesLeft -= numSamples;
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = renderSample();
    }

    // noteOff, quickRelease and setAttackTime start from this level.
    lastOutput = output[numSamples - 1];
    rendered = true;
    return ! finished;
}

} // namespace tonequill
