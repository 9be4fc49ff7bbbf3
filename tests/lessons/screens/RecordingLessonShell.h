#pragma once

// The lesson shell in tests: everything the Challenge screen asks goes to the
// challenge's recording shell; the lessons started and the table of
// contents' refreshes are counted, and the share page is the test's (unset
// unless it gives one).

#include "../../challenge/screen/ChallengeTestSupport.h"
#include "lessons/LessonShell.h"

namespace tonequill::test
{

/** The challenge's recording shell, with what the lesson screens ask besides. */
struct RecordingLessonShell : LessonShell
{
    explicit RecordingLessonShell (RecordingShell& recorder) : inner (recorder) {}

    RecordingShell& inner;
    int lessonsStarted = 0;
    int sidebarRefreshes = 0;
    juce::URL sharePage;

    SynthHostOwner& getSynthHostOwner() override { return inner.getSynthHostOwner(); }
    UserProfile& getUserProfile() override { return inner.getUserProfile(); }
    juce::String getStatusText() override { return inner.getStatusText(); }
    void abortToHome (const juce::String& message) override { inner.abortToHome (message); }
    void setGuideText (const juce::String& text) override { inner.setGuideText (text); }
    void showHeaderStars (int stars) override { inner.showHeaderStars (stars); }
    void clearHeaderStars() override { inner.clearHeaderStars(); }
    void setSendScoreEnabled (bool enabled) override { inner.setSendScoreEnabled (enabled); }

    void setStatusText (const juce::String& text, juce::NotificationType notification) override
    {
        inner.setStatusText (text, notification);
    }

    void autoLaunchHelpVideo (const juce::String& key, const juce::String& watchedFlag, bool goOnWithStartUp,
                              bool startChallenge, bool submitPatch, bool finishChallenge) override
    {
        inner.autoLaunchHelpVideo (key, watchedFlag, goOnWithStartUp, startChallenge, submitPatch, finishChallenge);
    }

    bool confirmLeaveModule (const juce::String& question, bool goHomeAfter, bool launchHelpVideoAfter) override
    {
        return inner.confirmLeaveModule (question, goHomeAfter, launchHelpVideoAfter);
    }

    void setModule (int type, bool launchHelpVideo) override { inner.setModule (type, launchHelpVideo); }
    void startCurrentLesson() override { ++lessonsStarted; }
    void refreshSidebar() override { ++sidebarRefreshes; }
    juce::URL getSharePageUrl() override { return sharePage; }
};

} // namespace tonequill::test
