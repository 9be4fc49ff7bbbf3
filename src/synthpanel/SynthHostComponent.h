#pragma once

// The synth host that every screen playing the synth embeds (the Challenge
// screen of a lesson, the Quiz screen, the standalone synth): one complete
// synth with its engine, panel, performance strip and preset loader.
//
// Lifecycle: the constructor starts a loader thread that builds the engine;
// the loader stores it in `engine` and then sets `loaded` (release). The
// embedding screen polls `loaded` (acquire) from a timer and then calls
// createSynthPanel once, which builds the panel and the preset loader, adds
// the engine to the owner's mixer, attaches the MIDI inputs (unless the host
// only plays sequences), switches rendering on and shows the host. The
// destructor waits for a loader still building, takes the engine out of the
// mixer and the MIDI inputs, and only then deletes it.
//
// Threads: everything on the message thread, except the SynthEngineHost
// calls that the engine makes on the audio thread (showWheelValue,
// handleMidiController), which only store into mailboxes.

#include <atomic>
#include <memory>
#include <juce_audio_utils/juce_audio_utils.h>
#include "engine/audio/SynthAudioSourceLoader.h"
#include "ControllerComponent.h"
#include "PresetLoader.h"
#include "SynthComponent.h"
#include "SynthHostOwner.h"

namespace tonequill
{

class PlayButtonHost;

class SynthHostComponent : public juce::Component,
                           public SynthEngineHost
{
public:
    static constexpr int kWidth = 645;
    static constexpr int kHeight = 454;

    /** The owner must outlive the host. A host that only plays sequences
        (the Quiz screen's) takes no MIDI input. */
    SynthHostComponent (SynthHostOwner& owner, bool playbackOnly);
    ~SynthHostComponent() override;

    /** Once `loaded` is true: the panel and the preset loader, the engine in
        the mixer, the MIDI inputs, rendering on, the host shown. Later calls
        do nothing: the audio thread may already be using the panel. */
    void createSynthPanel();

    /** Registers the engine's MIDI collector with every known MIDI input
        present now (by identifier), then restarts the audio device. */
    void attachMidiInputs();

    /** Applies the device manager's current set-up again; its error is ignored. */
    void restartAudioDevice() override;

    /** After the MIDI and audio settings changed: the engine applies every
        parameter again except the voice mode (mono, legato, poly), and the
        MIDI inputs are attached again (a playback-only host just restarts
        the audio device). */
    void resyncEngine();

    /** Loads the reset patch, after asking when askFirst; false only when the
        user declined. A missing or damaged reset file is reported and the
        patch stays as it was. */
    bool resetSynth (bool askFirst);

    /** Makes the file (time stamps in seconds) the example sequence: the
        delay and reverb tails are cleared, a playing example stops, the
        file's first tempo sets the tempo (120 without one) and its first
        track is played from the start. The tempo-synced LFO rate and delay
        time are sent again for the new tempo. */
    void loadMidiSequence (const juce::MidiFile& file);

    /** The host's key handling, also for keys that reach the screen around
        it: the on-screen keyboard's note keys and the strip's octave digits.
        True when one of them used the key. */
    bool keyPressed (const juce::KeyPress&) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    // SynthEngineHost
    void showWheelValue (const juce::String& sliderName, int value) override;
    void handleMidiController (int number, int value) override;
    void setVelocityColouring (bool on) override;
    void showStatusMessage (const juce::String& text) override;
    void clearStatusMessage() override;
    void resetWheels() override;
    PlayButtonHost* getPlayButtonHost() override { return playButtonHost; }

    //==============================================================================
    SynthHostOwner& owner;
    juce::MidiKeyboardState keyboardState;          // shared by the on-screen keyboard and the engine
    std::unique_ptr<SynthComponent> panel;          // after createSynthPanel
    std::unique_ptr<ControllerComponent> controller;
    std::unique_ptr<SynthAudioSource> engine;       // written once by the loader, before `loaded`
    std::unique_ptr<PresetLoader> presetLoader;     // after createSynthPanel
    PlayButtonHost* playButtonHost = nullptr;       // the Challenge and Quiz screens set it

    /** While false the keyboard ignores the engine's velocity colouring (which
        follows the patch's velocity destination): a lesson that keeps the
        keys plain keeps them so for every patch it loads. */
    bool followsVelocityColouring = true;

    /** Whether the engine takes MIDI input (notes, controllers, wheels) from
        the moment it renders. A screen that starts deaf (a lesson's
        Demonstration) clears it before the panel is created and switches
        the synth's midiInputEnabled on itself later. */
    bool hearsMidiFromTheStart = true;
    std::atomic<bool> loaded { false };
    const bool playbackOnly;

private:
    juce::AudioDeviceManager& deviceManager;
    juce::MixerAudioSource& mixer;
    std::unique_ptr<SynthAudioSourceLoader> loader;
    juce::StringArray attachedMidiInputs;           // identifiers the collector is registered with
    bool inMixer = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthHostComponent)
};

/** The identifiers of the available MIDI inputs that the known list names,
    by identifier or by name, in the list's order and each once. */
juce::StringArray findKnownMidiInputs (const juce::StringArray& known, const juce::Array<juce::MidiDeviceInfo>& available);

} // namespace tonequill
