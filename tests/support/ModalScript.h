#pragma once

// Acts on the program's modal windows in tests, in the order they are
// expected to come up, while the code under test runs their modal loops:
//
//     test::ModalScript script;
//     script.then<UserWindow> ([] (UserWindow& w) { ...type a name, press Return... })
//           .then<AudioPrefsWindow> ([] (AudioPrefsWindow& w) { ...close it... });
//     content.handleAsyncUpdate();     // runs the dialogs; the script answers them
//     EXPECT_TRUE (script.isDone());
//
// Each step waits until a modal window of its class is up and has settled,
// then acts once; a window that stays up after a step acted (a dialog that
// refused what was entered) is there for the next step. An action should end
// with what a user does last (a click arrives later, as a real click's does;
// a key press at once), never run a modal loop of its own. A modal window
// that no step expects fails the test and has its modal state ended, so that
// a wrong turn cannot hang the tests. Message thread.

#include <deque>
#include <functional>
#include <typeinfo>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill::test
{

class ModalScript : private juce::Timer
{
public:
    ModalScript() { startTimer (kPollMs); }
    ~ModalScript() override { stopTimer(); }

    template <typename Window>
    ModalScript& then (std::function<void (Window&)> action, const char* what = typeid (Window).name())
    {
        steps.push_back ({ what,
                           [] (juce::Component& c) { return dynamic_cast<Window*> (&c) != nullptr; },
                           [action = std::move (action)] (juce::Component& c) { action (dynamic_cast<Window&> (c)); } });
        return *this;
    }

    /** Whether every step has acted. */
    bool isDone() const { return steps.empty(); }

    /** What the steps still waiting expect. */
    juce::String remaining() const
    {
        juce::StringArray names;
        for (const auto& step : steps)
            names.add (step.what);
        return names.joinIntoString (", ");
    }

private:
    static constexpr int kPollMs = 40;
    static constexpr juce::uint32 kSettleMs = 150;      // the window's first messages have arrived by then
    static constexpr juce::uint32 kGiveUpMs = 6000;

    struct Step
    {
        const char* what;
        std::function<bool (juce::Component&)> matches;
        std::function<void (juce::Component&)> act;
    };

    // Safe pointers: a window built later at the same address is another window.
    std::deque<Step> steps;
    juce::Component::SafePointer<juce::Component> seen, actedOn;
    juce::uint32 seenAt = 0;

    static void end (juce::Component& modal) { modal.exitModalState (0); }

    void timerCallback() override
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        const auto now = juce::Time::getMillisecondCounter();

        if (modal != seen.getComponent())
        {
            seen = modal;
            seenAt = now;
            return;
        }

        if (modal == nullptr || now - seenAt < kSettleMs)
            return;

        // The window last acted on may still be closing; it may also be
        // acted on again by the next step when it stays, as a dialog that
        // refused an entry does.
        const bool closing = modal == actedOn.getComponent() && now - seenAt < kGiveUpMs;

        if (steps.empty() || ! steps.front().matches (*modal))
        {
            if (closing)
                return;

            ADD_FAILURE() << "an unexpected modal window (" << typeid (*modal).name() << ") is up"
                          << (steps.empty() ? juce::String() : ", expected " + juce::String (steps.front().what));
            end (*modal);
            return;
        }

        auto act = std::move (steps.front().act);
        steps.pop_front();
        actedOn = modal;
        seenAt = now;
        act (*modal);
    }

    JUCE_DECLARE_NON_COPYABLE (ModalScript)
};

} // namespace tonequill::test
