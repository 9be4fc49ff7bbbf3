/*
 * Draws the strip with the on-screen keyboard and the pitch and modulation wheels, and carries
 * wheel movements to the synth. A wheel moved by the user or by setWheelValue notifies
 * sliderValueChanged, which passes the value to the voices under the synth's lock. Values that
 * come from the audio thread go the other way: showWheelValue leaves them in the wheel's mailbox,
 * and a timer on the message thread collects them for display.
 */
#include "ControllerComponent.h"

#include "engine/voice/MySynth.h"
#include "ui/resources/EmbeddedPictures.h"

namespace tonequill
{

namespace
{
    constexpr int kModWheelController = 1;
    constexpr double kPitchWheelMaximum = 16383.0;  // the MIDI pitch-bend scale
    constexpr double kModWheelMaximum = 127.0;
    // Half of it, a drag of 75 pixels, moves the pitch wheel by about 8192 steps and the
    // modulation wheel by about 64.
    constexpr int kWheelDragPixels = 150;           // a drag this long covers the whole range
    constexpr float kLabelFontHeight = 9.0f;
    // Fifty looks a second; a wheel on screen follows incoming MIDI with about this much delay at
    // most while the message thread is free.
    constexpr int kWheelMailboxPollMs = 20;

    const juce::Colour kKeyboardFrameColour { 0xff001e1e };
    constexpr float kKeyboardFrameThickness = 2.0f;

