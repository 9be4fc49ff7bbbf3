#pragma once

// The right-click menu that sliders, combo boxes and toggles of the synth
// panel share for MIDI learn: one item, "MIDI Learn" when no controller drives
// the control's parameter, "Remove MIDI" when one does, enabled only while
// the control is free (lock state 0). Message thread.

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill::MidiLearnMenu
{

constexpr int kItemId = 1;

/** A right click, or a click with the control key held, opens the menu. */
bool isMenuClick (const juce::MouseEvent& event);

/** The menu for a parameter and a lock state. */
juce::PopupMenu build (int parameterIndex, int lockState);

/** Opens the menu asynchronously at the mouse. The answer is applied only if
    the control still exists when it comes. */
void show (juce::Component& control, int parameterIndex, int lockState);

/** Carries out a menu answer: 1 arms a learn for the parameter, or removes
    its controller when the menu offered "Remove MIDI"; 0 does nothing. */
void apply (int result, int parameterIndex, bool offeredRemove);

/** Answers menus in place of the user: while set, show() hands the menu to
    the responder and applies its answer at once, without opening anything.
    Tests set it; an empty function restores the real menu. */
using Responder = std::function<int (const juce::PopupMenu&)>;
void setResponder (Responder responder);

} // namespace tonequill::MidiLearnMenu
