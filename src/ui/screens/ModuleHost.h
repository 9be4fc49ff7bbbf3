#pragma once

// What a screen asks of the content component that shows it: the status line,
// the leave question, going Home when its content turns out to be missing,
// and switching to another screen. The content component implements it and
// passes itself to every screen it builds, so that the screens, which live in
// lower folders than the application, never include it. Message thread only.
//
// setModule and a confirmLeaveModule that goes Home delete the screen shown
// now before they return: a screen calls them only where none of its own code
// runs afterwards (the last statement of a click handler). abortToHome is safe
// from anywhere in a screen, its timers and readiness check included.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class ModuleHost
{
public:
    virtual ~ModuleHost() = default;

    /** Shows the text (already translated) in the status line and keeps it
        as the line's text, which is shown again after an engine's message. */
    virtual void setStatusText (const juce::String& text, juce::NotificationType notification) = 0;

    /** Whether the shown screen may be left, asking the question (translated
        here) where there is something to lose. On yes with goHomeAfter, Home
        is shown before it returns, with launchHelpVideoAfter for its help video. */
    virtual bool confirmLeaveModule (const juce::String& question, bool goHomeAfter, bool launchHelpVideoAfter) = 0;

    /** The screen cannot go on (its content is missing or damaged): its
        readiness polling stops at once; once the caller has returned, a box
        titled with the message (translated there) is shown and Home follows.
        Further calls before then add nothing. */
    virtual void abortToHome (const juce::String& message) = 0;

    /** Switches to a screen of that kind (a ModuleType), if its content and an
        audio output are there. */
    virtual void setModule (int type, bool launchHelpVideo) = 0;
};

} // namespace tonequill
