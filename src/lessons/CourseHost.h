#pragma once

// What the course's screens and panels ask of the content component: the
// current user, switching screens, the leave question, starting the current
// lesson, rebuilding the table of contents and the address of the share
// page. The content component implements it and passes itself to the Home
// screen, the result panels and the table of contents, which live in lower
// folders than the application and never include it. Message thread only.
//
// setModule, startCurrentLesson and a confirmLeaveModule that goes Home
// delete the screen shown now before they return, and every switch rebuilds
// the table of contents' rows: a caller makes them the last thing it does.

#include <juce_core/juce_core.h>
#include "Module.h"

namespace tonequill
{

class UserProfile;

/** The screen a lesson opens in, by its "type": a Quiz, a Task, or else a Lesson. */
inline int getModuleTypeForLesson (const juce::String& type)
{
    if (type == "quiz")
        return quizModule;

    if (type == "task")
        return taskModule;

    return lessonModule;
}

class CourseHost
{
public:
    virtual ~CourseHost() = default;

    /** The one user profile of the program. */
    virtual UserProfile& getUserProfile() = 0;

    /** Whether the shown screen may be left, asking the question (translated
        there) where there is something to lose. On yes with goHomeAfter, Home
        is shown before it returns, with launchHelpVideoAfter for its help video. */
    virtual bool confirmLeaveModule (const juce::String& question, bool goHomeAfter, bool launchHelpVideoAfter) = 0;

    /** Switches to a screen of that kind (a ModuleType). */
    virtual void setModule (int type, bool launchHelpVideo) = 0;

    /** Opens the current lesson in the screen its "type" asks for ("quiz",
        "task", anything else a Lesson), with its help video allowed. */
    virtual void startCurrentLesson() = 0;

    /** Rebuilds the table of contents' rows from the user's progress. */
    virtual void refreshSidebar() = 0;

    /** The share page of a passed lesson, without parameters; empty while
        the share service's base address is unset. */
    virtual juce::URL getSharePageUrl() = 0;
};

} // namespace tonequill
