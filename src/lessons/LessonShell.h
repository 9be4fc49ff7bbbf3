#pragma once

// What the Lesson and Task screens and their demonstration player ask of the
// content component: all that the Challenge screen inside a lesson asks of it
// (ChallengeShell: the device and the mixer, the user, the status and guide
// lines, the help videos, going Home when content is missing), and also the
// leave question, switching screens and starting the current lesson. The
// content component implements it and passes itself to the screens it
// builds; tests implement it with a recorder. Message thread only.
//
// setModule, startCurrentLesson and a confirmLeaveModule that goes Home
// delete the screen shown now before they return: a screen calls them only
// as the last thing it does. abortToHome is safe from anywhere in a screen,
// its readiness check included.

#include "challenge/screen/ChallengeShell.h"

namespace tonequill
{

class LessonShell : public ChallengeShell
{
public:
    /** Whether the shown screen may be left, asking the question (translated
        there) where there is something to lose. On yes with goHomeAfter, Home
        is shown before it returns, with launchHelpVideoAfter for its help video. */
    virtual bool confirmLeaveModule (const juce::String& question, bool goHomeAfter, bool launchHelpVideoAfter) = 0;

    /** Switches to a screen of that kind (a ModuleType). */
    virtual void setModule (int type, bool launchHelpVideo) = 0;

    /** Opens the current lesson in the screen its "type" asks for. */
    virtual void startCurrentLesson() = 0;
};

} // namespace tonequill
