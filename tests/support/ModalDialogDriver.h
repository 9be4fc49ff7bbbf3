#pragma once

// Acting inside a modal dialog whose constructor runs its own modal loop:
// what the test does there is scheduled before the dialog is built and runs
// once the loop has started. The action is expected to close the dialog; one
// still open five seconds later is closed as a failure, so that a broken
// close cannot hang the tests.
//
//     test::WhileDialogOpen<PrefsWindow> driver ([] (PrefsWindow& window) { test::pressEscape (window); });
//     PrefsWindow prefs (user, mixer);

#include <functional>
#include <utility>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill::test
{

template <typename Window>
class WhileDialogOpen : private juce::Timer
{
public:
    explicit WhileDialogOpen (std::function<void (Window&)> actionToRun)
        : action (std::move (actionToRun))
    {
        startTimer (kSettleMs);
    }

    ~WhileDialogOpen() override { stopTimer(); }

    /** Whether the action ran inside the dialog. */
    bool ran() const noexcept { return actionRan; }

private:
    static constexpr int kSettleMs = 200;       // the dialog's asynchronous updates have arrived by then
    static constexpr int kGiveUpMs = 5000;

    void timerCallback() override
    {
        auto* window = dynamic_cast<Window*> (juce::Component::getCurrentlyModalComponent());

        if (window == nullptr)
        {
            // Not up yet (or already gone, when the action has run).
            if (actionRan)
                stopTimer();
            return;
        }

        if (action != nullptr)
        {
            actionRan = true;
            startTimer (kGiveUpMs);
            std::exchange (action, nullptr) (*window);
            return;
        }

        ADD_FAILURE() << "the dialog did not close";
        window->setVisible (false);
        stopTimer();
    }

    std::function<void (Window&)> action;
    bool actionRan = false;
};

/** Escape as the user presses it, to whichever component of the window has the focus. */
inline void pressEscape (juce::Component& window)
{
    if (auto* peer = window.getPeer())
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
}

} // namespace tonequill::test
