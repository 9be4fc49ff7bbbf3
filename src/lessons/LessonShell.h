#pragma once

// What the Lesson and Task screens and their demonstration player ask of the
// content component: all that the Challenge screen inside a lesson asks of it
// (ChallengeShell: the device and the mixer, the user, the status and guide
// lines, the help videos, the leave question, switching screens and going
// Home when content is missing), and what every course screen asks
// (CourseHost: starting the current lesson, the table of contents, the share
// page) for the result panel shown at the end. The content component
// implements it and passes itself to the screens it builds; tests implement
// it with a recorder. Message thread only.
//
// setModule, startCurrentLesson and a confirmLeaveModule that goes Home
// delete the screen shown now before they return: a screen calls them only
// as the last thing it does. abortToHome is safe from anywhere in a screen,
// its readiness check included.

#include "CourseHost.h"
#include "challenge/screen/ChallengeShell.h"

namespace tonequill
{

class LessonShell : public ChallengeShell,
                    public CourseHost
{
public:
    /** Both bases ask for the one user profile. */
    UserProfile& getUserProfile() override = 0;
};

} // namespace tonequill
