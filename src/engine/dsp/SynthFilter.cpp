/*
 * Filters a voice's channels through one or two resonant stages whose cutoff follows an envelope,
 * two LFOs, glides and fixed terms. The setters keep derived values current: a coefficient from
 * the summed cutoff, a damping and an input gain from the resonance. For a block these are spread
 * into Controls, the stage loop runs on them, and finishBlock keeps the last modulation values for
 * the next block; that order must hold. processChains sorts the work: single stages and chains
 * whose first stage is not low-pass run alone, the remaining two-stage chains run side by side
 * through FilterLanes.
 */
#include "SynthFilter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>
#include <juce_core/juce_core.h>
#include "CutoffLaw.h"
#include "FilterLanes.h"
#include "FilterStep.h"
#include "VectorMath.h"

namespace tonequill
{

namespace
{
    constexpr double kReferenceRate = 44100.0;      // the rate the cutoff control is laid out for
    constexpr float kMaxResonance = 0.954f;
    constexpr float kDampingPower = 0.6f;
    constexpr float kGainOffset = 0.1f;
    constexpr float kInputScale = 0.1f;             // the stage runs at a tenth of the level...
    constexpr float kOutputScale = FilterLanes::kOutputScale;
    // Keys are therefore counted 21 below their MIDI numbers.
    constexpr int kTrackingCentreKey = 39;          // MIDI note 60
    constexpr float kWheelStep = 1.0f / (float) kRampLengthSamples;
    constexpr int kLanes = 4;

}

//==============================================================================
SynthFilter::SynthFilter()
    : envelopeBuffer (kSilentBlock),
      globalLfoBuffer (kSilentBlock),
      voiceLfoBuffer (kSilentBlock)
{
    getCutoffLaw(); // built here, off the audio thread
}

void SynthFilter::setSampleRate (double sampleRate) noexcept
{
    // At 88,200 Hz the scale is 0.5: the same cutoff is half as large a share of the sample rate.
    cutoffScale = kReferenceRate / getUsableSampleRate (sampleRate);
    updateCoefficient();
}

void SynthFilter::setModulationBuffers (const float* filterEnvelope, const float* globalLfo, const float* voiceLfo) noexcept
{
    // An absent source reads as silence, so the block loops need no null test. The pointers are
    // kept, not the samples, and the block loops load kMaxSubBlock entries even for a shorter
    // block, so the buffers must be that long and stay valid through finishBlock.
    envelopeBuffer = filterEnvelope != nullptr ? filterEnvelope : kSilentBlock;
    globalLfoBuffer = globalLfo != nullptr ? globalLfo : kSilentBlock;
    voiceLfoBuffer = voiceLfo != nullptr ? voiceLfo : kSilentBlock;
}

float SynthFilter::computeCoefficient (float s, float scale, float upperLimit) noexcept
{
    // Takes one lane of the vector calculation, so a single coefficient follows the same law as a
    // whole vector of them.
    return coefficientsFor (vec::splat (s), scale, upperLimit)[0];
}

void SynthFilter::updateCoefficient() noexcept
{
    // Contribution and the two LFO terms are the values finishBlock kept from the last sample, so
    // a coefficient recomputed between blocks stays where the modulation left it.
    const float s = getStaticCutoff() + contribution + globalLfoTerm + voiceLfoTerm;
    coefficient = computeCoefficient (s, getScale(), getUpperCoefficient (type));
}

void SynthFilter::updateResonance() noexcept
{
    // The cap keeps the damping above 0. Resonance 0 gives damping 1 and an input gain of about
    // 1.05; at the cap of 0.954 they are about 0.028 and 0.36, so the input is turned down as the
    // resonance rises.
    const float x = std::clamp (resonance + wheelResonance, 0.0f, kMaxResonance);
    damping = 1.0f - std::pow (x, kDampingPower);
    inputGain = std::sqrt (damping + kGainOffset);
}

void SynthFilter::updateLimitedAmount() noexcept
{
    // The envelope may open the filter only as far as the top of the cutoff range.
    limitedAmount = envelopeAmount.current + velocityEnvelopeAmount;

    // The limit depends on the present cutoff, so this method has to run after each change of the
    // cutoff as well as of the amounts.
    if (limitedAmount + cutoff.current > kMaxCutoffInput)
        limitedAmount = kMaxCutoffInput - cutoff.current;

    // While the envelope is followed, the contribution comes from its buffer instead, in
    // finishBlock.
    if (! following)
        contribution = limitedAmount * heldLevel;
}

void SynthFilter::updateModulationFlag() noexcept
{
    // True when the coefficient may differ from sample to sample; otherwise a block is filled with
    // the one stored value. A resonance glide is left out because it moves the damping and input
    // gain, not the coefficient.
    everySample = (following && envelopeAmount.current > 0.0f) || globalLfoRoute || voiceLfoRoute
               || cutoff.isRamping() || envelopeAmount.isRamping() || wheelCutoffRamp
               || velocityEnvelopeAmount != 0.0f;
}

//==============================================================================
void SynthFilter::setType (int newType) noexcept
{
    // The type also sets the coefficient's upper limit, hence the recomputation.
    type = std::clamp (newType, 1, kNumTypes);
    updateCoefficient();
}

void SynthFilter::setKeyTracking (bool on) noexcept
{
    keyTracking = on;
    updateCoefficient();
}

void SynthFilter::setCutoff (float newCutoff, bool ramped) noexcept
{
    // The order matters: the limited amount reads the new cutoff, and the coefficient reads the
    // contribution that the limited amount may have changed.
    cutoff.follow (newCutoff, ramped);
    updateLimitedAmount();
    updateModulationFlag();
    updateCoefficient();
}

void SynthFilter::setResonance (float newResonance) noexcept
{
    // Resonance does not enter the coefficient, so only the damping and input gain are refreshed.
    resonance = newResonance;
    updateResonance();
}

void SynthFilter::setHeldLevel (float level) noexcept
{
    heldLevel = level;
    contribution = level * limitedAmount;
    updateCoefficient();
}

void SynthFilter::setEnvelopeAmount (float amount, bool ramped) noexcept
{
    envelopeAmount.follow (amount, ramped);
    updateLimitedAmount();

    // Only an immediate 0 ends the following; a glide to 0 still needs the envelope on its way
    // down.
    if (! ramped && amount == 0.0f)
    {
        // No envelope any more: hold still where the envelope is.
        limitedAmount = 0.0f;
        contribution = 0.0f;
        // The following itself ends in finishBlock, which can then read the envelope's level at
        // the end of the block and hold it.
        stopFollowing = true;
    }
    else
    {
        following = true;
        stopFollowing = false;
    }

    updateModulationFlag();
    updateCoefficient();
}

void SynthFilter::setNumChannels (int channels) noexcept
{
    numChannels = std::clamp (channels, 1, kMaxChannels);
    // Old states would carry sound from the former channel layout into the new one.
    std::fill (std::begin (state), std::end (state), ChannelState {});
}

void SynthFilter::updateKeyTracking (int key, float amount) noexcept
{
    // Doubles for each octave above the centre key at amount 1: key 51 gives 2, and with amount
    // 0.5 about 1.41. The centre key itself gives 1 at any amount.
    keyTrackingFactor = std::exp2 ((float) (key - kTrackingCentreKey) * amount / 12.0f);
    updateCoefficient();
}

void SynthFilter::setVelocityCutoff (float term) noexcept
{
    velocityCutoff = term;
    updateCoefficient();
}

void SynthFilter::setVelocityEnvelopeAmount (float term) noexcept
{
    velocityEnvelopeAmount = term;
    updateLimitedAmount();
    updateModulationFlag();
    updateCoefficient();
}

void SynthFilter::setWheelCutoff (float term, bool ramped) noexcept
{
    // The two wheel glides share one target, step and counter, so starting or setting one stops
    // the other, which stays at the value it had reached.
    wheelResonanceRamp = false;

    if (ramped)
    {
        wheelTarget = term;
        // The whole distance is split into equal steps, one per sample of the glide, starting from
        // wherever the wheel term stands now.
        wheelStep = (term - wheelCutoff) * kWheelStep;
        wheelSamplesLeft = kRampLengthSamples;
        wheelCutoffRamp = true;
    }
    else
    {
        wheelCutoff = term;
        wheelCutoffRamp = false;
    }

    updateModulationFlag();
    updateCoefficient();
}

void SynthFilter::setWheelResonance (float term, bool ramped) noexcept
{
    wheelCutoffRamp = false;

    if (ramped)
    {
        wheelTarget = term;
        wheelStep = (term - wheelResonance) * kWheelStep;
        wheelSamplesLeft = kRampLengthSamples;
        wheelResonanceRamp = true;
    }
    else
    {
        wheelResonance = term;
        wheelResonanceRamp = false;
        // A glide needs no refresh here, since prepareCoefficients calls updateResonance after
        // each of its steps.
        updateResonance();
    }

    updateModulationFlag();
}

void SynthFilter::routeGlobalLfo (bool on) noexcept
{
    globalLfoRoute = on;

    // Without this the LFO's last value would stay in the coefficient after the route is gone.
    if (! on)
        globalLfoTerm = 0.0f;

    updateModulationFlag();
    updateCoefficient();
}

void SynthFilter::routeVoiceLfo (bool on) noexcept
{
    voiceLfoRoute = on;

    if (! on)
        voiceLfoTerm = 0.0f;

    updateModulationFlag();
    updateCoefficient();
}

void SynthFilter::followEnvelope() noexcept
{
    following = true;
    // Cancels a stop that setEnvelopeAmount asked for and finishBlock has not yet carried out.
    stopFollowing = false;
    updateModulationFlag();
}

void SynthFilter::takeEnvelopeContribution (const SynthFilter& other) noexcept
{
    // Lets this filter's coefficient start at the other's envelope position before its own first
    // block is rendered.
    contribution = other.contribution;
    updateCoefficient();
}

void SynthFilter::clearState() noexcept
{
    std::fill (std::begin (state), std::end (state), ChannelState {});
    contribution = 0.0f;
    updateCoefficient();
}

//==============================================================================
void SynthFilter::prepareBlock (Controls& c, int numSamples, DspCopy copy) noexcept
{
    // With a ramp, prepareCoefficients has already written damping and input scale sample by
    // sample, and filling them again would flatten the glide. The feedback comes last because it
    // needs both coefficient and damping.
    if (! prepareCoefficients (c, numSamples, copy))
        fillStandingResonance (c);

    fillResonanceControls (c);
}

bool SynthFilter::prepareCoefficients (Controls& c, int numSamples, DspCopy copy) noexcept
{
    const float globalScale = globalLfoRoute ? 1.0f : 0.0f;
    const float voiceScale = voiceLfoRoute ? 1.0f : 0.0f;
    const float scale = getScale();
    const float upper = getUpperCoefficient (type);
    // Taken before the block, since a ramp may reach its end inside it and clear its flag; the
    // caller must still learn that the damping and input scale are filled.
    const bool ramping = isRamping();

    if (ramping)
    {
        // Ramps move sample by sample; the rest of the block repeats the last sample.
        alignas (16) float fixedCutoff[kMaxSubBlock];
        alignas (16) float envelopeScale[kMaxSubBlock];

        for (int i = 0; i < numSamples; ++i)
        {
            if (cutoff.isRamping())
            {
                // The cutoff moves before the envelope amount, and each step renews the limit, so
                // the sum of the two never uses an outdated bound.
                cutoff.next();
                updateLimitedAmount();
            }

            if (envelopeAmount.isRamping())
            {
                envelopeAmount.next();
                updateLimitedAmount();
            }

            if (wheelCutoffRamp)
            {
                wheelCutoff += wheelStep;

                if (--wheelSamplesLeft <= 0)
                {
                    // Setting the target itself drops the rounding error that the repeated
                    // additions have gathered.
                    wheelCutoff = wheelTarget;
                    wheelCutoffRamp = false;
                }
            }
            else if (wheelResonanceRamp)
            {
                wheelResonance += wheelStep;

                if (--wheelSamplesLeft <= 0)
                {
                    wheelResonance = wheelTarget;
                    wheelResonanceRamp = false;
                }

                updateResonance();
            }

            // A held envelope goes into the fixed part with an envelope scale of 0, a followed one
            // into the scale alone. The vector loop below can then use one formula for both.
            fixedCutoff[i] = getStaticCutoff() + (following ? 0.0f : contribution);
            envelopeScale[i] = following ? limitedAmount : 0.0f;
            c.damping[i] = damping;
            c.inputScale[i] = kInputScale * inputGain;
        }

        // The vector loop runs over the full kMaxSubBlock, so the entries after the block must
        // hold set values. Reading entry numSamples - 1 requires at least one sample.
        std::fill (fixedCutoff + numSamples, fixedCutoff + kMaxSubBlock, fixedCutoff[numSamples - 1]);
        std::fill (envelopeScale + numSamples, envelopeScale + kMaxSubBlock, envelopeScale[numSamples - 1]);
        std::fill (c.damping + numSamples, std::end (c.damping), damping);
        std::fill (c.inputScale + numSamples, std::end (c.inputScale), kInputScale * inputGain);

        // A ramp always updates the coefficient every sample.
        for (int i = 0; i < kMaxSubBlock; i += kLanes)
        {
            // An LFO that is not routed is multiplied by 0 instead of being tested for in each
            // vector.
            const Float4 s = vec::load (fixedCutoff + i) + vec::load (envelopeBuffer + i) * vec::load (envelopeScale + i)
                           + vec::load (globalLfoBuffer + i) * globalScale + vec::load (voiceLfoBuffer + i) * voiceScale;
            vec::store (c.coefficient + i, s);
        }

        coefficientsInPlace (c.coefficient, kMaxSubBlock, scale, upper, copy);

        // The last sample of the block, not of the padded array, as the LFO and envelope buffers
        // may go on changing beyond it.
        coefficient = c.coefficient[numSamples - 1];
    }
    else
    {
        if (everySample)
        {
            // The settings stand still here and only the modulation buffers move, so the fixed
            // cutoff and envelope scale are single numbers.
            const CutoffSum sum { getStaticCutoff() + (following ? 0.0f : contribution), following ? limitedAmount : 0.0f,
                                  globalScale, voiceScale, envelopeBuffer, globalLfoBuffer, voiceLfoBuffer, scale, upper };
            coefficientsOfSum (c.coefficient, sum, copy);
            coefficient = c.coefficient[numSamples - 1];
        }
        else
        {
            std::fill (std::begin (c.coefficient), std::begin (c.coefficient) + kMaxSubBlock, coefficient);
        }
    }

    // fillResonanceControls reads all kSize entries, so those beyond the sub-block need a value
    // too.
    std::fill (std::begin (c.coefficient) + kMaxSubBlock, std::end (c.coefficient), coefficient);
    return ramping;
}

void SynthFilter::fillStandingResonance (Controls& c) const noexcept
{
    std::fill (std::begin (c.damping), std::end (c.damping), damping);
    std::fill (std::begin (c.inputScale), std::end (c.inputScale), kInputScale * inputGain);
}

void SynthFilter::fillResonanceControls (Controls& c) const noexcept
{
    for (int i = 0; i < Controls::kSize; i += kLanes)
    {
        // The feedback is 1 - g x (g + d), worked out once here so that the stage loop can read
        // it: a coefficient of 0.5 with damping 1 gives 0.25.
        const Float4 g = vec::load (c.coefficient + i);
        vec::store (c.feedback + i, 1.0f - g * (g + vec::load (c.damping + i)));
    }
}

bool SynthFilter::hasCoefficientOf (const SynthFilter& other) const noexcept
{
    // True when both filters would compute identical coefficients for the coming block, so one
    // calculation serves both. Ramps rule it out because they change the state during preparation.
    // Types may differ if their upper limits agree, and resonance is not compared since it does
    // not enter the coefficient. It must be asked before either filter prepares the block.
    return ! isRamping() && ! other.isRamping()
        && (type == other.type || getUpperCoefficient (type) == getUpperCoefficient (other.type))
        && everySample == other.everySample && coefficient == other.coefficient
        && cutoff.current == other.cutoff.current && limitedAmount == other.limitedAmount
        && contribution == other.contribution && following == other.following
        && velocityCutoff == other.velocityCutoff && wheelCutoff == other.wheelCutoff
        && globalLfoRoute == other.globalLfoRoute && voiceLfoRoute == other.voiceLfoRoute
        && getScale() == other.getScale()
        && envelopeBuffer == other.envelopeBuffer && globalLfoBuffer == other.globalLfoBuffer
        && voiceLfoBuffer == other.voiceLfoBuffer;
}

void SynthFilter::prepareBlockFrom (Controls& c, const Controls& other, const SynthFilter& from, int numSamples) noexcept
{
    juce::ignoreUnused (numSamples);
    // Copies the whole array, padding included, so the block's length plays no part.
    std::copy (std::begin (other.coefficient), std::end (other.coefficient), std::begin (c.coefficient));
    prepareResonanceFor (c, from);
    fillResonanceControls (c);
}

void SynthFilter::prepareResonanceFor (Controls& c, const SynthFilter& from) noexcept
{
    fillStandingResonance (c);
    // This filter's own preparation was skipped, so it must take over the end value here or its
    // stored coefficient would lag behind.
    coefficient = from.coefficient;
}

void SynthFilter::finishBlock (int numSamples) noexcept
{
    const int last = numSamples - 1;

    // Keeps each source's value at the block's end, so that a coefficient computed between blocks
    // does not fall back to an older position.
    if (globalLfoRoute)
        globalLfoTerm = globalLfoBuffer[last];

    if (voiceLfoRoute)
        voiceLfoTerm = voiceLfoBuffer[last];

    if (following)
        contribution = envelopeBuffer[last] * limitedAmount;

    // Carries out the stop asked for by setEnvelopeAmount: the level at the block's end becomes
    // the held one, and a later amount is applied to that.
    if (stopFollowing)
    {
        following = false;
        stopFollowing = false;
        heldLevel = envelopeBuffer[last];
        contribution = limitedAmount * heldLevel;
    }

    const bool wasEverySample = everySample;
    updateModulationFlag();

    // When the modulation has just ended, the following blocks are filled from the stored
    // coefficient, so it is worked out once more from the terms kept above.
    if (wasEverySample && ! everySample)
        updateCoefficient();
}

//==============================================================================
namespace
{
    constexpr float kIdleG = FilterLanes::kIdleG;
    constexpr float kIdleK = FilterLanes::kIdleK;
}

// Output and channel count are template arguments, so the choices inside the sample loop are
// settled at compile time.
template <SynthFilter::Output output, int channels>
struct SynthFilter::RunStage
{
    /** The stage over its channels: lanes left, right; the other two stand idle.
        The states live in registers for the block. */
    template <typename Lanes>
    static void run (SynthFilter& f, const Controls& c, float* const* buffers, int numSamples) noexcept
    {
        Float4 lp { f.state[0].lowPass, f.state[1].lowPass, 0.0f, 0.0f };
        Float4 bp { f.state[0].bandPass, f.state[1].bandPass, 0.0f, 0.0f };
        Float4 hp { f.state[0].highPass, f.state[1].highPass, 0.0f, 0.0f };
        float* const left = buffers[0];
        // In one channel this only repeats the left pointer; no right sample is read or written.
        float* const right = channels > 1 ? buffers[1] : buffers[0];
        const float rightLane = channels > 1 ? 1.0f : 0.0f;

        for (int i = 0; i < numSamples; ++i)
        {
            const float g = c.coefficient[i], k = c.feedback[i], d = c.damping[i], scale = c.inputScale[i];
            const Float4 gs { g, g * rightLane, kIdleG, kIdleG };
            const Float4 ks { k, channels > 1 ? k : kIdleK, kIdleK, kIdleK };
            const Float4 input = Float4 { left[i], channels > 1 ? right[i] : 0.0f, 0.0f, 0.0f } * scale;

            const Float4 ds = vec::splat (d);
            // Two steps per sample on the same input; only the state after the second is heard.
            stepLanes<Lanes> (lp, bp, hp, input, gs, ks, ds);
            stepLanes<Lanes> (lp, bp, hp, input, gs, ks, ds);

            const Float4 out = (output == highPassOutput ? hp : output == bandPassOutput ? bp : lp) * kOutputScale;
            left[i] = out[0];

            if constexpr (channels > 1)
                right[i] = out[1];
        }

        // The high-pass state is stored as well, unlike in the grouped path, and a one-channel run
        // leaves the right channel's state untouched.
        f.state[0] = { lp[0], bp[0], hp[0] };

        if constexpr (channels > 1)
            f.state[1] = { lp[1], bp[1], hp[1] };
    }
};

void SynthFilter::runOneStage (const Controls& c, float* const* buffers, int numSamples, DspCopy copy) noexcept
{
    const bool stereo = numChannels > 1;

    switch (getTraits (type).output)
    {
        case highPassOutput:
            stereo ? runCopy<RunStage<highPassOutput, 2>> (copy, *this, c, buffers, numSamples)
                   : runCopy<RunStage<highPassOutput, 1>> (copy, *this, c, buffers, numSamples);
            break;
        case bandPassOutput:
            stereo ? runCopy<RunStage<bandPassOutput, 2>> (copy, *this, c, buffers, numSamples)
                   : runCopy<RunStage<bandPassOutput, 1>> (copy, *this, c, buffers, numSamples);
            break;
        case lowPassOutput:
            stereo ? runCopy<RunStage<lowPassOutput, 2>> (copy, *this, c, buffers, numSamples)
                   : runCopy<RunStage<lowPassOutput, 1>> (copy, *this, c, buffers, numSamples);
            break;
    }
}

void SynthFilter::process (float* const* channels, int numSamples, DspCopy copy) noexcept
{
    jassert (numSamples > 0 && numSamples <= kMaxSubBlock);

    Controls controls;
    // Preparation moves the ramps and finishBlock reads the same modulation buffers, so both must
    // run once per block with the same length.
    prepareBlock (controls, numSamples, copy);
    runOneStage (controls, channels, numSamples, copy);
    finishBlock (numSamples);
}

void SynthFilter::prepareStages (SynthFilter& first, SynthFilter& second, Controls& c1, Controls& c2,
                                 int numSamples, DspCopy copy) noexcept
{
    // Compared before the first stage prepares, because preparation changes its coefficient and
    // may end a ramp, and the two would then be compared at different moments.
    const bool shared = second.hasCoefficientOf (first);
    first.prepareBlock (c1, numSamples, copy);

    if (shared)
        second.prepareBlockFrom (c2, c1, first, numSamples);
    else
        second.prepareBlock (c2, numSamples, copy);
}

void SynthFilter::processStages (SynthFilter& first, SynthFilter& second, int numStages,
                                 float* const* channels, int numSamples, DspCopy copy) noexcept
{
    // A one-channel voice may give an array of one pointer.
    const Chain chain { &first, &second, numStages, { channels[0], first.numChannels > 1 ? channels[1] : nullptr } };
    // The right pointer was read only for a two-channel voice, so a lone chain is now ready for
    // the same sorting as many.
    processChains (&chain, 1, numSamples, copy);
}

void SynthFilter::runLowPassGroup (const Chain* const* chains, int count, int numSamples, DspCopy copy) noexcept
{
    using VoiceInput = FilterLanes::VoiceInput;
    constexpr int kVoicesPerPair = FilterLanes::kVoicesPerPair;
    constexpr int kVoiceLanes = FilterLanes::kLanesPerVoice;
    static_assert (FilterLanes::kChannels == kMaxChannels, "a voice's channels in its lanes");
    jassert (count > 0 && count <= FilterLanes::kVoicesPerGroup);

    FilterLanes block;
    // Rounds up: with two voices to a pair, five voices take three pairs, the last of them half
    // empty.
    const int pairs = (count + 1) / kVoicesPerPair;

    for (int pair = 0; pair < pairs; ++pair)
    {
        // The inputs point into these controls, which last for one pass of the loop, so each pair
        // is laid out before the next begins.
        Controls controls[kVoicesPerPair][2];
        VoiceInput inputs[kVoicesPerPair] { FilterLanes::absentVoice, FilterLanes::absentVoice };
        bool ramped[kVoicesPerPair][2] {};

        for (int h = 0; h < kVoicesPerPair; ++h)
        {
            const int v = kVoicesPerPair * pair + h;
            float* const lp = block.lowPass[pair] + h * kVoiceLanes;
            float* const bp = block.bandPass[pair] + h * kVoiceLanes;

            if (v >= count)
            {
                // The empty half of the last pair still runs through the steps, so its states
                // start at 0 instead of being left unset.
                std::fill (lp, lp + kVoiceLanes, 0.0f);
                std::fill (bp, bp + kVoiceLanes, 0.0f);
                continue;
            }

            SynthFilter& first = *chains[v]->first;
            SynthFilter& second = *chains[v]->second;
            Controls& c1 = controls[h][0];
            Controls& c2 = controls[h][1];
            const bool shared = second.hasCoefficientOf (first);
            const bool firstRamped = first.prepareCoefficients (c1, numSamples, copy);
            bool secondRamped = false;

            // The second stage's coefficient buffer stays unfilled in this case; its input below
            // points at the first stage's buffer instead.
            if (shared)
                second.coefficient = first.coefficient;
            else
                secondRamped = second.prepareCoefficients (c2, numSamples, copy);

            // A one-channel voice takes silence on the right: its right lanes stay at 0.
            const bool stereo = first.numChannels > 1;
            // Each stage gets both its resonance buffers and its single values. Without a ramp the
            // buffers are not yet filled, and the standing flag says that the single values hold.
            inputs[h] = { { c1.coefficient, c1.damping, c1.inputScale, first.damping, kInputScale * first.inputGain },
                          { shared ? c1.coefficient : c2.coefficient, c2.damping, c2.inputScale,
                            second.damping, kInputScale * second.inputGain },
                          chains[v]->channels[0], stereo ? chains[v]->channels[1] : kSilentBlock,
                          ! firstRamped && ! secondRamped };
            ramped[h][0] = firstRamped;
            ramped[h][1] = secondRamped;

            // The lanes run left first stage, left second stage, right first stage, right second
            // stage; the copy back after the steps relies on the same order.
            const float lowPass[] = { first.state[0].lowPass, second.state[0].lowPass,
                                      stereo ? first.state[1].lowPass : 0.0f, stereo ? second.state[1].lowPass : 0.0f };
            const float bandPass[] = { first.state[0].bandPass, second.state[0].bandPass,
                                       stereo ? first.state[1].bandPass : 0.0f, stereo ? second.state[1].bandPass : 0.0f };
            std::copy (std::begin (lowPass), std::end (lowPass), lp);
            std::copy (std::begin (bandPass), std::end (bandPass), bp);
        }

        // A ramp moves a stage's values sample by sample: then the pair takes them all from buffers.
        if (! (inputs[0].standing && inputs[1].standing))
        {
            for (int h = 0; h < kVoicesPerPair && kVoicesPerPair * pair + h < count; ++h)
            {
                const Chain& chain = *chains[kVoicesPerPair * pair + h];

                // A stage that has no ramp has left its damping and input scale buffers unset, so
                // they are filled before the pair is switched to reading from buffers.
                if (! ramped[h][0])
                    chain.first->fillStandingResonance (controls[h][0]);

                if (! ramped[h][1])
                    chain.second->fillStandingResonance (controls[h][1]);

                inputs[h].standing = false;
            }
        }

        block.layOutPair (pair, inputs[0], inputs[1], numSamples, copy);
    }

    block.runSteps (count, numSamples, copy);

    // Only a single stage gives its high-pass output: the states keep theirs.
    for (int pair = 0; pair < pairs; ++pair)
    {
        // Entries start as null and remain so for an absent voice and for the right side of a
        // one-channel voice.
        float* channels[kVoicesPerPair * kMaxChannels] {};

        for (int h = 0; h < kVoicesPerPair && kVoicesPerPair * pair + h < count; ++h)
        {
            const Chain& chain = *chains[kVoicesPerPair * pair + h];
            SynthFilter& first = *chain.first;
            SynthFilter& second = *chain.second;
            const bool stereo = first.numChannels > 1;
            const float* const lp = block.lowPass[pair] + h * kVoiceLanes;
            const float* const bp = block.bandPass[pair] + h * kVoiceLanes;
            channels[h * kMaxChannels] = chain.channels[0];
            channels[h * kMaxChannels + 1] = stereo ? chain.channels[1] : nullptr;

            first.state[0].lowPass = lp[0];
            first.state[0].bandPass = bp[0];
            second.state[0].lowPass = lp[1];
            second.state[0].bandPass = bp[1];

            if (stereo)
            {
                first.state[1].lowPass = lp[2];
                first.state[1].bandPass = bp[2];
                second.state[1].lowPass = lp[3];
                second.state[1].bandPass = bp[3];
            }

            // Both stages close their block, even when they shared a coefficient, because each
            // keeps its own modulation terms and flags.
            first.finishBlock (numSamples);
            second.finishBlock (numSamples);
        }

        block.copyOutPair (pair, channels, numSamples, copy);
    }
}

void SynthFilter::processChains (const Chain* chains, int count, int numSamples, DspCopy copy) noexcept
{
    jassert (numSamples > 0 && numSamples <= kMaxSubBlock);
    jassert (count <= kMaxChains);

    // Chains of two low-pass outputs run side by side, in groups of up to six;
    // any other chain runs alone, stage after stage.
    const Chain* lowPassChains[kMaxChains];
    int numLowPass = 0;

    for (int n = 0; n < count; ++n)
    {
        const Chain& chain = chains[n];
        SynthFilter& first = *chain.first;
        // A chain must point to a second filter even when it has one stage, since the pointer is
        // followed here in every case.
        SynthFilter& second = *chain.second;

        if (chain.numStages < 2)
        {
            first.process (chain.channels, numSamples, copy);
        }
        else if (getTraits (first.type).output != lowPassOutput)
        {
            Controls c1, c2;
            // The stages work in place: the second reads from the channels what the first has just
            // written, so their order cannot be swapped.
            prepareStages (first, second, c1, c2, numSamples, copy);
            first.runOneStage (c1, chain.channels, numSamples, copy);
            second.runOneStage (c2, chain.channels, numSamples, copy);
            first.finishBlock (numSamples);
            second.finishBlock (numSamples);
        }
        else
        {
            // Only the address is kept, so the caller's chains must stay in place until the groups
            // below have run.
            lowPassChains[numLowPass++] = &chain;
        }
    }

    // Seven chains make one group of six and one of a single chain; with no low-pass chains the
    // loop does not run.
    for (int done = 0; done < numLowPass; done += FilterLanes::kVoicesPerGroup)
        runLowPassGroup (lowPassChains + done, std::min (FilterLanes::kVoicesPerGroup, numLowPass - done), numSamples, copy);
}

} // namespace tonequill
