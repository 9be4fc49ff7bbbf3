#pragma once

// One voice of the Vireon synth: up to four unison slots of three oscillators,
// a noise source, one or two filter stages, the amp, filter and modulation
// envelopes and a voice LFO, rendered into a one- or two-channel voice buffer
// and panned into the synth's stereo mix.
//
// It derives from juce::SynthesiserVoice only to live in the synthesiser's
// voice list: the base class's note and block overrides are empty. MySynth
// starts and stops notes through beginNote() and endNote() and renders every
// voice sub-block by sub-block (renderSources(), the filters, finishRender()).
//
// Threads: built and given its sample rate on the loader thread; everything
// else on the audio thread under the synthesiser lock (the on-screen wheels
// call in from the message thread holding that lock). isSounding() may be
// read from any thread.

#include <array>
#include <atomic>
#include <cstdint>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/dsp/DspBlock.h"
#include "engine/dsp/LfoTables.h"
#include "engine/dsp/SynthEnvelope.h"
#include "engine/dsp/SynthFilter.h"
#include "engine/dsp/SynthLFO.h"
#include "engine/dsp/SynthNoise.h"
#include "engine/dsp/SynthOscillator.h"
#include "engine/dsp/SynthWavetables.h"
#include "engine/parameters/SynthParameter.h"
#include "engine/parameters/SynthParameters.h"

namespace tonequill
{

/** The synth's single sound: it plays every note on every channel. */
class SynthSound : public juce::SynthesiserSound
{
public:
    bool appliesToNote (int) override    { return true; }
    bool appliesToChannel (int) override { return true; }
};

class SynthVoice : public juce::SynthesiserVoice
{
public:
    static constexpr int kMaxUnisonSlots = 4;
    static constexpr int kMaxChannels = 2;
    static constexpr float kCentreGain = 0.70710677f;   // sin(pi / 4)
    static constexpr float kSilence = 0.0001f;          // the amp level at which a released voice ends

    enum VoiceMode { mono = 0, legato = 1, poly = 2 };
    enum LfoMode { globalLfoMode = 0, voiceLfoMode = 1 };

    /** The shared parts are not owned: the tables and the synth's global LFO with its buffer.
        The synth sets the voice's sample rate before it plays. */
    SynthVoice (const LfoTables& lfoTables, const SynthWavetables& wavetables,
                const float* globalLfoBuffer, SynthLFO& globalLfo, std::uint32_t randomSeed);

    //==============================================================================
    // juce::SynthesiserVoice: MySynth drives the voice itself.
    bool canPlaySound (juce::SynthesiserSound*) override;
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    void stopNote (float, bool) override {}
    void pitchWheelMoved (int newValue) override;
    void controllerMoved (int controllerNumber, int newValue) override;
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}
    void setCurrentPlaybackSampleRate (double newRate) override;
    bool isPlayingChannel (int midiChannel) const override;

    //==============================================================================
    /** A note starts, or (legato with a key down) the voice moves to a new note
        without new attacks. During a quick release the start waits until the
        old note has faded. */
    void beginNote (int midiNote, juce::SynthesiserSound* sound, bool legato, float velocity);

    /** The key is released; with legato set nothing is released. During a quick
        release the stop waits until the note that follows has rendered. */
    void endNote (bool allowTailOff, bool legato);

    /** The amp envelope falls from its level to 0 in 700 samples. */
    void quickRelease();

    /** Ends the voice at once, without a tail (the voice count shrank). */
    void silence();

    /** A parameter change from the apply pass; ramp-flagged changes glide only while the voice sounds. */
    void applyParameter (const SynthParameter& record);

    /** A sub-block of numSamples (at most kMaxSubBlock) in three steps, so
        that the synth can run every voice's filter together:
        renderSources() renders the oscillators, the noise and the envelopes
        the filter follows into the voice's channels (false: the voice is
        silent, only its LFO moved on, and the other steps are left out);
        then the filter stages of getFilterChain() run over them;
        finishRender() applies the amplitude, adds the voice into the synth's
        mix and carries out the end checks. */
    bool renderSources (int numSamples, DspCopy copy = chosenDspCopy());
    SynthFilter::Chain getFilterChain() noexcept;
    void finishRender (float* mixLeft, float* mixRight, int numSamples);

    /** Restarts the voice LFO's cycle. */
    void restartLfoPhase() noexcept { voiceLfo.resetPhase(); }

    //==============================================================================
    bool isSounding() const noexcept            { return sounding.load (std::memory_order_relaxed); }

    /** The voice's own key: down from a note's start to its release (a
        deferred start or stop moves it only when carried out). */
    bool isKeyDown() const noexcept             { return keyDown; }

