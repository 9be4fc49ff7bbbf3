#pragma once

// The program's one modal message box. Callers build it on their own stack;
// the constructor shows the box, runs a modal loop and returns once a button
// or Escape has closed it, so the answer can be read on the next line:
//
//     bool resume = false;
//     MyAlertWindow question (1, TRANS ("Resume?"), "resume", TRANS ("..."), &resume, "restart");
//     if (resume) ...
//
// The box translates nothing: callers pass texts that have been translated.
// Escape closes it leaving the result flag as the caller preset it.
//
// Tests of the code that asks questions install a responder: while one is
// set, no window opens and the responder sees each request and gives the
// answer. Message thread.

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class MyAlertWindow : public juce::DialogWindow
{
public:
    /** twoButtons: 0 shows only the yes button, 1 both. result may be null;
        it becomes true when yes is pressed, false when no is. */
    MyAlertWindow (int twoButtons, const juce::String& title, const juce::String& yesKeyword,
                   const juce::String& message, bool* result, const juce::String& noKeyword);
    ~MyAlertWindow() override;

    /** The window's hidden close button (Escape's shortcut) hides it too. */
    void closeButtonPressed() override;

    bool* result;   // the caller's flag, not owned

    //==============================================================================
    /** What a box was asked to show. */
    struct Request
    {
        bool twoButtons;
        juce::String title, yesKeyword, message, noKeyword;
    };

    /** How a box was closed: by its yes button, its no button, or Escape. */
    enum class Answer { yes, no, dismissed };

    using Responder = std::function<Answer (const Request&)>;

    /** Answers every box from now on in place of the user; an empty function
        restores the real box. Returns the responder it replaces. */
    static Responder setResponder (Responder responder);

private:
    static Responder& getResponder();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyAlertWindow)
};

/** Installs a responder for as long as it lives, then restores the one before. */
class ScopedAlertResponder
{
public:
    explicit ScopedAlertResponder (MyAlertWindow::Responder responder);
    ~ScopedAlertResponder();

private:
    MyAlertWindow::Responder previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedAlertResponder)
};

} // namespace tonequill
