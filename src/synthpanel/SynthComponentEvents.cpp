// The synth panel's edits and their side effects, and MIDI controllers
// moving its controls. Message thread, except handleMidiController.

#include "SynthComponent.h"

#include "engine/midi/MidiLearn.h"
#include "ControllerMapping.h"

namespace tonequill
{

namespace
{
    constexpr int kMonoVoiceCount = 1;
    constexpr int kFirstPolyVoiceCount = 2;
    constexpr int kLastVoiceCount = 6;
    constexpr float kSquarePulseWidth = 0.5f;
    constexpr float kPulseWidthFloor = 0.01f;   // below this an oscillator plays a square
    constexpr int kVelocityOff = 1;             // velDest item "OFF"

    // The mailbox packs a controller number and its value into one word, so
    // that a pair always travels whole.
    constexpr int kValueBits = 8;
    // With 8 value bits the mask is 255. Controller 7 at value 100 is stored as 7 * 256 + 100 =
    // 1892; shifting 1892 right by 8 gives 7 back, and masking it with 255 gives 100.
    constexpr int kValueMask = (1 << kValueBits) - 1;
}

//==============================================================================
void SynthComponent::comboBoxChanged (juce::ComboBox* changed)
{
    auto* box = dynamic_cast<MyComboBox*> (changed);

    if (box == nullptr)
        return;

    const auto index = box->parameterIndex;
    const auto value = (float) box->getSelectedId();

    synthOwner->setParameter (index, value);
    handleComboSideEffects (index, value);
    checkComboMatch (index, value);

    // The engine hears the edit whichever patch is on show, but only an edit made while
    // showingTarget is 0 goes into userValues. Without the test, touching a control of the target
    // patch would overwrite the user's own setting.
    if (showingTarget == 0)
        userValues[(size_t) index] = value;
}

void SynthComponent::sliderValueChanged (juce::Slider* changed)
{
    auto* slider = dynamic_cast<FixedSlider*> (changed);

    if (slider == nullptr)
        return;

    const auto index = slider->parameterIndex;
    const auto value = (float) slider->getValue();

    synthOwner->setParameter (index, value);
    updatePulseWidthIcon (index, value);
    checkSliderMatch (slider, index, value);

    if (showingTarget == 0)
        userValues[(size_t) index] = value;
}

void SynthComponent::buttonClicked (juce::Button* clicked)
{
    auto* toggle = dynamic_cast<MyButton*> (clicked);

    if (toggle == nullptr)
        return;

    const auto index = toggle->parameterIndex;
    const auto value = toggle->getToggleState() ? 1.0f : 0.0f;

    synthOwner->setParameter (index, value);
    // Switching a voice mode on also changes the voice count box. With the notification, that
    // change comes through comboBoxChanged, which sends the new count to the engine.
    updateVoiceCountItems (index, value, juce::sendNotification);
    checkButtonMatch (index, value);

    if (showingTarget == 0)
        userValues[(size_t) index] = value;
}

//==============================================================================
void SynthComponent::selectRadioButton (MyButton* button)
{
    // The framework's radio groups already do this; the walk keeps the groups
    // exclusive also for a toggle turned on by code without its group.
    if (lfoModeButtons.contains (button))
    {
        for (auto* other : lfoModeButtons)
            if (other != button)
                other->setToggle (false, false);

        return;
    }

    if (voiceModeButtons.contains (button))
        for (auto* other : voiceModeButtons)
            if (other != button)
                other->setToggle (false, true);
}

// Keeps the voice count box in step with the voice mode. Value 0 is ignored because a button going
// off decides nothing; its partner going on does. Mono and legato leave just item 1 enabled and
// select it, poly leaves 2 to 6. Example: from poly with 4 voices, mono selects 1, and poly
// afterwards brings back 4 from polyVoiceCount.
void SynthComponent::updateVoiceCountItems (int index, float value, juce::NotificationType notification)
{
    if (value == 0.0f)
        return;

    const bool monophonic = index == Param::mono || index == Param::legato;

    if (! monophonic && index != Param::poly)
        return;

    for (int id = kFirstPolyVoiceCount; id <= kLastVoiceCount; ++id)
        voiceCount->setItemEnabled (id, ! monophonic);

    voiceCount->setItemEnabled (kMonoVoiceCount, monophonic);

    if (monophonic)
        voiceCount->setSelectedId (kMonoVoiceCount, notification);
    else if (showingTarget == 0)
        voiceCount->setSelectedId (polyVoiceCount, notification);
}

void SynthComponent::updatePulseWidthIcon (int index, float value)
{
    auto* box = index == Param::osc1PW ? osc1Wave : (index == Param::osc2PW ? osc2Wave : nullptr);

    // A value of 0.005 is drawn as 0.5, matching the square that is heard, while 0.2 is drawn as
    // it is.
    if (box != nullptr)
        box->setPulseWidthIcon (value < kPulseWidthFloor ? kSquarePulseWidth : value);
}

// The voice count is remembered only while poly is on, so the 1 that mono or legato selects does
// not replace the count that updateVoiceCountItems restores.
void SynthComponent::handleComboSideEffects (int index, float value)
{
    if (index == Param::velDest)
        synthOwner->setVelocityColouring (velDest->getSelectedId() > kVelocityOff);
    else if (index == Param::voiceCount && poly->getToggleState() && showingTarget == 0)
        polyVoiceCount = (int) value;
}

//==============================================================================
void SynthComponent::handleMidiController (int controllerNumber, int value)
{
    // Audio thread: tables, atomics and the mailbox only.
    if (! juce::isPositiveAndBelow (controllerNumber, kNumMidiControllers))
        return;

    if (midiLearnArmed.load() && midiLearnParameter.load() >= 0)
        completeMidiLearn (controllerNumber, true);

    const auto index = midiControllerMap[(size_t) controllerNumber].load();

    if (! juce::isPositiveAndBelow (index, kNumParameters))
        return;

    const auto* lockState = lockStateByIndex[(size_t) index];

    // Any nonzero lock state blocks the controller, and so does a hidden control. A null entry
    // means there is no lock state to consult, so the message is dropped as well.
    if (lockState == nullptr || lockState->load() != 0 || ! visibility.isShown (index))
        return;

    const auto clamped = juce::jlimit (0, kMaxControllerValue, value);
    // There is one slot, so a newer message replaces a pair not yet applied. The lower clamp
    // matters here: a negative value would set the bits of the controller number too. The word is
    // stored before the flag, whose release order publishes it; swapped, the reader could see the
    // flag and load an old pair.
    controllerMailbox.store ((controllerNumber << kValueBits) | clamped, std::memory_order_relaxed);
    controllerWaiting.store (true, std::memory_order_release);
}

std::pair<int, int> SynthComponent::getPendingController() const
{
    const auto packed = controllerMailbox.load (std::memory_order_relaxed);

    if (packed < 0)
        return { -1, -1 };

    return { packed >> kValueBits, packed & kValueMask };
}

void SynthComponent::applyPendingController()
{
    // The flag is cleared before the word is read, so a message arriving during the rest of this
    // method sets it again and is picked up by the next call.
    if (! controllerWaiting.exchange (false, std::memory_order_acquire))
        return;

    if (showingTarget != 0)
        return;     // the user may not change the shown target: the value is dropped

    const auto [number, value] = getPendingController();
    // The mailbox carries the controller, not the parameter, so the mapping in force now decides
    // which control moves.
    const auto index = midiControllerMap[(size_t) number].load();

    if (auto* slider = getSlider (index))
    {
        auto target = controllerToSliderValue (value, slider->getMinimum(), slider->getMaximum(),
                                               slider->getSkewFactor());

        if (slider->snapToAllowedValues)
            target = snapControllerValue (value, target, slider->allowedValues, slider->midiStep(),
                                          slider->lastMidiValue);

        // Kept for the next message, when snapControllerValue gets it as the previous position.
        // The slider's own change message then runs sliderValueChanged, which sends the value to
        // the engine.
        slider->lastMidiValue = target;
        slider->setValue ((double) target, juce::sendNotificationAsync);
    }
    else if (auto* box = getComboBox (index))
    {
        const auto itemIndex = controllerToItemIndex (value, box->getNumItems());
        const auto id = itemIndex >= 0 ? box->getItemId (itemIndex) : 0;

        // Id 0 means no item. Disabled items are refused too, so a controller cannot choose 4
        // voices while mono has items 2 to 6 disabled.
        if (id != 0 && box->isItemEnabled (id))
            box->setSelectedId (id, juce::sendNotificationAsync);
    }
    else if (auto* toggle = getToggle (index))
    {
        if (voiceModeButtons.contains (toggle) || lfoModeButtons.contains (toggle))
        {
            // In a radio group every controller value, even 0, turns the button on: a group member
            // goes off only when a partner is chosen.
            toggle->setToggle (true, true);
            selectRadioButton (toggle);
        }
        else
        {
            toggle->setToggle (controllerTurnsToggleOn (value), true);
        }
    }
}

} // namespace tonequill
