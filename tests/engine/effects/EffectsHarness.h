#pragma once

// Drives the effects chain as the synth does: panel values go through the
// parameter store (units converted, ramps decided by the apply pass) and the
// chain renders in sub-blocks into a device buffer.

#include <vector>
#include <juce_audio_basics/juce_audio_basics.h>
#include "FakeSynthOwner.h"
#include "engine/effects/EffectsChain.h"
#include "engine/parameters/ParameterStore.h"

namespace tonequill::test
{

struct EffectsHarness : ParameterTargets
{
    EffectsChain chain;
    ParameterStore store;
    FakeSynthOwner owner;
    int heldNotes = 0;
    int soundingVoices = 1;
    std::vector<float> globalLfo;   // read when the pan follows the global LFO; empty: none

    explicit EffectsHarness (double sampleRate = 44100.0)
    {
        chain.prepare (sampleRate);
        set (Param::mainVol, 6.0f); // the loudest: a gain of 10^(-1 / 20)
    }

    int getHeldNoteCount() const override { return heldNotes; }
    bool isDelayOn() const override       { return chain.isDelayOn(); }
    void applyToVoices (SynthParameter&) override {}

    void applyToSynth (SynthParameter& record) override
    {
        if (EffectsChain::handlesParameter (record.index))
            chain.setParameter (record, soundingVoices > 0);
    }

    /** Sets a panel value and applies it, as the next block would. */
    void set (int index, float panelValue)
    {
        store.setParameter (index, panelValue, owner);
        store.applyChanges (*this);
    }

    /** Renders the stereo input in pieces of blockSize, writing into channels
        of a fresh buffer; returns that buffer. */
    juce::AudioBuffer<float> render (const std::vector<float>& left, const std::vector<float>& right,
                                     int numChannels = 2, int blockSize = 64)
    {
        juce::AudioBuffer<float> out (numChannels, (int) left.size());
        out.clear();
        renderInto (left, right, out, blockSize);
        return out;
    }

    void renderInto (const std::vector<float>& left, const std::vector<float>& right,
                     juce::AudioBuffer<float>& out, int blockSize, int startSample = 0)
    {
        juce::ScopedNoDenormals noDenormals;
        std::vector<float> l (left), r (right);

        for (int start = 0; start < (int) l.size(); start += blockSize)
        {
            const int n = std::min (blockSize, (int) l.size() - start);
            const float* lfo = globalLfo.empty() ? nullptr : globalLfo.data() + start;
            chain.process (l.data() + start, r.data() + start, n, soundingVoices, lfo, out, startSample + start);
        }
    }

    /** An output sample divided by the main volume and the centred pan gain:
        what the mix held at that sample after the effects. */
    float mixAt (const juce::AudioBuffer<float>& out, int channel, int sample) const
    {
        return out.getSample (channel, sample) / (OutputStage::kCentreGain * store[Param::mainVol].applied);
    }

    /** The same signal on both channels. */
    juce::AudioBuffer<float> render (const std::vector<float>& mono, int numChannels = 2, int blockSize = 64)
    {
        return render (mono, mono, numChannels, blockSize);
    }
};

inline std::vector<float> impulseAt (int position, int length, float height = 1.0f)
{
    std::vector<float> x ((size_t) length, 0.0f);
    x[(size_t) position] = height;
    return x;
}

inline std::vector<float> constant (float value, int length)
{
    return std::vector<float> ((size_t) length, value);
}


} // namespace tonequill::test
