#pragma once

// The engine as the rest of the program sees it: an AudioSource that the
// content component's mixer pulls, and the SynthOwner through which the panel,
// presets and screens talk to the synth. Per block it gathers MIDI from the
// input devices (through its collector), from example playback and from the
// on-screen keyboard, renders MySynth in event-delimited segments of sub-blocks
// of at most 64 samples, and adds the metronome.
//
// One per synth host, built by SynthAudioSourceLoader on its own thread.
// Threads: getNextAudioBlock on the audio thread; prepareToPlay on the device's
// thread before callbacks start; the SynthOwner operations and the playback
// controls on the message thread (setParameter without a lock, the rest under
// the synthesiser lock where they touch the synth).

#include <atomic>
#include <memory>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include "SynthEngineHost.h"
#include "engine/parameters/SynthOwner.h"
#include "engine/playback/MidiPlayback.h"
#include "engine/playback/PlaybackCallbacks.h"
#include "engine/voice/MySynth.h"

namespace tonequill
{

class SynthAudioSource : public juce::AudioSource,
                         public SynthOwner,
                         private PlaybackCallbacks
{
public:
    /** keyboardState (the on-screen keyboard) and host may be null; the host can be given later. */
    SynthAudioSource (juce::MidiKeyboardState* keyboardState, SynthEngineHost* host, double sampleRate);
    ~SynthAudioSource() override;

    /** Loader thread, before the source is connected: the engine's tables and synth. */
    void setEngine (std::shared_ptr<const SynthWavetables> wavetables, std::unique_ptr<MySynth> synth);

    //==============================================================================
    // juce::AudioSource
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo&) override;

    //==============================================================================
    // SynthOwner
    void setParameter (int index, float value) override;
    void applyParameterChanges() override;
    double getTempo() override { return playback.getTempo(); }
    void showControllerValue (const juce::String& sliderName, int value) override;
    void handleMidiController (int number, int value) override;
    void allSoundOff() override;
    void restartAudioDevice() override;
    void setAllParameters (const std::array<float, kNumParameters>& values) override;
    void setLfoRateDivision (float division) override { lfoRateDivision = division; }
    void setDelayDivision (float) override {}
    void setVelocityColouring (bool on) override;
    void emptyOperation() override {}
    void showStatusMessage (const juce::String& text) override;
    void clearStatusMessage() override;

    //==============================================================================
    /** Message thread: starts or stops the example (see MidiPlayback). */
    void togglePlayback (bool updateIcons, bool updateFlag) { playback.togglePlayback (updateIcons, updateFlag); }
    void updateLoopLength() { playback.updateLoopLength(); }

    /** MIDI from the input devices: the host registers it as the MIDI input callback. */
    juce::MidiMessageCollector& getMidiCollector() noexcept { return midiCollector; }

    MidiPlayback& getPlayback() noexcept { return playback; }
    MySynth* getSynth() noexcept { return synth.get(); }
    const MySynth* getSynth() const noexcept { return synth.get(); }

    void setHost (SynthEngineHost* newHost) noexcept { host.store (newHost); }
    void setKeyboardState (juce::MidiKeyboardState* state) noexcept { keyboardState = state; }

    double getSampleRate() const noexcept { return sampleRate.load(); }

    /** Calls function (offset, length) for each sub-block of a segment: the
        first takes length mod kMaxSubBlock (or a whole one), the rest are whole. */
    template <typename Function>
    static void forEachSubBlock (int segmentLength, Function&& function)
    {
        int length = segmentLength % kMaxSubBlock;
        if (length == 0)
            length = kMaxSubBlock;

        for (int done = 0; done < segmentLength; done += length, length = kMaxSubBlock)
            function (done, length);
    }

private:
    MidiPlayback playback;   // before the names below, which refer into it

public:
    // Flags the screens set directly; the audio thread reads them once per block.
    std::atomic<bool> midiInputOn { true };   // device MIDI reaches the synth
    std::atomic<bool> renderOn { false };     // the synth renders (once the host has its panel)

    /** The names the screens use for playback's flags. */
    std::atomic<bool>& playing;
    std::atomic<bool>& loop;
    std::atomic<bool>& metronomeOn;
    std::atomic<bool>& playbackAllowed;
    std::atomic<bool>& allNotesOffRequest;
    std::atomic<bool>& restartRequest;

private:
    // PlaybackCallbacks
    void restartGlobalLfo() override;
    bool isLfoSyncOn() override;
    void restartAllLfos() override;
    void resetWheels() override;
    PlayButtonHost* getPlayButtonHost() override;

    void renderSynth (juce::AudioBuffer<float>& buffer, int startSample, int numSamples);
    void renderSegment (juce::AudioBuffer<float>& buffer, int startSample, int numSamples);

    juce::MidiMessageCollector midiCollector;
    juce::MidiKeyboardState* keyboardState;
    std::atomic<SynthEngineHost*> host;
    juce::MidiBuffer synthEvents;

    std::shared_ptr<const SynthWavetables> wavetables;
    std::unique_ptr<MySynth> synth;

    std::atomic<double> sampleRate;
    float lfoRateDivision = 1.0f;   // as last reported by the synth

    JUCE_DECLARE_NON_COPYABLE (SynthAudioSource)
};

} // namespace tonequill
