/*
 * Lays out the new-user dialog and carries its answer back to the caller. The caller's two
 * pointers go to the page; pressing enter copies the typed name and the switch through them, and
 * closeWindow then stores the outcome in the enclosing UserWindow and hides it. The answer has to
 * be complete before the hiding, because that ends the wait for it.
 */
#include "UserComponent.h"

#include "UserWindow.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/resources/HeadingTypeface.h"

namespace tonequill
{

namespace
{
    constexpr float kTitleFontHeight = 30.0f;
    const juce::Colour kTitleColour { 0xff363636 };

    constexpr int kTitleY = 16, kTitleHeight = 40;
    const juce::Point<int> kPagePosition { 0, 40 };
    const juce::Rectangle<int> kEnterBounds { 241, 244, 107, 71 };

    // The cancel button sits 200 pixels right of the enter button and 21 below its top.
    constexpr int kCancelGap = 200, kCancelDrop = 21;
    constexpr int kCancelWidth = 57, kCancelHeight = 32;
}

UserComponent::UserComponent (bool* helpVideoChoice, juce::String* username)
{
    backgroundImage = EmbeddedPictures::get ("newUserBackground");
    enterImage = EmbeddedPictures::get ("newUserEnter");
    enterDownImage = EmbeddedPictures::get ("newUserEnterDown");
    cancelImage = EmbeddedPictures::get ("newUserCancel");
    cancelDownImage = EmbeddedPictures::get ("newUserCancelDown");

    titleFont = std::make_unique<juce::Font> (juce::Font (headingTypeface()).withHeight (kTitleFontHeight));

    bigLabel = std::make_unique<juce::Label> ("bigLabel", TRANS ("Create New User"));
    addAndMakeVisible (*bigLabel);
    bigLabel->setFont (*titleFont);
    bigLabel->setJustificationType (juce::Justification::centred);
    bigLabel->setEditable (false, false, false);
    bigLabel->setColour (juce::Label::textColourId, kTitleColour);

    enterButton = std::make_unique<MyImageButton> ("enterButton");
    addAndMakeVisible (*enterButton);
    showButtonPictures (*enterButton, enterImage, enterDownImage);
    enterButton->addListener (this);

    cancelButton = std::make_unique<MyImageButton> ("cancelButton");
    addChildComponent (*cancelButton);
    showButtonPictures (*cancelButton, cancelImage, cancelDownImage);
    cancelButton->addListener (this);

    // The page is given the enter button's raw pointer, so the button is made first. It is also
    // declared before the page, which is therefore destroyed while the button still exists.
    page = std::make_unique<AddUserComponent> (helpVideoChoice, username, enterButton.get());
    addAndMakeVisible (*page);
    page->setTopLeftPosition (kPagePosition);

    // This calls resized at once, which dereferences the label and both buttons, so they must
    // exist by now.
    setSize (kWidth, kHeight);
    // The component is not on screen during construction and cannot take the focus yet, so that
    // waits for a later message.
    triggerAsyncUpdate();
}

UserComponent::~UserComponent()
{
    // AsyncUpdater expects no update to be pending when it is destroyed.
    cancelPendingUpdate();
}

void UserComponent::paint (juce::Graphics& g)
{
    g.drawImageAt (backgroundImage, 0, 0);
}

void UserComponent::resized()
{
    bigLabel->setBounds (0, kTitleY, getWidth(), kTitleHeight);
    enterButton->setBounds (kEnterBounds);
    // Needs the enter button's bounds set first: its right edge 348 and top 244 put this button at
    // 548, 265.
    cancelButton->setBounds (enterButton->getRight() + kCancelGap, enterButton->getY() + kCancelDrop,
                             kCancelWidth, kCancelHeight);

    // Setting the bounds here does not recurse endlessly: once the size is 587 x 332 the call only
    // moves the component, and resized is not called again.
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds().withSizeKeepingCentre (kWidth, kHeight));
}

void UserComponent::buttonClicked (juce::Button* button)
{
    if (button == cancelButton.get())
    {
        closeWindow (false);
        return;
    }

    if (button != enterButton.get())
        return;

    const auto name = page->emailText->getText();

    if (name.isEmpty())
    {
        MyAlertWindow box (0, TRANS ("Please enter a username"), "close", {}, nullptr, {});
        page->emailText->grabKeyboardFocus();
        return;
    }

    // Either pointer may be null, and that part of the answer is then dropped.
    if (page->username != nullptr)
        *page->username = name;

    if (page->helpVideoChoice != nullptr)
        *page->helpVideoChoice = page->autoHelpButton->getToggleState();

    closeWindow (true);
}

void UserComponent::closeWindow (bool accepted)
{
    // Outside a UserWindow this does nothing.
    if (auto* window = findParentComponentOfClass<UserWindow>())
    {
        if (window->result != nullptr)
            *window->result = accepted;

        window->setVisible (false);
    }
}

void UserComponent::handleAsyncUpdate()
{
    // If the dialog is not showing when the message arrives, the focus is not requested again.
    if (isShowing())
        page->emailText->grabKeyboardFocus();
}

} // namespace tonequill
