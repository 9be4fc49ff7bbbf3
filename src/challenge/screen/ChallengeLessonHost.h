#pragma once

// What the Challenge screen needs of the Lesson screen that holds it: the
// guide texts of the lesson's two parts and the result panel at the end. The
// Lesson screen implements it; the challenge finds it as its nearest parent
// that does, so that a challenge shown on its own (in tests) simply has
// none. (The way back into the challenge after a help video is the Lesson
// screen's submitPatch and finishChallenge, which the shell calls.) Message
// thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class ChallengeLessonHost
{
public:
    virtual ~ChallengeLessonHost() = default;

    /** The guide line of the Demonstration part, shown at once when that part is. */
    virtual void setDemonstrationGuideText (const juce::String& text) = 0;

    /** The guide line of the Challenge part, shown at once. */
    virtual void setChallengeGuideText (const juce::String& text) = 0;

    /** The lesson's result panel covers the screen with the final stars (0 to 3). */
    virtual void showResult (int finalStars) = 0;
};

/** The nearest parent of the component that is a Lesson screen, or null. */
ChallengeLessonHost* findLessonHost (const juce::Component& challenge);

} // namespace tonequill
