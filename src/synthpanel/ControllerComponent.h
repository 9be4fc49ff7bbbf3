#pragma once

// The performance strip below the synth panel: the pitch-bend wheel and the
// modulation wheel on the left, the on-screen keyboard on the right. The
// wheels act on the host's engine directly (under its synthesiser lock);
// the pitch wheel springs back to its centre when released; the digit keys
// 1 to 9 choose the octave of the computer keys.
//
// Wheel positions that arrive as MIDI on the audio thread are shown on the
// wheels through a one-slot mailbox per wheel that a message-thread timer
// empties, never through a message posted from the audio thread.
//
// Message thread, except showWheelValue (audio thread).

#include <juce_audio_utils/juce_audio_utils.h>
#include "ui/sliders/MySlider.h"
#include "MyKeyboardComponent.h"

namespace tonequill
{

class MySynth;

/** The pitch-bend wheel: a MySlider that returns to its centre when released. */
class PBSlider : public MySlider
{
public:
    static constexpr int kCentre = 8192;

    explicit PBSlider (const juce::String& name);
    ~PBSlider() override;

    /** Back to the centre, the voices hearing it through the listener. */
    void stoppedDragging() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PBSlider)
};

class ControllerComponent : public juce::Component,
                            public juce::Slider::Listener,
                            private juce::Timer
{
public:
    /** What the wheels act on: the host's synth once it exists, else null. */
    using SynthAccess = std::function<MySynth*()>;

    ControllerComponent (SynthAccess synth, juce::MidiKeyboardState& keyboardState);
    ~ControllerComponent() override;

    void paint (juce::Graphics&) override;

    /** Digits 1 to 9 without modifiers set the keyboard's octave and end every
        held note; any other key goes on to the parents. */
    bool keyPressed (const juce::KeyPress&) override;

    void resized() override;

    /** The wheels' positions reach the engine's voices. */
    void sliderValueChanged (juce::Slider*) override;

    /** "pbSlider" or "mwSlider" moves that wheel, the voices hearing it
        through an asynchronous change notification; other names do nothing. */
    void setWheelValue (const juce::String& name, float value);

    /** Audio thread: a wheel position from MIDI, shown at the next timer tick
        without reaching the voices again. A newer value replaces one not yet
        shown; other names do nothing. Stores atomics only. */
    void showWheelValue (const juce::String& name, int value) noexcept;

    //==============================================================================
    juce::MidiKeyboardState* const keyboardState;
    std::unique_ptr<MyKeyboardComponent> keyboard;
    std::unique_ptr<PBSlider> pbSlider;
    std::unique_ptr<MySlider> mwSlider;
    std::unique_ptr<juce::Label> pbLabel;
    std::unique_ptr<juce::Label> mwLabel;
    juce::Image controllerBackground;

private:
    void timerCallback() override;
    void setUpWheel (MySlider& wheel, double maximum, double interval);

    SynthAccess synth;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllerComponent)
};

/** Gives the keyboard focus to the component if it wants it, is enabled and
    is showing; otherwise nothing. Message thread. */
void grabKeyboardFocusIfShowing (juce::Component* component);

} // namespace tonequill
