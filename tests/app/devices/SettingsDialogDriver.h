#pragma once

// Drives the MIDI and audio settings in tests: choosing in their boxes as the
// user does, and acting inside the modal dialog, whose constructor runs its
// own modal loop: what the test does there is scheduled before the dialog is
// built and runs once the loop has started.

#include <gtest/gtest.h>
#include "app/devices/AudioPrefs.h"
#include "app/devices/AudioPrefsWindow.h"

namespace tonequill::test
{

/** Lets the message loop deliver what is pending (change messages, the
    boxes' asynchronous notifications) for a while. */
inline void pumpMessages (int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

inline juce::StringArray itemTexts (const juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i));
    return texts;
}

/** Chooses an item as the user does; the box tells its listeners at once. */
inline void choose (juce::ComboBox& box, const juce::String& text)
{
    for (int i = 0; i < box.getNumItems(); ++i)
        if (box.getItemText (i) == text)
            return box.setSelectedId (box.getItemId (i), juce::sendNotificationSync);

    ADD_FAILURE() << "no item " << text;
}

/** Acts on the dialog once its modal loop runs; the action is to close it.
    A dialog still open five seconds later is closed as a failure, so that a
    broken close cannot hang the tests. */
class WhileOpen : private juce::Timer
{
public:
    explicit WhileOpen (std::function<void (AudioPrefsWindow&)> actionToRun)
        : action (std::move (actionToRun))
    {
        startTimer (kSettleMs);
    }

    ~WhileOpen() override { stopTimer(); }

private:
    static constexpr int kSettleMs = 200;       // the boxes' notifications have arrived by then
    static constexpr int kGiveUpMs = 5000;

    void timerCallback() override
    {
        auto* window = dynamic_cast<AudioPrefsWindow*> (juce::Component::getCurrentlyModalComponent());

        if (window == nullptr)
        {
            stopTimer();
            return;
        }

        if (action != nullptr)
        {
            std::exchange (action, nullptr) (*window);
            startTimer (kGiveUpMs);
            return;
        }

        ADD_FAILURE() << "the dialog did not close";
        window->setVisible (false);
        stopTimer();
    }

    std::function<void (AudioPrefsWindow&)> action;
};

inline void pressClose (AudioPrefsWindow& window)  { window.content->closeButton->triggerClick(); }
inline void pressEscape (AudioPrefsWindow& window) { window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)); }

inline void runDialog (juce::AudioDeviceManager& manager, std::function<void (AudioPrefsWindow&)> action,
                       std::function<void()> refresh = {}, bool firstSetup = false)
{
    WhileOpen driver (std::move (action));
    AudioPrefsWindow window (manager, std::move (refresh), firstSetup);
}

} // namespace tonequill::test
