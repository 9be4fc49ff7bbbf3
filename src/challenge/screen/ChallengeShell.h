#pragma once

// What the Challenge screen needs of the content component that holds the
// lesson: what every screen that plays the synth asks of it (SynthScreenShell:
// the audio device and the mixer its synth and its response sounds play
// through, the status line, the way out when the challenge folder cannot be
// used), and also the current user, the status line's text, the guide line,
// the header's stars, the Send Score command and the help videos. The content
// component implements it; tests implement it with a device manager and a
// mixer of their own and a recorder. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>
#include "synthpanel/SynthScreenShell.h"
#include "users/UserProfile.h"

namespace tonequill
{

class ChallengeShell : public SynthScreenShell
{
public:
    /** The user whose lesson this is; it holds the current lesson and the user's settings. */
    virtual UserProfile& getUserProfile() = 0;

    /** The text the status line shows now (kept by setStatusText). */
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
};

} // namespace tonequill