    /** The player's key, as MySynth sees it: held from the note-on that took
        the voice to its note-off (the sustain pedal releases voices whose key
        is no longer held). */
    bool isKeyHeld() const noexcept             { return keyHeld; }
    void setKeyHeld (bool held) noexcept        { keyHeld = held; }

    bool isQuickReleasing() const noexcept      { return quickReleasing; }

    int getPlayingNote() const noexcept         { return playingNote; }
    int getPlayingChannel() const noexcept      { return playingChannel; }
    std::int64_t getNoteStartNumber() const noexcept { return noteStartNumber; }
    juce::SynthesiserSound* getSound() const noexcept { return sound; }

    /** MySynth records what a started voice plays. */
    void setPlaying (int note, int channel, juce::SynthesiserSound* newSound, std::int64_t startNumber) noexcept;

    int getKey() const noexcept                 { return key; }
    int getNumChannels() const noexcept         { return numChannels; }
    int getNumActiveSlots() const noexcept      { return activeSlots; }
    float getVelocityGain() const noexcept      { return velocityGain; }
    bool isPitchWheelOffCentre() const noexcept { return bendOffCentre; }

    const SynthOscillator& getOscillator (int slot, int number) const noexcept { return (*slots[(size_t) slot])[number]; }
    const SynthEnvelope& getAmpEnvelope() const noexcept    { return ampEnvelope; }
    const SynthEnvelope& getFilterEnvelope() const noexcept { return filterEnvelope; }
    const SynthEnvelope& getModEnvelope() const noexcept    { return modEnvelope; }
    const SynthFilter& getFilter (int stage) const noexcept { return stage == 0 ? filter1 : filter2; }
    const SynthLFO& getVoiceLfo() const noexcept            { return voiceLfo; }
    const SynthNoise& getNoise() const noexcept             { return noise; }

private:
    using Handler = void (SynthVoice::*) (const SynthParameter&, bool ramped);
    static const std::array<Handler, Param::unisonSpread + 1> parameterHandlers;

    // Parameter handlers, one per index (see the table in SynthVoiceParameters.cpp)
    void setOsc1On (const SynthParameter&, bool ramped);
    void setOsc2On (const SynthParameter&, bool ramped);
    void setWave (const SynthParameter&, bool ramped);
    void setSemitones (const SynthParameter&, bool ramped);
    void setFineTuning (const SynthParameter&, bool ramped);
    void setPulseWidth (const SynthParameter&, bool ramped);
    void setOscMix (const SynthParameter&, bool ramped);
    void setFm (const SynthParameter&, bool ramped);
    void setSubVol (const SynthParameter&, bool ramped);
    void setNoise (const SynthParameter&, bool ramped);
    void setSync (const SynthParameter&, bool ramped);
    void setRing (const SynthParameter&, bool ramped);
    void setStart (const SynthParameter&, bool ramped);
    void setFilterType (const SynthParameter&, bool ramped);
    void setKeyTracking (const SynthParameter&, bool ramped);
    void setCutoff (const SynthParameter&, bool ramped);
    void setFilterEnvelopeAmount (const SynthParameter&, bool ramped);
    void setResonance (const SynthParameter&, bool ramped);
    void setFilterEnvelopeTime (const SynthParameter&, bool ramped);
    void setFilterSustain (const SynthParameter&, bool ramped);
    void setAmpEnvelopeTime (const SynthParameter&, bool ramped);
    void setAmpSustain (const SynthParameter&, bool ramped);
    void setModEnvelopeTime (const SynthParameter&, bool ramped);
    void setModEnvelopeAmount (const SynthParameter&, bool ramped);
    void setModEnvelopeDestination (const SynthParameter&, bool ramped);
    void setLfoMode (const SynthParameter&, bool ramped);
    void setLfoRetrigger (const SynthParameter&, bool ramped);
    void setLfoWave (const SynthParameter&, bool ramped);
    void setLfoAmount (const SynthParameter&, bool ramped);
    void setLfoRate (const SynthParameter&, bool ramped);
    void setLfoDestination (const SynthParameter&, bool ramped);
    void setVoiceMode (const SynthParameter&, bool ramped);
    void setPorta (const SynthParameter&, bool ramped);
    void setModWheelDestination (const SynthParameter&, bool ramped);
    void setModWheelAmount (const SynthParameter&, bool ramped);
    void setVelocityDestination (const SynthParameter&, bool ramped);
    void setVelocityAmount (const SynthParameter&, bool ramped);
    void setPitchBendRange (const SynthParameter&, bool ramped);
    void setUnisonOn (const SynthParameter&, bool ramped);
    void setUnisonVoices (const SynthParameter&, bool ramped);
    void setUnisonDetune (const SynthParameter&, bool ramped);
    void setUnisonSpread (const SynthParameter&, bool ramped);

