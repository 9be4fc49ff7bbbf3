#include "SynthVoice.h"

#include <algorithm>
#include "VoiceDestinations.h"

// The voice's sub-block: its sources, its filter chain and its amplitude,
// pan and end checks.

namespace tonequill
{

using namespace voiceDestinations;

namespace
{
    constexpr int kPanIndexScale = 128;          // an LFO value of -1 to 1 reads a quarter sine
}

bool SynthVoice::renderSources (int numSamples, DspCopy copy)
{
    const bool voiceLfoRuns = lfoMode == voiceLfoMode && lfoDestination > lfoOff;

    if (! isSounding())
    {
        if (voiceLfoRuns)
            voiceLfo.advance (numSamples);
        return false;
    }

    // The first slot's state is fetched while the modulation renders.
    slots[0]->prefetch();

    if (voiceLfoRuns)
        voiceLfo.render (voiceLfoBuffer, numSamples, copy);

    bool modEnvelopeFinished = false;
    if (modEnvelopeRunning)
        modEnvelopeFinished = ! modEnvelope.render (modEnvelopeBuffer, numSamples);

    // The unison spread glides once per sample for all slots.
    const bool spreading = spread.isRamping();
    if (spreading)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            updateSpreadGains (spread.next());
            spreadLeft[i] = slotLeft[0];
            spreadRight[i] = slotRight[0];
        }
    }

    // Oscillators: rendered where they can be heard, otherwise their phases keep time.
    const auto run1 = ! osc1On ? OscillatorRun::still
                    : (osc1Active || syncOn || ringOn) ? OscillatorRun::render : OscillatorRun::advance;
    const auto run2 = ! osc2On ? OscillatorRun::still
                    : (osc2Active || fmOn || modEnvToFm) ? OscillatorRun::render : OscillatorRun::advance;
    const auto runSub = subActive ? OscillatorRun::render : OscillatorRun::advance;

    using FVO = juce::FloatVectorOperations;

    if (numChannels == 1)
    {
        // Every slot sits in the centre: the slots add up first, scaled once.
        FVO::clear (output[0], numSamples);

        for (int s = 0; s < activeSlots; ++s)
        {
            if (s + 1 < activeSlots)
                slots[(size_t) s + 1]->prefetch();

            slots[(size_t) s]->render (output[0], numSamples, scratch, run1, run2, runSub, copy, s > 0);
        }

        FVO::multiply (output[0], kCentreGain, numSamples);
    }
    else
    {
        // Slots 0 and 2 share one pair of pan gains and slots 1 and 3 the
        // mirrored pair: each pair adds up first and is panned once.
        for (auto& sum : slotPairs)
            FVO::clear (sum, numSamples);

        for (int s = 0; s < activeSlots; ++s)
        {
            if (s + 1 < activeSlots)
                slots[(size_t) s + 1]->prefetch();

            slots[(size_t) s]->render (slotPairs[s % 2], numSamples, scratch, run1, run2, runSub, copy, s > 0);
        }

        // Both channels in one pass over the pair sums.
        const float* const even = slotPairs[0];
        const float* const odd = slotPairs[1];
        float* const left = output[0];
        float* const right = output[1];

        if (spreading)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                left[i] = even[i] * spreadLeft[i] + odd[i] * spreadRight[i];
                right[i] = even[i] * spreadRight[i] + odd[i] * spreadLeft[i];
            }
        }
        else
        {
            const float l = slotLeft[0], r = slotRight[0];

            for (int i = 0; i < numSamples; ++i)
            {
                left[i] = even[i] * l + odd[i] * r;
                right[i] = even[i] * r + odd[i] * l;
            }
        }
    }

    if (modEnvelopeFinished)
    {
        modEnvelopeRunning = false;
        routeModEnvelope (false, activeSlots);
    }

    float* const channels[kMaxChannels] = { output[0], output[1] };
    noise.addInto (channels, numSamples, unisonOn, copy);

    if (filterEnvelopeRunning && ! filterEnvelope.render (filterEnvelopeBuffer, numSamples))
    {
        filterEnvelopeRunning = false;
        filter1.stopFollowingAfterBlock();
        filter2.stopFollowingAfterBlock();
    }

    return true;
}

SynthFilter::Chain SynthVoice::getFilterChain() noexcept
{
    return { &filter1, &filter2, numStages, { output[0], output[1] } };
}

void SynthVoice::finishRender (float* mixLeft, float* mixRight, int numSamples)
{
    using FVO = juce::FloatVectorOperations;
    ampEnvelope.render (ampBuffer, numSamples);

    // Amplitude: envelope, velocity and the LFO routed to the volume.
    const float* gain = ampBuffer;

    if (velocityToVolume || globalLfoToAmp || voiceLfoToAmp)
    {
        FVO::copy (gainBuffer, ampBuffer, numSamples);

        if (velocityToVolume)
            FVO::multiply (gainBuffer, velocityGain, numSamples);

        const float* lfos[] = { globalLfoToAmp ? globalLfoBuffer : nullptr, voiceLfoToAmp ? voiceLfoBuffer : nullptr };

        for (const auto* lfo : lfos)
            if (lfo != nullptr)
                for (int i = 0; i < numSamples; ++i)
                    gainBuffer[i] *= std::max (0.0f, lfo[i] + 1.0f);

        gain = gainBuffer;
    }

    // The amplitude applied and the voice panned into the mix in one pass,
    // by the voice LFO when it pans each voice.
    const float* const left = output[0];
    const float* const right = output[numChannels - 1];

    if (lfoMode == voiceLfoMode && lfoDestination == lfoPan)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float v = std::clamp (voiceLfoBuffer[i], -1.0f, 1.0f);
            mixLeft[i] += (left[i] * gain[i]) * sineTable[(int) ((1.0f - v) * (float) kPanIndexScale)];
            mixRight[i] += (right[i] * gain[i]) * sineTable[(int) ((v + 1.0f) * (float) kPanIndexScale)];
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            mixLeft[i] += (left[i] * gain[i]) * kCentreGain;
            mixRight[i] += (right[i] * gain[i]) * kCentreGain;
        }
    }

    // End checks: the voice ends, a stolen note gives way, or a deferred stop
    // is carried out. A held key with nothing deferred has nothing to check.
    if (keyDown && ! quickReleasing && pendingStop.count < 2)
        return;

    for (int i = 0; i < numSamples; ++i)
    {
        const bool silent = ampBuffer[i] < kSilence;

        if (quickReleasing && silent)
        {
            quickReleasing = false;
            ampEnvelope.resetReleaseCurve();

            if (pendingStart.waiting)
            {
                const auto start = pendingStart;
                pendingStart = {};
                beginNote (start.note, start.sound, start.legato, start.velocity);
            }
            else
            {
                // Nothing follows the fade (all sound off): a stop that came
                // meanwhile belongs to the note that has faded.
                if (pendingStop.count > 0)
                {
                    const auto stop = pendingStop;
                    pendingStop = {};
                    endNote (stop.allowTailOff, stop.legato);
                }

                if (! keyDown)
                    endVoice();
            }
            break;
        }

        if (! keyDown && silent)
        {
            endVoice();
            break;
        }

        if (pendingStop.count >= 2 && ampEnvelope.hasRenderedSinceNoteOn())
        {
            const auto stop = pendingStop;
            pendingStop = {};
            endNote (stop.allowTailOff, stop.legato);
            break;
        }
    }
}

} // namespace tonequill
