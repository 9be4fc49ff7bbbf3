#pragma once

// The result panel of a Lesson, over the Lesson screen when its challenge
// ends. An average of at least one star passes: the lesson is finished, the
// next one unlocked, and NEXT LESSON goes on to it. Below that the user is
// asked to try again. TRY AGAIN plays the challenge once more from its first
// patch, in a new order of the challenge's own shuffle.
//
// Built hidden by the Lesson screen when that starts, with the content
// component and the screen itself; the screen outlives it. Message thread only.

#include "FinishComponent.h"

namespace tonequill
{

class LessonComponent;

class LessonFinishComponent : public FinishComponent
{
public:
    LessonFinishComponent (CourseHost& shell, LessonComponent& lesson);

    /** One star or more: the lesson finished, NEXT LESSON and the CONGRATS
        text. Otherwise the SORRY text. */
    void showResult() override;

    /** The panel hidden, the challenge back at its first patch with its
        scores cleared and its order shuffled again, the lesson in progress,
        then START clicked for the user. */
    void retry() override;

    /** The Lesson screen that made the panel. */
    LessonComponent& owner;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LessonFinishComponent)
};

} // namespace tonequill