    /** An envelope's attack, decay or release time (other stages: nothing). */
    static void setEnvelopeTime (SynthEnvelope& envelope, int stage, float milliseconds) noexcept;

    template <typename Function>
    void forEachOscillator (Function&& function)
    {
        for (auto& slot : slots)
            for (int n = 0; n < 3; ++n)
                function ((*slot)[n]);
    }

    /** Oscillator `number` (oscillator1, oscillator2 or subOscillator) of every slot. */
    template <typename Function>
    void forEachOscillator (int number, Function&& function)
    {
        for (auto& slot : slots)
            function ((*slot)[number]);
    }

    void updateOscillatorActivity() noexcept;
    void routeLfo (int destination, int mode, bool on);
    void routeModEnvelope (bool on, int slotCount);
    void applyVelocity();
    void undoVelocity();
    void applyModWheel();
    void undoModWheel (int destination);
    void applyBend();
    void updateSpreadGains (float spread) noexcept;
    int wantedChannelCount() const noexcept;      // stereo for unison with a spread
    void applyChannelCount (int channels);        // the noise and both filters follow
    void updateChannelCount();                    // applies the count only when it changed
    void startFreshNote();
    void endVoice();

    // Parts
    std::array<std::unique_ptr<OscillatorSlot>, kMaxUnisonSlots> slots;
    OscillatorScratch scratch;
    SynthNoise noise;
    SynthFilter filter1, filter2;
    SynthEnvelope ampEnvelope { SynthEnvelope::amp };
    SynthEnvelope filterEnvelope { SynthEnvelope::filter };
    SynthEnvelope modEnvelope { SynthEnvelope::modulation };
    SynthLFO voiceLfo;
    SynthLFO& globalLfo;
    const float* const globalLfoBuffer;
    const float* const sineTable;

    // Buffers of one sub-block
    alignas (16) float modEnvelopeBuffer[kMaxSubBlock] {};
    alignas (16) float ampBuffer[kMaxSubBlock] {};
    alignas (16) float gainBuffer[kMaxSubBlock] {};
    alignas (16) float filterEnvelopeBuffer[kMaxSubBlock] {};
    alignas (16) float voiceLfoBuffer[kMaxSubBlock] {};
    alignas (16) float output[kMaxChannels][kMaxSubBlock] {};
    alignas (16) float slotPairs[2][kMaxSubBlock] {};     // slots 0 and 2, slots 1 and 3
    alignas (16) float spreadLeft[kMaxSubBlock] {};
    alignas (16) float spreadRight[kMaxSubBlock] {};

    // Note state
    int key = 0;
    int previousKey = 0;
    float velocity = 0.0f;
    int playingNote = -1;
    int playingChannel = 0;
    std::int64_t noteStartNumber = 0;
    juce::SynthesiserSound* sound = nullptr;
    std::atomic<bool> sounding { false };
    bool keyDown = false;
    bool keyHeld = false;
    bool filterEnvelopeRunning = false;
    bool modEnvelopeRunning = false;
    bool quickReleasing = false;

    // Settings from the parameters
    bool osc1On = false, osc2On = false;
    bool osc1Active = false, osc2Active = false, subActive = false, noiseActive = false;
    float oscMix = 0.0f;
    bool syncOn = false, fmOn = false, ringOn = false, modEnvToFm = false, restartPhases = false;
    float keyTrackingAmount = 0.0f;
    bool keyTrackingOn = false;
    bool glideOn = false;
    int numStages = 2;
    VoiceMode voiceMode = poly;
    int lfoMode = globalLfoMode;
    int lfoDestination = 1;
    bool lfoRetrigger = false;
    bool globalLfoToAmp = false, voiceLfoToAmp = false;
    int modEnvDestination = 1;
    bool modEnvEnabled = false;
    int modWheelDestination = 1;
    float modWheelAmount = 0.0f;
    int lastWheelValue = 0;
    int velocityDestination = 1;
    float velocityAmount = 0.0f;
    bool velocityToVolume = false;
    float velocityGain = 1.0f;
    int pitchBendRange = 0;
    bool bendOffCentre = false;
    int wheelPosition = 0;          // -64 to 64
    bool unisonOn = false;
    int unisonVoices = 2;
    int activeSlots = 1;
    ParameterRamp spread;
    int numChannels = 1;
    std::array<float, kMaxUnisonSlots> slotLeft {}, slotRight {};

    // Deferred while a quick release runs
    struct PendingStart { bool waiting = false; int note = 0; juce::SynthesiserSound* sound = nullptr; bool legato = true; float velocity = 0.0f; };
    struct PendingStop { int count = 0; bool allowTailOff = true; bool legato = false; };
    PendingStart pendingStart;
    PendingStop pendingStop;

    JUCE_DECLARE_NON_COPYABLE (SynthVoice)
};

} // namespace tonequill
