#pragma once

// The modal new-user dialog: a window without a title (with the platform's
// title bar when it is opened from the menu, with none at start-up) around
// the UserComponent. It is built on the caller's stack; runNewUserDialog
// shows it, runs its modal loop and returns what the user answered:
//
//     const auto answers = runNewUserDialog (fromMenu);
//     if (! answers.accepted) return;     // closed, or Escape: nothing changes
//
// Message thread; the modal loop delivers the messages of the windows under it.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class UserComponent;

/** What the new-user dialog gives back. */
struct NewUserAnswers
{
    bool accepted = false;
    juce::String username;          // exactly as typed
    bool helpVideos = true;         // help videos start by themselves
};

class UserWindow : public juce::DialogWindow
{
public:
    /** result, when given, becomes true when a name is accepted and false
        when the window is closed. The content is made here and owned. */
    UserWindow (bool* result, bool* helpVideoChoice, juce::String* username);
    ~UserWindow() override;

    /** Reports a cancel and hides the window, which ends its modal loop. */
    void closeButtonPressed() override;

    /** Escape cancels, as closing the window does. */
    bool escapeKeyPressed() override;

    /** The focus the window receives goes on to the name field. */
    void focusGained (FocusChangeType) override;

    //==============================================================================
    UserComponent* content = nullptr;   // owned by the window as its content
    bool* result;                       // the caller's, not owned

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserWindow)
};

/** Shows the dialog centred, modal and in front, and returns once it has been
    closed. nativeTitleBar: the platform's title bar (from the menu), else none. */
NewUserAnswers runNewUserDialog (bool nativeTitleBar);

} // namespace tonequill
