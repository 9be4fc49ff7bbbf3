#pragma once

// What the Challenge screen needs of the content component that holds the
// lesson: the audio device and the mixer its synth and its response sounds
// play through, the current user, the status and guide lines, the header's
// stars, the Send Score command, the help videos, and the way out when the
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

    /** The guide line under the status line; the challenge empties it when it ends. */
    virtual void setGuideText (const juce::String& text) = 0;

    /** The header's star display shows the stars of the patch just graded (0 to 3). */
    virtual void showHeaderStars (int stars) = 0;

    /** The header shows no stars. */
    virtual void clearHeaderStars() = 0;

    /** Send Score is offered while a graded patch is on the screen. */
    virtual void setSendScoreEnabled (bool enabled) = 0;

    /** Shows the help video of the key when the user wants help videos to
        start by themselves, and sets its watched flag; otherwise nothing.
        The four flags name the work done when the video's window closes:
        going on with the start-up, or the current screen's startChallenge,
        submitPatch or finishChallenge, which the Lesson screen hands on to
        the challenge (submitPatch to startChecking, finishChallenge to
        startFinishing). */
    virtual void autoLaunchHelpVideo (const juce::String& key, const juce::String& watchedFlag,
                                      bool goOnWithStartUp, bool startChallenge, bool submitPatch,
                                      bool finishChallenge) = 0;

    /** Tells the user in a one-button box titled with the message (translated
        here), then goes back to the Home screen. The switch happens after
        the call has returned, so the screen that asks may still finish the
        callback it asked from; it must do nothing further. */
    virtual void abortToHome (const juce::String& message) = 0;
};

} // namespace tonequill
