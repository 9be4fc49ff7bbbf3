#pragma once

// What the Challenge screen needs of the content component that holds the
// lesson: the audio device and the mixer its synth and its response sounds
// play through, the current user, the status line, and the way out when the
// challenge folder cannot be used. The content component implements it;
// tests implement it with a device manager and a mixer of their own and a
// recorder. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>
#include "synthpanel/SynthHostOwner.h"
#include "users/UserProfile.h"

namespace tonequill
{

class ChallengeShell
{
public:
    virtual ~ChallengeShell() = default;

    /** The device and the mixer; the screen's synth host and response player play through them. */
    virtual SynthHostOwner& getSynthHostOwner() = 0;

    /** The user whose lesson this is; it holds the current lesson and the user's settings. */
    virtual UserProfile& getUserProfile() = 0;

    /** The status line shows the text and the content component keeps it
        as its status text. */
    virtual void setStatusText (const juce::String& text, juce::NotificationType notification) = 0;
    virtual juce::String getStatusText() = 0;

    /** Tells the user in a one-button box titled with the message (translated
        here), then goes back to the Home screen. The switch happens after
        the call has returned, so the screen that asks may still finish the
        callback it asked from; it must do nothing further. */
    virtual void abortToHome (const juce::String& message) = 0;
};

} // namespace tonequill
