#pragma once

// What the Challenge screen needs of the content component that holds the
// lesson: what every screen that plays the synth asks of it (SynthScreenShell:
// the audio device and the mixer its synth and its response sounds play
// through, the status line, the way out when the challenge folder cannot be
// used), and also the current user and the status line's text. The content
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
};

} // namespace tonequill
