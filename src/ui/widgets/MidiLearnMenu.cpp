/*
 * Builds the one-item MIDI menu, shows it and carries out the answer. Whether the item learns or
 * removes depends on whether a controller is assigned to the parameter. The answer reaches apply
 * either from a responder at once or from the real menu's callback later.
 */
#include "MidiLearnMenu.h"
#include "engine/midi/MidiLearn.h"

namespace tonequill::MidiLearnMenu
{

namespace
{
    Responder& getResponder()
    {
        // Created at first use and empty until setResponder fills it, which show takes as "open
        // the real menu".
        static Responder responder;
        return responder;
    }

    bool offersRemove (int parameterIndex)
    {
        return findControllerForParameter (parameterIndex) >= 0;
    }
}

bool isMenuClick (const juce::MouseEvent& event)
{
    return event.mods.isRightButtonDown() || event.mods.isCtrlDown();
}

juce::PopupMenu build (int parameterIndex, int lockState)
{
    juce::PopupMenu menu;
    menu.addItem (kItemId, offersRemove (parameterIndex) ? TRANS ("Remove MIDI") : juce::String ("MIDI Learn"),
                  lockState == 0);
    return menu;
}

void show (juce::Component& control, int parameterIndex, int lockState)
{
    // Read now and passed on to apply, so that the action matches the offer even if the assignment
    // changes while the menu is open.
    const auto remove = offersRemove (parameterIndex);
    auto menu = build (parameterIndex, lockState);
    const auto enabled = lockState == 0;

    if (auto& responder = getResponder())
    {
        const auto result = responder (menu);

        // A responder can return the item's id even when the item is disabled, so the lock is
        // checked again here.
        if (enabled)
            apply (result, parameterIndex, remove);

        return;
    }

    menu.showMenuAsync (juce::PopupMenu::Options(),
                        [safeControl = juce::Component::SafePointer<juce::Component> (&control),
                         parameterIndex, remove] (int result)
                        {
                            if (safeControl != nullptr)
                                apply (result, parameterIndex, remove);
                        });
}

void apply (int result, int parameterIndex, bool offeredRemove)
{
    if (result != kItemId)
        return;

    if (offeredRemove)
    {
        removeMidiAssignment (parameterIndex);
        return;
    }

    // The parameter first: the audio thread reads it once it sees the learn armed.
    midiLearnParameter = parameterIndex;
    midiLearnArmed = true;
}

void setResponder (Responder responder)
{
    getResponder() = std::move (responder);
}

} // namespace tonequill::MidiLearnMenu
