#pragma once

// Shared pieces of the DSP module tests: parameter records built from a
// value, and a harness that renders one oscillator slot offline.

#include <memory>
#include <vector>
#include <gtest/gtest.h>
#include "engine/dsp/SynthOscillator.h"
#include "engine/parameters/SynthParameters.h"

namespace tonequill::test
{

/** A parameter record holding one engine-unit value, as the apply pass hands it over. */
struct Record
{
    SynthParameter parameter;

    Record (int index, float value)
    {
        parameter.index = index;
        parameter.smoothed = parameterTable[(size_t) index].smoothed;
        parameter.applied = value;
        parameter.target.store (value);
    }

    operator const SynthParameter&() const { return parameter; }
};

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
        slot[number].setParameter (Record (index, value), ramped);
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
