#pragma once

// Shared pieces of the DSP module tests: the voice's parameters handed to an
// oscillator, and a harness that renders one oscillator slot offline.

#include <memory>
#include <vector>
#include <gtest/gtest.h>
#include "engine/dsp/SynthOscillator.h"
#include "engine/parameters/SynthParameters.h"

namespace tonequill::test
{

/** A voice parameter's engine-unit value handed to one oscillator of a
    slot as the voice hands it over; indices that do not reach this
    oscillator are ignored. */
inline void setOscillatorParameter (SynthOscillator& o, int number, int index, float value, bool ramped)
{
    const bool main = number != SynthOscillator::subOscillator;

    if (index == Param::osc1Wave + number)               o.setWave ((int) value);
    else if (main && index == Param::osc1Semi + number)  o.setSemitones ((int) value);
    else if (main && index == Param::osc1Fine + number)  o.setFineTuning (value);
    else if (main && index == Param::osc1PW + number)    o.setPulseWidth (value, ramped);
    else switch (index)
    {
        case Param::osc1On:       if (number == SynthOscillator::oscillator2) o.setOscillator1On (value != 0.0f); break;
        case Param::oscMix:       if (main) o.setLevel (number == SynthOscillator::oscillator1 ? 1.0f - value : value, ramped); break;
        case Param::subVol:       if (! main) o.setLevel (value, ramped); break;
        case Param::fm:           if (number == SynthOscillator::oscillator1) o.setFmDepth (value); break;
        case Param::sync:         if (main) o.setSync (value != 0.0f); break;
        case Param::ring:         if (number == SynthOscillator::oscillator2) o.setRing (value != 0.0f); break;
        case Param::mEnvAmt:      o.setEnvelopeAmount (value); break;
        case Param::unisonDetune: o.setUnisonDetune (value); break;
        case Param::porta:        o.setGlideTime (value); break;
        default: break;
    }
}

/** One unison slot with its modulation buffers, rendered in sub-blocks. */
struct SlotHarness
{
    std::shared_ptr<const SynthWavetables> tables = SynthWavetables::getShared();
    OscillatorSlot slot;
    OscillatorScratch scratch;
    float modEnvelope[kMaxSubBlock] {};
    float globalLfo[kMaxSubBlock] {};
    float voiceLfo[kMaxSubBlock] {};
    double sampleRate;

    explicit SlotHarness (double rate = 44100.0, int unisonSlot = 0)
        : slot (unisonSlot, *tables), sampleRate (rate)
    {
        for (int n = 0; n < 3; ++n)
        {
            slot[n].setSampleRate (rate);
            slot[n].setModulationBuffers (modEnvelope, globalLfo, voiceLfo);
        }
    }

    SynthOscillator& operator[] (int number) { return slot[number]; }

    void set (int number, int index, float value, bool ramped = false)
    {
        setOscillatorParameter (slot[number], number, index, value, ramped);
    }

    /** Oscillator 1 alone on a wave at a key (0 = MIDI note 21). */
    void playOscillator1 (int wave, int key)
    {
        set (0, Param::osc1Wave, (float) wave);
        for (int n = 0; n < 3; ++n)
            slot[n].setBaseNote (key);
    }

    std::vector<float> render (int numSamples, OscillatorRun osc1, OscillatorRun osc2 = OscillatorRun::still,
                               OscillatorRun sub = OscillatorRun::still, int blockSize = kMaxSubBlock)
    {
        std::vector<float> out ((size_t) numSamples, 0.0f);

        for (int done = 0; done < numSamples; done += blockSize)
        {
            const int n = std::min (blockSize, numSamples - done);
            slot.render (out.data() + done, n, scratch, osc1, osc2, sub);
        }

        return out;
    }
};

} // namespace tonequill::test
