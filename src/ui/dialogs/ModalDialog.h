#pragma once

// The one way the program's small dialogs (About, Preferences, favourites,
// the new user) come up: with the platform's title bar (or, where a dialog
// asks, none at all), centred at their content's fixed size, not resizable,
// in front with the keyboard focus, and running their own modal loop until
// the window is hidden. A dialog's constructor calls it last, so that
// building the dialog on the stack shows it and the next line runs once it
// has closed. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

/** The window takes the content; returns when the window has been hidden.
    Without nativeTitleBar the window has no title bar. */
void runModalDialog (juce::DialogWindow& window, juce::Component* ownedContent, int width, int height,
                     bool nativeTitleBar = true);

} // namespace tonequill
