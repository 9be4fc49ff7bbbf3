/*
 * Gives each picture to the normal, mouse-over and down states alike, so the lamp changes only
 * when this code changes it. mouseDown shows the pressed form of the current state, the base class
 * toggles on release, and mouseUp then shows the lamp for the resulting state. setToggle makes the
 * same change from code.
 */
#include "ChallengeButton.h"
#include "MyImageButton.h"
#include "ui/resources/EmbeddedPictures.h"

namespace tonequill
{

ChallengeButton::ChallengeButton (const juce::String& name)
    : juce::ImageButton (name)
{
    setClickingTogglesState (true);
    onImage = EmbeddedPictures::get ("switchOnImage");
    offPressedImage = EmbeddedPictures::get ("switchOffPressedImage");
    offImage = EmbeddedPictures::get ("switchOffImage");
    onPressedImage = EmbeddedPictures::get ("switchOnPressedImage");
}

ChallengeButton::~ChallengeButton() = default;

void ChallengeButton::setBoundsFromImage (int x, int y)
{
    setBounds (getBoundsFromPicture (x, y, onImage));
}

void ChallengeButton::showOnImage()
{
    showButtonPictures (*this, onImage, onImage);
}

void ChallengeButton::showOffImage()
{
    showButtonPictures (*this, offImage, offImage);
}

void ChallengeButton::showStateImage()
{
    if (getToggleState())
        showOnImage();
    else
        showOffImage();
}

void ChallengeButton::setToggle (bool on)
{
    if (on)
        showOnImage();
    else
        showOffImage();

    // Comes last, so no member is used after the listeners have run. Setting the state the button
    // already has notifies nobody.
    setToggleState (on, juce::sendNotification);
}

void ChallengeButton::mouseDown (const juce::MouseEvent& event)
{
    const auto& pressed = getToggleState() ? onPressedImage : offPressedImage;
    showButtonPictures (*this, pressed, pressed);
    juce::Button::mouseDown (event);
}

void ChallengeButton::mouseUp (const juce::MouseEvent& event)
{
    // A click listener may delete this button; the pointer then turns null and the lamp is left
    // alone.
    const SafePointer<ChallengeButton> self (this);
    juce::Button::mouseUp (event);

    if (self != nullptr)
        showStateImage();
}

} // namespace tonequill
