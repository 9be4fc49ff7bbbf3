#pragma once

// The on-screen keyboard of the performance strip. It plays the engine
// through the host's MidiKeyboardState, from the mouse or from the computer
// keys ("awsedftgyhujkolp;" a semitone apart from 12 x the octave that the
// strip's digit keys choose). After the first note-on from anywhere, mouse
// clicks play with the velocity of the most recent note-on, wherever the key
// is hit; while velocity colouring is on, a pressed key shows the velocity it
// was played with, from blue (full) to white (none).
//
// JUCE's own note-on handler is private, so the keyboard listens to the
// state with a listener of its own. Note-ons arrive on whatever thread sends
// them to the state, the audio thread included (MIDI input is merged there):
// the listener only stores atomics (the key's colour and the pending
// velocity). Everything else runs on the message thread.

#include <array>
#include <atomic>
#include <juce_audio_utils/juce_audio_utils.h>

namespace tonequill
{

class MyKeyboardComponent : public juce::MidiKeyboardComponent
{
public:
    static constexpr juce::uint32 kKeyDownColour = 0xff6f6fff;
    static constexpr int kNumKeys = 128;

    explicit MyKeyboardComponent (juce::MidiKeyboardState& stateToPlay);
    ~MyKeyboardComponent() override;

    /** Message thread: while on, keys show their velocity; switching it off
        gives every key the plain key-down colour again. */
    void setVelocityColouring (bool on);
    bool isVelocityColouring() const noexcept { return velocityColouring.load (std::memory_order_relaxed); }

    /** Message thread: every key's colour while down (the challenge's grey keyboard). */
    void setAllKeyColours (juce::Colour colour);

    /** The colour a key shows while down; any thread. */
    juce::Colour getKeyColour (int note) const noexcept;

    /** The computer keys start at note 12 x octave. */
    void setKeyMappingOctave (int octave);
    int getKeyMappingOctave() const noexcept { return keyMappingOctave; }

    /** The note that a computer key's character plays now, or -1. */
    int getNoteForKey (juce::juce_wchar character) const noexcept;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    /** Consumes the note keys in either case; plays nothing itself (the base
        class plays them as their state changes). */
    bool keyPressed (const juce::KeyPress&) override;

    void drawWhiteNote (int note, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int note, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;

private:
    struct NoteOnListener : juce::MidiKeyboardState::Listener
    {
        explicit NoteOnListener (MyKeyboardComponent& k) : keyboard (k) {}
        void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
        void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}
        MyKeyboardComponent& keyboard;
    };

    /** Message thread: the velocity of the last note-on becomes the mouse's. */
    void takePendingVelocity();

    juce::MidiKeyboardState& keyboardState;
    NoteOnListener noteOnListener { *this };

    std::atomic<bool> velocityColouring { false };
    std::array<std::atomic<juce::uint32>, kNumKeys> keyColours;
    std::atomic<float> pendingVelocity { -1.0f };   // any thread writes; -1 when none is waiting

    int keyMappingOctave = 6;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyKeyboardComponent)
};

/** Velocity 1 gives 0xff0000ff, 0.5 0xff7f7fff, 0 0xffffffff. */
juce::Colour getVelocityColour (float velocity) noexcept;

} // namespace tonequill
