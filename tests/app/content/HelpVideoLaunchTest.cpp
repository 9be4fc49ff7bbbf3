// The help videos from the shell's side, through the real window: the Help
// Videos menu with its items' enables, the watched flag on disk, a missing
// film or sound track, one window for a second film, and the task lesson's
// film going on to the next lesson.

#include <gtest/gtest.h>
#include "ContentTestSupport.h"
#include "ProcessThreads.h"
#include "app/settings/UsageEvents.h"
#include "app/window/MainWindow.h"
#include "users/ContentPaths.h"

using namespace tonequill;

namespace
{
    // Every test builds its own component and calls skipStart, giveAudioOutput and useFakeFilms
    // before a film can launch. The films are installed afresh for each test, so one that deletes
    // a file does no harm to the next.
    class HelpVideoLaunchTest : public test::ContentTest
    {
    protected:
        void SetUp() override
        {
            ContentTest::SetUp();
            installWoodblock();
            installHelpFilms();
        }

        static FakeVideoBackend& backendOf (TopComponent& content)
        {
            // The cast is unchecked: it holds only after useFakeFilms, and only while a help-video
            // window is open.
            return static_cast<FakeVideoBackend&> (content.helpVideoWindow->getContent().video.getBackend());
        }

        /** A pack of three lessons in one level; the first two tasks play in the
            help-video player, and every lesson has its film and sound track. */
        void giveTaskCourse (TopComponent& content, const juce::String& current)
        {
            // One and Three carry useHelpVideoPlayer and Two doesn't, so going on from One leads
            // to a task that opens as an ordinary screen. Three has no lesson after it.
            giveUser (content, "<props username=\"Ann\" autoLaunchHelpVids=\"true\" currentSection=\"Pack\" "
                               "currentLevel=\"L1\" currentLesson=\"" + current + "\">"
                               "<master><section name=\"Pack\"><level name=\"L1\" path=\"Level1\">"
                               "<lesson name=\"One\" path=\"One\" type=\"task\" useHelpVideoPlayer=\"true\" finished=\"false\"/>"
                               "<lesson name=\"Two\" path=\"Two\" type=\"task\" finished=\"false\"/>"
                               "<lesson name=\"Three\" path=\"Three\" type=\"task\" useHelpVideoPlayer=\"true\" finished=\"false\"/>"
                               "</level></section></master></props>");
            auto& user = *content.userProfile;
            // The props are moved out and handed back through installDocument, and only then is
            // the current section looked up from them.
            user.installDocument (std::move (user.props));
            user.locateCurrentSection();

            for (const auto* lesson : { "One", "Two", "Three" })
            {
                // The film's path depends on the user's current lesson, so the loop makes each
                // lesson current in turn to create its files. The line after the loop sets the one
                // the caller asked for.
                user.setCurrentLesson ("L1", lesson);
                touch (getDemonstrationFile (user, false));
                touch (getSoundTrackPath (getDemonstrationFile (user, false)));
            }

            user.setCurrentLesson ("L1", current);
        }
    };

    // Commands that must be off for as long as any help video is open, whichever film it is.
    const juce::CommandID kBlockedWhileAVideoPlays[] { newUser, loadUser, showAudioSettings, downloadLessonPacks,
                                                       sendFeedback, sendScore };
}