    // Bounds within the strip.
    const juce::Rectangle<int> kKeyboardBounds { 96, 13, 537, 64 };
    // Starts 2 pixels left of and above kKeyboardBounds and ends 2 pixels to its right (635
    // against 633), so that the 2-pixel outline, which is drawn inward, stays clear of the keys
    // there.
    const juce::Rectangle<int> kKeyboardFrame { 94, 11, 541, 67 };
    const juce::Rectangle<int> kPitchWheelBounds { 26, 11, 17, 47 };
    const juce::Rectangle<int> kModWheelBounds { 56, 11, 17, 47 };
    const juce::Rectangle<int> kPitchLabelBounds { 24, 58, 22, 8 };
    const juce::Rectangle<int> kModLabelBounds { 53, 58, 22, 8 };
    const juce::Rectangle<int> kBackgroundArea { 0, 1, 644, 79 };
}

// JUCE expects a component to be showing when it asks for the focus, hence the tests before the
// call.
void grabKeyboardFocusIfShowing (juce::Component* component)
{
    if (component != nullptr && component->getWantsKeyboardFocus() && component->isEnabled() && component->isShowing())
        component->grabKeyboardFocus();
}

//==============================================================================
PBSlider::PBSlider (const juce::String& name) : MySlider (name) {}
PBSlider::~PBSlider() = default;

// The pitch wheel springs back on release. The notification is needed, since it is what makes
// sliderValueChanged return the voices to the centre; without it they would stay bent.
void PBSlider::stoppedDragging()
{
    setValue (kCentre, juce::sendNotificationAsync);
}

//==============================================================================
ControllerComponent::ControllerComponent (SynthAccess synthToPlay, juce::MidiKeyboardState& state)
    : keyboardState (&state),
      synth (std::move (synthToPlay))
{
    controllerBackground = EmbeddedPictures::get ("controllerBackground");

    keyboard = std::make_unique<MyKeyboardComponent> (state);
    addAndMakeVisible (*keyboard);

    pbSlider = std::make_unique<PBSlider> ("pbSlider");
    setUpWheel (*pbSlider, kPitchWheelMaximum, 1.0);
    // setUpWheel has already added the listener, so the starting position is set silently to keep
    // it from reaching the synth as a wheel movement.
    pbSlider->setValue (PBSlider::kCentre, juce::dontSendNotification);

    mwSlider = std::make_unique<MySlider> ("mwSlider");
    setUpWheel (*mwSlider, kModWheelMaximum, 0.0);
    mwSlider->setDoubleClickReturnValue (true, 0.0);

    const juce::Font labelFont ("Arial", kLabelFontHeight, juce::Font::plain);
    pbLabel = std::make_unique<juce::Label> ("pbLabel", "PB");
    mwLabel = std::make_unique<juce::Label> ("mwLabel", "MW");

    for (auto* label : { pbLabel.get(), mwLabel.get() })
    {
        label->setFont (labelFont);
        addAndMakeVisible (*label);
    }

    // Comes last because timerCallback uses both wheels without a null check.
    startTimer (kWheelMailboxPollMs);
}

ControllerComponent::~ControllerComponent()
{
    stopTimer();
}

void ControllerComponent::setUpWheel (MySlider& wheel, double maximum, double interval)
{
    wheel.setRange (0.0, maximum, interval);
    wheel.setSliderStyle (juce::Slider::LinearVertical);
    // A press on the track does not make the wheel jump; only the distance dragged counts.
    wheel.setSliderSnapsToMousePosition (false);
    wheel.setMouseDragSensitivity (kWheelDragPixels);
    wheel.addListener (this);
    // Clicking a wheel leaves the focus where it is, so the computer keys can go on playing notes.
    wheel.setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (wheel);
}

//==============================================================================
void ControllerComponent::paint (juce::Graphics& g)
{
    grabKeyboardFocusIfShowing (keyboard.get());

    g.drawImageWithin (controllerBackground, kBackgroundArea.getX(), kBackgroundArea.getY(),
                       kBackgroundArea.getWidth(), kBackgroundArea.getHeight(),
                       juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

    g.setColour (kKeyboardFrameColour);
    g.drawRect (kKeyboardFrame.toFloat(), kKeyboardFrameThickness);
}

void ControllerComponent::resized()
{
    keyboard->setBounds (kKeyboardBounds);
    pbSlider->setBounds (kPitchWheelBounds);
    mwSlider->setBounds (kModWheelBounds);
    pbLabel->setBounds (kPitchLabelBounds);
    mwLabel->setBounds (kModLabelBounds);
}

bool ControllerComponent::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();

    // Only a plain 1 to 9 is taken; returning false passes other keys on to the parent components.
    if (code < '1' || code > '9' || key.getModifiers().isAnyModifierKeyDown())
        return false;

    // The digit is the octave: '3' - '0' gives 3. Notes still held are then ended on all channels
    // (0 stands for all), because the same keys now mean other notes.
    keyboard->setKeyMappingOctave (code - '0');
    keyboardState->allNotesOff (0);
    return true;
}

//==============================================================================
void ControllerComponent::sliderValueChanged (juce::Slider* slider)
{
    // The synth is asked for at each movement and may be absent, either as an empty function or as
    // a null result; the movement is then dropped.
    auto* target = synth != nullptr ? synth() : nullptr;

    if (target == nullptr)
        return;

    // The audio callback holds this lock while it renders, so the voices
    // never hear a wheel in the middle of a block.
    const juce::ScopedLock sl (target->getLock());

    if (slider == pbSlider.get())
    {
        const auto value = (int) pbSlider->getValue();

        // The index is lowered before the test, so it runs from kMaxVoices - 1 down to 0 and
        // reaches every voice, sounding or not.
        for (int i = MySynth::kMaxVoices; --i >= 0;)
            target->getSynthVoice (i).pitchWheelMoved (value);
    }
    else if (slider == mwSlider.get())
    {
        // The wheel has no step size, so a position such as 63.7 is cut to the whole controller
        // value 63.
        const auto value = (int) mwSlider->getValue();
        target->applyController (kModWheelController, value);

        for (int i = MySynth::kMaxVoices; --i >= 0;)
            target->getSynthVoice (i).controllerMoved (kModWheelController, value);
    }
}

// Unlike showWheelValue, this notifies the listener, so the voices hear the new value. An unknown
// name is ignored.
void ControllerComponent::setWheelValue (const juce::String& name, float value)
{
    if (name == pbSlider->getName())
        pbSlider->setValue ((double) value, juce::sendNotificationAsync);
    else if (name == mwSlider->getName())
        mwSlider->setValue ((double) value, juce::sendNotificationAsync);
}

void ControllerComponent::showWheelValue (const juce::String& name, int value) noexcept
{
    // Audio thread: the wheel's own pending-value mailbox, without its
    // asynchronous update (which would post a message from this thread).
    MySlider* wheel = name == "pbSlider" ? static_cast<MySlider*> (pbSlider.get())
                    : name == "mwSlider" ? mwSlider.get() : nullptr;

    if (wheel == nullptr)
        return;

    // The value is written before the flag is raised with release order, so a reader that acquires
    // the flag sees this value or a newer one. There is one slot: 40 followed by 90 before the
    // next poll shows only 90.
    wheel->pendingValue.store (value, std::memory_order_relaxed);
    wheel->valuePending.store (true, std::memory_order_release);
}

void ControllerComponent::timerCallback()
{
    // Takes a waiting value without notifying the listener: the voices have
    // already heard it from the MIDI that moved the wheel.
    pbSlider->handleAsyncUpdate();
    mwSlider->handleAsyncUpdate();
}

} // namespace tonequill
