#pragma once

// What the Challenge screen needs of the Lesson screen that holds it: the
// guide texts of the lesson's two parts, the result panel at the end, and
// the way back into the challenge after a help video. The Lesson screen
// implements it; the challenge finds it as its nearest parent that does, so
// that a challenge shown on its own (in tests) simply has none. Message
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

    /** The challenge step a help video interrupted. */
    enum class AfterHelpVideo
    {
        startChecking,      // grade the submitted patch
        startFinishing      // end the challenge
    };

    /** Shows the help video of the key, once per user (the watched flag
        names it in the user file), and afterwards calls the challenge's
        startChecking or startFinishing as asked. */
    virtual void showHelpVideo (const juce::String& key, const juce::String& watchedFlag, AfterHelpVideo then) = 0;
};

/** The nearest parent of the component that is a Lesson screen, or null. */
ChallengeLessonHost* findLessonHost (const juce::Component& challenge);

} // namespace tonequill