TEST_F (HelpVideoLaunchTest, EachMenuItemPlaysItsFilmWithItsOwnItemOffAndStartsNothingAfterwards)
{
    MainWindow window;
    auto& content = window.getContent();
    skipStart (content);
    giveAudioOutput (content);
    useFakeFilms (content);
    // Automatic videos are off for this user, which shows that the menu doesn't ask for that
    // setting.
    giveUser (content, "<props username=\"Ann\" autoLaunchHelpVids=\"false\"/>");
    content.userProfile->installDocument (std::move (content.userProfile->props));
    auto& lesson = showModule (content, lessonModule);
    // With a lesson in progress the launch pauses the screen, which is the single call expected
    // below.
    lessonInProgress = true;
    // Enabled beforehand, so that sendScore going off and coming back on is the video's doing.
    window.setSendScoreEnabled (true);

    // The overlay's own Chal1 film, which plays in place of the usual one.
    adjustmentsXml = juce::parseXML ("<adjust><customHelpVideos Chal1=\"true\" Quiz=\"TRUE\"/></adjust>");
    touch (contentFolder + "Demo Adjustments/Chal1.mp4");
    touch (contentFolder + "Demo Adjustments/Chal1.mp3");

    for (size_t i = 0; i < kHelpVideoCommands.size(); ++i)
    {
        const auto id = kHelpVideoCommands[i];
        // The commands and the videos are parallel lists: entry i of one belongs to entry i of the
        // other, so their order must stay the same.
        const auto& video = kHelpVideos[i];
        SCOPED_TRACE (video.key);
        // Clears the round before, so the list shows just what this film asked for.
        lesson.calls.clear();

        ASSERT_TRUE (content.performCommand (id));

        ASSERT_NE (content.helpVideoWindow, nullptr);
        EXPECT_EQ (content.helpVideoWindow->getName(), TRANS ("Help Video"));
        // Chal1 alone is expected from the overlay's folder. The Quiz attribute, written in
        // capitals, must not move any other film there.
        const auto folder = juce::String (video.key) == "Chal1" ? "Demo Adjustments/" : "Help Videos/";
        EXPECT_EQ (backendOf (content).getLoadedFile().getFullPathName(), contentFolder + folder + video.key + ".mp4");
        EXPECT_TRUE (content.userProfile->hasWatchedVideo (video.watchedFlag));
        EXPECT_EQ (lesson.calls, juce::StringArray ("pausePlayback"));

        // A reference to the window's own state, not a copy: the checks after closing read the
        // same variable and expect new values.
        const auto& enables = window.getCommandEnables();
        // The other films stay available during playback, because a second one can load into the
        // open window.
        for (const auto other : kHelpVideoCommands)
            EXPECT_EQ (isCommandEnabled (other, enables), other != id) << getCommandName (other);
        for (const auto blocked : kBlockedWhileAVideoPlays)
            EXPECT_FALSE (isCommandEnabled (blocked, enables)) << getCommandName (blocked);

        ASSERT_TRUE (closeHelpVideo (content));
        // Keyboard wishes are recorded in a list of their own, so a single entry here means that
        // no work was started after the film.
        EXPECT_EQ (lesson.calls, juce::StringArray ("pausePlayback")) << "a menu's video resumes nothing";
        for (const auto other : kHelpVideoCommands)
            EXPECT_TRUE (isCommandEnabled (other, enables)) << getCommandName (other);
        for (const auto blocked : kBlockedWhileAVideoPlays)
            EXPECT_TRUE (isCommandEnabled (blocked, enables)) << getCommandName (blocked);
    }

    // The overlay is global and would redirect Chal1 in later tests too.
    adjustmentsXml.reset();
}

TEST_F (HelpVideoLaunchTest, AFilmStartsByItselfOnlyForAUserWhoWantsThat)
{
    // A missing attribute counts as off, just like "false"; only the last row starts a film.
    const struct { const char* props; bool starts; } cases[] {
        { nullptr,                                                  false },   // no user file open
        { "<props username=\"Ann\" autoLaunchHelpVids=\"false\"/>", false },
        { "<props username=\"Ann\"/>",                              false },
        { "<props username=\"Ann\" autoLaunchHelpVids=\"true\"/>",  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.props != nullptr ? c.props : "no user");
        TopComponent content (nullptr);
        skipStart (content);
        giveAudioOutput (content);
        useFakeFilms (content);
        // Without a file the profile object still exists, and it is asked for its flag below.
        if (c.props != nullptr)
        {
            giveUser (content, c.props);
            content.userProfile->installDocument (std::move (content.userProfile->props));
        }

        content.autoLaunchHelpVideo ("Quiz", "quizVidWatched", false, false, false, false);

        EXPECT_EQ (content.helpVideoWindow != nullptr, c.starts);
        // The flag follows the launch, so a film held back isn't recorded as seen.
        EXPECT_EQ (content.userProfile->hasWatchedVideo ("quizVidWatched"), c.starts);
    }
}

