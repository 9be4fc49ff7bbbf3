#include "UserWindow.h"

#include "UserComponent.h"

namespace tonequill
{

namespace
{
    const juce::Colour kBackgroundColour { 0xffd3d3d3 };
}

UserWindow::UserWindow (bool* resultFlag, bool* helpVideoChoice, juce::String* username)
    : juce::DialogWindow ({}, kBackgroundColour, true, true),
      result (resultFlag)
{
    content = new UserComponent (helpVideoChoice, username);
    setContentOwned (content, false);
}

UserWindow::~UserWindow() = default;

void UserWindow::closeButtonPressed()
{
    if (result != nullptr)
        *result = false;

    setVisible (false);
}

bool UserWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}

void UserWindow::focusGained (FocusChangeType)
{
    // The window takes the focus when it becomes active, which may be after
    // the content asked for it.
    content->page->emailText->grabKeyboardFocus();
}

NewUserAnswers runNewUserDialog (bool nativeTitleBar)
{
    NewUserAnswers answers;
    UserWindow window (&answers.accepted, &answers.helpVideos, &answers.username);

    if (nativeTitleBar)
        window.setUsingNativeTitleBar (true);
    else
        window.setTitleBarHeight (0);

    // A machine without a screen has no main display: the window then keeps
    // its size at the origin.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        window.centreWithSize (UserComponent::kWidth, UserComponent::kHeight);
    else
        window.setSize (UserComponent::kWidth, UserComponent::kHeight);

    window.setResizable (false, false);
    window.setVisible (true);
    window.enterModalState (true, nullptr, false);
    window.toFront (true);
    window.runModalLoop();

    return answers;
}

} // namespace tonequill
