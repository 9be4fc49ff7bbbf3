#pragma once

// The Vireon synth engine: a juce::Synthesiser that owns the voices, the 69
// parameter records, the global LFO and the effects. It turns MIDI into voice
// actions (mono, legato and poly modes, a note stack, stealing with a
// 700-sample quick release, the sustain pedal, the wheels) and renders the
// voices and the effects sub-block by sub-block for the audio source.
//
// The six voices are built once; the voice count only says how many of them
// take notes, so the audio thread never builds or deletes a voice.
//
// Threads: built on the loader thread. setParameter and setAllParameters on
// the message thread without a lock; everything else on the audio thread
// under the synthesiser lock (getLock(), re-entrant), which the on-screen
// wheels also take on the message thread.

#include <array>
#include <atomic>
#include <bitset>
#include <memory>
#include "NoteStack.h"
#include "SynthVoice.h"
#include "engine/dsp/LfoTables.h"
#include "engine/dsp/SynthLFO.h"
#include "engine/dsp/SynthWavetables.h"
#include "engine/effects/EffectsChain.h"
#include "engine/parameters/ParameterStore.h"

namespace tonequill
{

class SynthOwner;

class MySynth : public juce::Synthesiser,
                private ParameterTargets
{
public:
    static constexpr int kMaxVoices = 6;
    static constexpr int kInitialVoices = 4;
    static constexpr int kNumMidiChannels = 16;

    MySynth (SynthOwner& owner, std::shared_ptr<const SynthWavetables> wavetables,
             std::shared_ptr<const LfoTables> lfoTables, double initialSampleRate);
    ~MySynth() override;

    //==============================================================================
    // Parameters

    /** The synthesiser lock: rendering and MIDI handling hold it; re-entrant. */
    const juce::CriticalSection& getLock() const noexcept { return lock; }

    /** Message thread: converted, clamped and counted; applied by the next pass. */
    void setParameter (int index, float value);
    void setAllParameters (const std::array<float, kNumParameters>& values);

    /** Audio thread, under the lock: hands pending changes to the voices and effects. */
    void applyParameterChanges();

    const ParameterStore& getParameters() const noexcept { return parameters; }
    ParameterStore& getParameters() noexcept { return parameters; }

    //==============================================================================
    // MIDI (audio thread)

    void handleMidiEvent (const juce::MidiMessage&) override;
    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    void allNotesOff (int midiChannel, bool allowTailOff) override;
    void handlePitchWheel (int midiChannel, int wheelValue) override;
    void handleController (int midiChannel, int controllerNumber, int controllerValue) override;
    void handleSustainPedal (int midiChannel, bool isDown) override;
    void setCurrentPlaybackSampleRate (double sampleRate) override;

    /** The mod wheel's own effect, and any other controller for the panel.
        The on-screen mod wheel calls it holding the lock. */
    void applyController (int controllerNumber, int value);

    /** Every voice fades out in 700 samples. Takes the lock. */
    void allSoundOff();

    /** While clear, every incoming MIDI event is ignored. */
    std::atomic<bool> midiInputEnabled { true };

    /** Keys held down, and the count before the last change. */
    struct HeldNoteCount { int current = 0; int previous = 0; };
    HeldNoteCount getHeldNotes() const noexcept { return heldNotes; }

    /** Forgets the keys held (a screen that stops listening to the keyboard). Takes the lock. */
    void resetHeldNoteCount();

    //==============================================================================
    // Rendering (audio thread, under the lock)

    /** Renders numSamples (at most kMaxSubBlock) of every voice and the effects
        into the output at startSample. */
    void renderSubBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples);

    /** Restarts the global LFO's cycle; with voices too, every voice LFO's. */
    void restartGlobalLfo() noexcept { globalLfo.resetPhase(); }
    void restartAllLfos() noexcept;

    bool isLfoSyncOn() const noexcept { return lfoSync; }

    //==============================================================================
    int getNumActiveVoices() const noexcept { return activeVoices; }
    SynthVoice& getSynthVoice (int index) noexcept             { return *voices[(size_t) index]; }
    const SynthVoice& getSynthVoice (int index) const noexcept { return *voices[(size_t) index]; }
    bool isAnyVoiceSounding() const noexcept;
    EffectsChain& getEffects() noexcept { return effects; }
    const SynthLFO& getGlobalLfo() const noexcept { return globalLfo; }

private:
    // ParameterTargets
    int getHeldNoteCount() const override { return heldNotes.current; }
    bool isDelayOn() const override { return effects.isDelayOn(); }
    void applyToVoices (SynthParameter& parameter) override;
    void applyToSynth (SynthParameter& parameter) override;

    void startVoice (SynthVoice& voice, juce::SynthesiserSound* sound, int midiChannel, int midiNote, float velocity);
    void releaseVoice (SynthVoice& voice, bool allowTailOff);
    SynthVoice* chooseVoice (juce::SynthesiserSound* sound);
    void setVoiceCount (int count);
    void setLfoMode (int index);
    void updateGlobalLfo() noexcept;
    void applyModWheelToGlobalLfo();
    void undoModWheelOnGlobalLfo() noexcept;
    int countSoundingVoices() const noexcept;

    SynthOwner& owner;
    ParameterStore parameters;
    std::shared_ptr<const SynthWavetables> wavetables;
    std::shared_ptr<const LfoTables> lfoTables;

    std::array<SynthVoice*, kMaxVoices> voices {};   // owned by the base class's voice list
    int activeVoices = kInitialVoices;
    juce::SynthesiserSound::Ptr sound;

    SynthLFO globalLfo;
    alignas (16) float globalLfoBuffer[kMaxSubBlock] {};
    alignas (16) float mixLeft[kMaxSubBlock] {};
    alignas (16) float mixRight[kMaxSubBlock] {};
    EffectsChain effects;
    double currentRate = 0.0;

    // Voice allocation
    int voiceMode = SynthVoice::mono;
    HeldNoteCount heldNotes;
    int lastNoteOnChannel = 1;
    float lastNoteOnVelocity = 0.0f;
    int lastNoteOff = -1;
    NoteStack noteStack;
    std::int64_t noteStartCounter = 0;
    std::bitset<kNumMidiChannels + 1> sustainDown;

    // Synth-wide LFO state
    int lfoMode = SynthVoice::globalLfoMode;
    int lfoDestination = 0;
    bool lfoSync = true;
    bool globalLfoRuns = false;

    // Synth-wide mod wheel (the global LFO)
    int modWheelDestination = 1;
    float modWheelAmount = 0.0f;
    int lastModWheelValue = 0;

    JUCE_DECLARE_NON_COPYABLE (MySynth)
};

} // namespace tonequill
