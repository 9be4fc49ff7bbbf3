/*
 * Runs the new-user dialog and collects its answers. runNewUserDialog hands the addresses of its
 * local answers to the window, which keeps the result flag and passes the other two to its
 * content. Closing and Escape share one path, which writes false and hides the window.
 */
#include "UserWindow.h"

#include "UserComponent.h"
#include "ui/dialogs/ModalDialog.h"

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
    // Declared after answers, so it is destroyed first and its pointers never outlast their
    // targets.
    UserWindow window (&answers.accepted, &answers.helpVideos, &answers.username);
    runModalDialog (window, window.content, UserComponent::kWidth, UserComponent::kHeight, nativeTitleBar);
    return answers;
}

} // namespace tonequill