TEST_F (HelpVideoLaunchTest, AMissingFilmOrSoundTrackIsToldAndTheWorkAfterTheVideoStillRuns)
{
    const struct { const char* missing; const char* box; } cases[] {
        { "Help Videos/Chal1.mp4", "Video is missing" },
        { "Help Videos/Chal1.mp3", "Audio is missing" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.missing);
        // Brings back the file the previous row deleted, so that exactly one is missing each time.
        installHelpFilms();
        ASSERT_TRUE (juce::File (contentFolder + c.missing).deleteFile());

        TopComponent content (nullptr);
        skipStart (content);
        giveAudioOutput (content);
        useFakeFilms (content);
        giveUser (content, "<props username=\"Ann\" autoLaunchHelpVids=\"true\"/>");
        content.userProfile->installDocument (std::move (content.userProfile->props));
        auto& lesson = showModule (content, lessonModule);
        lessonInProgress = true;
        test::BoxRecorder boxes;

        // The second of the four switches asks for startChallenge once the video is over, and that
        // request has to survive a film that can't play.
        content.autoLaunchHelpVideo ("Chal1", "chal1VidWatched", false, true, false, false);

        // The box has come up by the time the launch returns, before any messages are pumped.
        EXPECT_EQ (boxes.titles(), juce::StringArray (TRANS (c.box)));
        // The window is still there at first and goes in a later update, so the wait is needed
        // before checking what follows the closing.
        ASSERT_TRUE (pumpUntil ([&] { return content.helpVideoWindow == nullptr; })) << "the update deletes the window";
        EXPECT_FALSE (helpVideoClosed);
        // The same order as after a film that did play: the pause at the launch, the work after
        // the closing.
        EXPECT_EQ (lesson.calls, juce::StringArray ({ "pausePlayback", "startChallenge" }));
        EXPECT_EQ (lesson.keyboardFocusWishes, juce::Array<bool> ({ true }));

        // Marked as watched on disk all the same.
        const auto onDisk = juce::parseXML (content.userProfile->userFile);
        ASSERT_NE (onDisk, nullptr);
        EXPECT_EQ (onDisk->getStringAttribute ("chal1VidWatched"), "true");

        // Gives threads time to end before they are counted by name; none may be left over from a
        // film that failed to load.
        pumpFor (100);
        EXPECT_EQ (test::countThreadsNamed ("Time Updater"), 0);
        EXPECT_EQ (test::countThreadsNamed ("audioBuffer"), 0);
    }
}

TEST_F (HelpVideoLaunchTest, ASecondFilmLoadsIntoTheOpenWindowWhichKeepsItsTitleAndMode)
{
    TopComponent content (nullptr);
    skipStart (content);
    giveAudioOutput (content);
    useFakeFilms (content);
    giveTaskCourse (content, "One");

    // One has the player flag, so this opens the film window in next-lesson mode instead of a task
    // screen.
    content.setModule (taskModule, true);
    ASSERT_NE (content.helpVideoWindow, nullptr);
    // Kept only to compare addresses, to tell a reused window from a new one.
    auto* const first = content.helpVideoWindow.get();

    content.autoLaunchHelpVideo ("Details", "miscVidWatched", false, false, false, false);

    EXPECT_EQ (content.helpVideoWindow.get(), first);
    // Title and mode still come from One, while the name of the video and the loaded file are
    // those of the second film.
    EXPECT_EQ (first->getName(), "One");
    EXPECT_TRUE (first->getContent().nextLessonMode);
    EXPECT_TRUE (first->getContent().nextLessonButton.isVisible());
    EXPECT_EQ (first->getContent().videoName, "Details");
    // One load for the task's film and one for Details, both on the same backend.
    EXPECT_EQ (backendOf (content).getLoadCount(), 2);
}

TEST_F (HelpVideoLaunchTest, NextLessonStartsTheLessonAfterTheTaskButTheLastLessonHasNone)
{
    for (const auto* task : { "One", "Three" })
    {
        SCOPED_TRACE (task);
        TopComponent content (nullptr);
        skipStart (content);
        giveAudioOutput (content);
        useFakeFilms (content);
        giveTaskCourse (content, task);
        ScopedUsageEventRecorder events;

        content.setModule (taskModule, true);
        ASSERT_NE (content.helpVideoWindow, nullptr);
        auto& player = content.helpVideoWindow->getContent();
        // Three ends the only level, so there is nothing to go on to and both button and label
        // stay hidden.
        const bool last = juce::String (task) == "Three";
        EXPECT_EQ (player.nextLessonButton.isVisible(), ! last);
        EXPECT_EQ (player.nextLessonLabel.isVisible(), ! last);
        EXPECT_EQ (content.moduleType, homeModule) << "Home is behind the window";

        if (last)
            continue;

        ASSERT_TRUE (pumpUntil ([&] { return player.video.isPlaying(); }));
        // Emptied once the film is running, so that indexes 0 and 1 below are the first events
        // after the click.
        events.clear();
        // triggerClick only posts the click, so its effect comes while messages are pumped. The
        // player goes with the window, and the reference to it must not be used after the wait.
        player.nextLessonButton.triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return content.helpVideoWindow == nullptr; }));

        EXPECT_EQ (events.getNames()[0], "helpVideoNextLesson");
        EXPECT_EQ (events.getNames()[1], "helpVideoExit");
        // The request has been used up; left set, this global would send the next closing on to
        // another lesson.
        EXPECT_FALSE (helpVideoNextLesson);
        EXPECT_EQ (content.userProfile->props->getStringAttribute ("currentLesson"), "Two");
        // Two lacks the player flag, so its own screen is shown, where One left Home behind its
        // film.
        EXPECT_EQ (content.moduleType, taskModule);
        // Looked for anywhere in the list, since its place after the first two events isn't part
        // of the test.
        EXPECT_TRUE (events.getNames().contains ("startLesson"));
    }
}
