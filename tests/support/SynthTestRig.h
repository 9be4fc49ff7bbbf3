/*
 * Drives a synth directly, with no audio device in between: the constructor loads the plain patch,
 * the MIDI helpers hand events straight to the synth, and render() returns the samples for a test
 * to measure. Parameter writes take two steps, a set and an apply, and load() and set() do both,
 * so a change is applied before the next event is handled. The voices' playing notes can be read
 * back, which lets a test check note allocation as well as sound.
 */
#pragma once

// A MySynth on the shared tables with a recording owner, a plain patch and
// helpers that feed MIDI and render the way the audio source does.

#include <vector>
#include "FakeSynthOwner.h"
#include "engine/voice/MySynth.h"

namespace tonequill::test
{

/** One saw oscillator, open filter, organ envelope (sustain 1, 10 ms release), no effects, poly, six voices. */
inline std::array<float, kNumParameters> plainPatch()
{
    // The braces zero the whole array, so a parameter not named below is 0; osc2On, for one, stays
    // off.
    std::array<float, kNumParameters> p {};
    p[Param::osc1On] = 1.0f;      p[Param::osc1Wave] = 1.0f;  p[Param::osc2Wave] = 1.0f;  p[Param::subWave] = 2.0f;
    p[Param::osc1PW] = 0.5f;      p[Param::osc2PW] = 0.5f;
    p[Param::subVol] = -82.0f;    p[Param::noise] = -82.0f;
    p[Param::filterType] = 2.0f;  p[Param::cutoff] = 0.96f;
    p[Param::sFilEnv] = 1.0f;     p[Param::sAmpEnv] = 1.0f;   p[Param::rAmpEnv] = 10.0f;
    p[Param::mEnvDest] = 1.0f;    p[Param::lfoMono] = 1.0f;   p[Param::lfoWave] = 2.0f;  p[Param::lfoRate] = 2.0f;
    p[Param::lfoDest] = 1.0f;     p[Param::poly] = 1.0f;      p[Param::mwDest] = 1.0f;   p[Param::velDest] = 1.0f;
    p[Param::pbRange] = 3.0f;     p[Param::unisonVoice] = 1.0f; p[Param::unisonDetune] = 0.1f;
    p[Param::mainVol] = 0.0f;     p[Param::voiceCount] = 6.0f; p[Param::delayTime] = 2.0f;
    return p;
}

struct SynthTestRig
{
    explicit SynthTestRig (double sampleRate = 44100.0)
        : synth (owner, SynthWavetables::getShared(), LfoTables::getShared(), sampleRate)
    {
        load (plainPatch());
    }

    void load (const std::array<float, kNumParameters>& patch)
    {
        synth.setAllParameters (patch);
        synth.applyParameterChanges();
    }

    void set (int index, float value)
    {
        synth.setParameter (index, value);
        synth.applyParameterChanges();
    }

    void midi (const juce::MidiMessage& m)  { synth.handleMidiEvent (m); }
    void noteOn (int note, float velocity = 1.0f) { midi (juce::MidiMessage::noteOn (1, note, velocity)); }
    void noteOff (int note)                 { midi (juce::MidiMessage::noteOff (1, note)); }
    void controller (int number, int value) { midi (juce::MidiMessage::controllerEvent (1, number, value)); }

    /** Renders in sub-blocks of 64 and returns the left channel. */
    std::vector<float> render (int numSamples, int numChannels = 2)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        // A new AudioBuffer holds uninitialised samples, so anything the synth adds to or leaves
        // untouched would otherwise be garbage.
        buffer.clear();

        // The last block takes what is left: 150 samples are rendered as 64, 64 and 22.
        for (int start = 0; start < numSamples; start += kMaxSubBlock)
        {
            synth.applyParameterChanges();
            synth.renderSubBlock (buffer, start, std::min (kMaxSubBlock, numSamples - start));
        }

        return { buffer.getReadPointer (0), buffer.getReadPointer (0) + numSamples };
    }

    // The lowest matching voice wins when several play the same note; -1 means that none does.
    int voicePlaying (int note) const
    {
        for (int i = 0; i < MySynth::kMaxVoices; ++i)
            if (synth.getSynthVoice (i).getPlayingNote() == note)
                return i;
        return -1;
    }

    int countPlaying() const
    {
        // Counts voices, not notes: two voices on one note add 2.
        int count = 0;
        for (int i = 0; i < MySynth::kMaxVoices; ++i)
            count += synth.getSynthVoice (i).getPlayingNote() >= 0 ? 1 : 0;
        return count;
    }

    // Must stay declared before synth, whose constructor is given it; members are built in this
    // order and destroyed in reverse.
    FakeSynthOwner owner;
    MySynth synth;
};

} // namespace tonequill::test
