/*
 * Keeps a toggle's picture in step with its state and variant, and sorts its mouse clicks. An
 * ordinary press shows the pressed picture; on release the base class handles the click, then the
 * state picture returns and the enclosing RadioButtonPanel is told. Menu clicks are turned away in
 * both mouse handlers, so they neither toggle the button nor reach the panel.
 */
#include "MyButton.h"
#include "MyImageButton.h"
#include "ui/widgets/MidiLearnMenu.h"

namespace tonequill
{

MyButton::MyButton (const juce::String& name, const LampPictures* lamps, const juce::Image* pressed,
                    int index)
    : juce::ImageButton (name),
      stateImages (lamps),
      pressedImage (pressed),
      parameterIndex (index)
{
}

MyButton::~MyButton() = default;

juce::Image MyButton::getLamp (bool on) const
{
    if (stateImages == nullptr)
        return {};

    // Clamped so that an odd variant cannot index outside the six pictures: variant 1 gives entry
    // 1 for on and 4 for off, and variant 7 counts as 2.
    const auto variant = juce::jlimit (0, kNumLampVariants - 1, imageVariant);
    return (*stateImages)[(size_t) (on ? variant : variant + kNumLampVariants)];
}

void MyButton::setBoundsFromImage (int x, int y)
{
    const auto plainOff = stateImages != nullptr ? (*stateImages)[kNumLampVariants] : juce::Image();
    setBounds (getBoundsFromPicture (x, y, plainOff));
}

void MyButton::showOnImage()
{
    const auto lamp = getLamp (true);
    showButtonPictures (*this, lamp, lamp);
}

void MyButton::showOffImage()
{
    const auto lamp = getLamp (false);
    showButtonPictures (*this, lamp, lamp);
}

void MyButton::showStateImage()
{
    if (getToggleState())
        showOnImage();
    else
        showOffImage();
}

void MyButton::setImageVariant (int variant)
{
    imageVariant = variant;
    showStateImage();
}

void MyButton::setToggle (bool on, bool notify)
{
    // A hidden button changes state but keeps its old picture until a later call shows a new one.
    if (isVisible())
    {
        if (on)
            showOnImage();
        else
            showOffImage();
    }

    setToggleState (on, notify ? juce::sendNotification : juce::dontSendNotification);
}

void MyButton::mouseDown (const juce::MouseEvent& event)
{
    if (MidiLearnMenu::isMenuClick (event))
    {
        MidiLearnMenu::show (*this, parameterIndex, lockState);
        return;
    }

    const auto pressed = pressedImage != nullptr ? *pressedImage : juce::Image();
    showButtonPictures (*this, pressed, pressed);
    juce::Button::mouseDown (event);
}

void MyButton::mouseUp (const juce::MouseEvent& event)
{
    if (MidiLearnMenu::isMenuClick (event))
        return;

    // The base toggles a toggling button and sends the click.
    const SafePointer<MyButton> self (this);
    juce::Button::mouseUp (event);

    if (self == nullptr)
        return;

    showStateImage();

    if (getName() == kTryAgainButtonName)
        return;

    // Runs after the base class has handled the click, so the panel sees the new toggle state.
    // Without such a parent nothing happens.
    if (auto* panel = findParentComponentOfClass<RadioButtonPanel>())
        panel->selectRadioButton (this);
}

} // namespace tonequill
