#pragma once

// What the course's screens and panels ask of the content component beyond
// what every screen asks (ModuleHost): the current user, starting the current
// lesson, rebuilding the table of contents and the address of the share
// page. The content component implements it and passes itself to the Home
// screen, the result panels and the table of contents, which live in lower
// folders than the application and never include it. Message thread only.
//
// startCurrentLesson, like setModule, deletes the screen shown now before it
// returns, and every switch rebuilds the table of contents' rows: a caller
// makes it the last thing it does.

#include "ui/screens/Module.h"
#include "ui/screens/ModuleHost.h"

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

class CourseHost : public virtual ModuleHost
{
public:
    /** The one user profile of the program. */
    virtual UserProfile& getUserProfile() = 0;

    /** Opens the current lesson in the screen its "type" asks for, with its help video allowed. */
    virtual void startCurrentLesson() = 0;

    /** Rebuilds the table of contents' rows from the user's progress. */
    virtual void refreshSidebar() = 0;

    /** The share page of a passed lesson, without parameters; empty while
        the share service's base address is unset. */
    virtual juce::URL getSharePageUrl() = 0;
};

} // namespace tonequill
