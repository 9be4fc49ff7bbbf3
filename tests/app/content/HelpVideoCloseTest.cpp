// The help videos from the shell's side: a video launched by itself only
// for a user who wants that, its watched flag saved, the screen paused, and
// after the video closes the work it was launched with, done on the screen
// in the shell's order.

#include <gtest/gtest.h>
#include "ContentTestSupport.h"
#include "ui/alerts/MyAlertWindow.h"

using namespace tonequill;

namespace
{
    /** A screen that lists what the shell asks of it, in order. */
    class RecordingModule : public test::FakeModule
    {
    public:
        juce::StringArray calls;

        void pausePlayback() override { calls.add ("pausePlayback"); }
        void startChallenge() override { calls.add ("startChallenge"); }
        void submitPatch() override { calls.add ("submitPatch"); }
        void finishChallenge() override { calls.add ("finishChallenge"); }
        void setKeyboardWantsFocus (bool wants) override { calls.add (wants ? "focus on" : "focus off"); }
    };

    class HelpVideoClose : public test::ContentTest
    {
    protected:
        ScopedAlertResponder responder { [] (const MyAlertWindow::Request&) { return MyAlertWindow::Answer::yes; } };
        std::unique_ptr<TopComponent> content;
        RecordingModule* module = nullptr;

        void SetUp() override
        {
            ContentTest::SetUp();
            content = std::make_unique<TopComponent> (nullptr);
            content->cancelPendingUpdate();
            content->firstRun = content->loadLastUser = content->newUser = false;    // no start-up in the way
            giveAudioOutput (*content);     // without one, a video asks for the device settings first
            giveUser (*content, "<props username=\"Ann\"/>");

            auto screen = std::make_unique<RecordingModule>();
            module = screen.get();
            content->currentModule = std::move (screen);
            content->moduleType = lessonModule;
        }

        void TearDown() override
        {
            content.reset();
            lessonInProgress = false;
            helpVideoClosed = false;
            ContentTest::TearDown();
        }
    };

    struct AfterClose
    {
        const char* name;
        bool startUp, startChallenge, submitPatch, finishChallenge;
        bool lessonInProgress;
        juce::StringArray calls;
    };

    const AfterClose kAfterClose[] {
        { "Chal1", false, true, false, false, true, { "pausePlayback", "startChallenge", "focus on" } },
        { "Chal2", false, false, true, false, true, { "pausePlayback", "focus on", "submitPatch" } },
        { "Finish", false, false, false, true, true, { "pausePlayback", "focus on", "finishChallenge" } },
        { "Intro", true, false, false, false, false, { "focus off", "focus on" } },     // the keyboard given back
        { "fromTheMenu", false, false, false, false, true, { "pausePlayback", "focus on" } },
    };
}

TEST_F (HelpVideoClose, ClosingDoesTheWorkTheVideoWasLaunchedWith)
{
    for (const auto& row : kAfterClose)
    {
        SCOPED_TRACE (row.name);
        module->calls.clear();
        content->stopTimer (0);
        lessonInProgress = row.lessonInProgress;

        content->autoLaunchHelpVideo (row.name, "someVidWatched", row.startUp, row.startChallenge,
                                      row.submitPatch, row.finishChallenge);

        // Nothing is resumed from inside the launch: it waits for the closing.
        EXPECT_EQ (module->calls, juce::StringArray (row.calls[0]));
        EXPECT_TRUE (helpVideoClosed);

        ASSERT_TRUE (pumpUntil ([] { return ! helpVideoClosed; }));
        EXPECT_EQ (module->calls, row.calls);
        EXPECT_EQ (content->isTimerRunning (0), row.startUp);
        EXPECT_EQ (content->helpVideoWindow, nullptr);
    }
}

TEST_F (HelpVideoClose, TheWatchedFlagIsSavedAndAUserWithoutAutomaticVideosGetsNone)
{
    content->userProfile->autoLaunchHelpVids = false;
    content->autoLaunchHelpVideo ("Chal2", "chal2VidWatched", false, false, true, false);
    pumpFor (50);
    EXPECT_TRUE (module->calls.isEmpty());
    EXPECT_FALSE (content->userProfile->hasWatchedVideo ("chal2VidWatched"));

    // Chosen from the menu, the same video shows all the same.
    content->launchHelpVideo ("Chal2", "chal2VidWatched", false, false, false, false);
    ASSERT_TRUE (pumpUntil ([] { return ! helpVideoClosed; }));
    EXPECT_EQ (module->calls, juce::StringArray ({ "focus off", "focus on" }));

    const auto onDisk = juce::parseXML (content->userProfile->userFile);
    ASSERT_NE (onDisk, nullptr);
    EXPECT_EQ (onDisk->getStringAttribute ("chal2VidWatched"), "true");
}
