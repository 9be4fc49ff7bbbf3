/*
 * Builds the four controls in the constructor and lays them out at fixed pixel positions in
 * resized(). Both caller pointers are only stored here, without being read or written through. The
 * enter button goes straight to the text editor and is not kept. Each control is held by a
 * unique_ptr member, since adding it as a child makes it visible but does not transfer ownership.
 */
#include "AddUserComponent.h"

#include "ui/buttons/MyImageButton.h"

namespace tonequill
{

namespace
{
    // The captions line up with their controls by these numbers: the name caption ends at x = 15 +
    // 150 = 165, just where the field begins at 164, and its text is right-aligned towards it. The
    // switch caption starts 14 pixels right of the switch, 179 against 165.
    const juce::Rectangle<int> kNameFieldBounds { 164, 92, 300, 23 };
    const juce::Rectangle<int> kNameCaptionBounds { 15, 89, 150, 26 };
    const juce::Point<int> kSwitchPosition { 165, 118 };
    const juce::Rectangle<int> kSwitchCaptionBounds { 179, 113, 198, 26 };

    constexpr float kNameCaptionFontHeight = 15.0f;
    constexpr float kSwitchCaptionFontHeight = 12.0f;
    const juce::Colour kNameCaptionColour { 0xff363636 };
    const juce::Colour kSwitchCaptionColour { 0xff434343 };

    std::unique_ptr<juce::Label> makeCaption (const juce::String& name, const juce::String& text, float height,
                                              juce::Justification justification, juce::Colour colour)
    {
        auto label = std::make_unique<juce::Label> (name, text);
        label->setFont (juce::Font ("Arial", height, juce::Font::plain));
        label->setJustificationType (justification);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, colour);
        return label;
    }
}

AddUserComponent::AddUserComponent (bool* helpVideoChoiceToUse, juce::String* usernameToUse, MyImageButton* enterButton)
    : helpVideoChoice (helpVideoChoiceToUse),
      username (usernameToUse)
{
    emailText = std::make_unique<MyTextEditor> (enterButton, "emailText");
    addAndMakeVisible (*emailText);

    // Escape reaches the dialog, which it cancels, also while the name is being typed.
    emailText->setEscapeAndReturnKeysConsumed (false);

    usernameLabel = makeCaption ("usernameLabel", TRANS ("Username:"), kNameCaptionFontHeight,
                                 juce::Justification::centredRight, kNameCaptionColour);
    addAndMakeVisible (*usernameLabel);

    autoHelpButton = std::make_unique<ChallengeButton> ("autoHelpButton");
    addAndMakeVisible (*autoHelpButton);
    autoHelpButton->showOnImage();
    // The state is set without notifying listeners, so the default does not look like a click.
    autoHelpButton->setToggleState (true, juce::dontSendNotification);
    // A click on the switch leaves the keyboard focus where it was, so typing in the name field
    // can go on.
    autoHelpButton->setMouseClickGrabsKeyboardFocus (false);

    autoHelpLabel = makeCaption ("autoHelpLabel", TRANS ("Automatically launch help videos"), kSwitchCaptionFontHeight,
                                 juce::Justification::centredLeft, kSwitchCaptionColour);
    addAndMakeVisible (*autoHelpLabel);

    // Comes last because the change from the initial zero size calls resized() at once, and that
    // dereferences all four controls.
    setSize (kWidth, kHeight);
}

AddUserComponent::~AddUserComponent() = default;

void AddUserComponent::resized()
{
    emailText->setBounds (kNameFieldBounds);
    usernameLabel->setBounds (kNameCaptionBounds);
    autoHelpButton->setBoundsFromImage (kSwitchPosition.x, kSwitchPosition.y);
    autoHelpLabel->setBounds (kSwitchCaptionBounds);
}

} // namespace tonequill
