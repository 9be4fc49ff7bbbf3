// Switching screens: the content and audio checks with their refusals, the
// readiness polling and what follows it by kind, the leave question going
// Home, abortToHome from inside a screen, the course screens' bookkeeping,
// and a help video's launch and close paths.

#include <optional>
#include <gtest/gtest.h>
#include "ContentTestSupport.h"
#include "app/settings/UsageEvents.h"
#include "app/window/MainWindow.h"
#include "lessons/HomeComponent.h"
#include "synthpanel/StandaloneComponent.h"
#include "users/ContentPaths.h"
#include "users/CourseTree.h"

using namespace tonequill;

namespace
{
    using test::BoxRecorder;
    using test::DeviceDialogRecorder;
    using test::FakeModule;

    // Drives a TopComponent through its screen changes and checks which screen is current, what is
    // visible, what was asked and which usage events were logged. A typical test builds the
    // component, calls skipStart, adds the audio output and course user its path needs, and only
    // then switches, polls or closes a help video. FakeModule screens record the calls they
    // receive, while real screens appear where setModule builds them. Flags and pointers such as
    // moduleLoading, lessonInProgress and currentLessonXml live outside the component, so a test
    // that needs a certain value sets it after skipStart.
    class ModuleSwitchingTest : public test::ContentTest
    {
    protected:
        void SetUp() override
        {
            ContentTest::SetUp();
            installWoodblock();
            installHelpFilms();
        }

        /** A hidden screen of that kind, as setModule leaves a new one, with its readiness timer running. */
        static FakeModule& buildHidden (TopComponent& content, int kind)
        {
            // The fake arrives as the current screen. Hiding it and raising both flags gives the
            // half-finished state that a successful readiness poll has to clear.
            auto& module = showModule (content, kind);
            module.setVisible (false);
            moduleLoading = moduleSwitching = true;
            // The timer really runs, so a test can check that readiness stops it. The ticks
            // themselves are made by calling pollModuleReadiness directly, which keeps their
            // number exact.
            content.startTimer (TopComponent::getReadinessTimer (kind), TopComponent::kReadinessPollMs);
            return module;
        }

        /** The first event of that name logged so far, if any. */
        static std::optional<UsageEvent> findEvent (const ScopedUsageEventRecorder& events, const juce::String& name)
        {
            // The log is searched from its start, so the earliest of several events with one name
            // wins. The event is returned by value and stays usable after more are logged.
            for (const auto& event : events.getEvents())
                if (event.name == name)
                    return event;
            return std::nullopt;
        }
    };
}

//==============================================================================
TEST_F (ModuleSwitchingTest, AScreenIsShownOnlyOnceReadyWhileTheStatusLineCountsTheWait)
{
    // Both sidebar states go through the whole wait, because the place of the screen is checked
    // when it is finally shown.
    for (const bool sidebar : { false, true })
    {
        TopComponent content (nullptr);
        skipStart (content);
        sidebarVisible = sidebar;
        auto& module = buildHidden (content, lessonModule);
        // The fake answers "not ready" to twenty polls, so the twenty polls of the loop must leave
        // it hidden and the twenty-first shows it.
        module.notReadyTicks = 20;
        content.setStatusText ("Loading", juce::dontSendNotification);

        // Seventeen steps reach 24 characters and start again from "Loading".
        juce::StringArray texts;
        // "Loading" has 7 characters and each tick adds one. Index 15 gives 7 + 16 = 23
        // characters, index 16 would reach 24 and falls back to the bare word, and indexes 17 to
        // 19 add one, two and three marks again.
        for (int tick = 0; tick < 20; ++tick)
        {
            content.pollModuleReadiness (TopComponent::lessonReadyTimer);
            texts.add (content.statusLabel->getText());
            EXPECT_FALSE (module.isVisible());
        }

        EXPECT_EQ (texts[0], "Loading>");
        EXPECT_EQ (texts[15], "Loading" + juce::String::repeatedString (">", 16));
        EXPECT_EQ (texts[16], "Loading");
        EXPECT_EQ (texts[19], "Loading>>>");
        EXPECT_EQ (content.statusText, texts[19]);
        EXPECT_TRUE (moduleLoading);

        content.pollModuleReadiness (TopComponent::lessonReadyTimer);
        EXPECT_TRUE (module.isVisible());
        // An open sidebar moves the screen right by 327 pixels, from x = 8 to x = 335, and leaves
        // its height and width as they were.
        EXPECT_EQ (module.getBounds(), juce::Rectangle<int> (sidebar ? 335 : 8, 53, 652, 561));
        EXPECT_FALSE (moduleLoading);
        EXPECT_FALSE (moduleSwitching);
        EXPECT_FALSE (content.isTimerRunning (TopComponent::lessonReadyTimer));
    }
}

// Each row makes one poll of a screen that is ready at once, then reads the follow-up from the
// user's attributes, the course tree and the help-video window. A new component per row keeps one
// kind's follow-up from showing up in the next.
TEST_F (ModuleSwitchingTest, WhatFollowsAScreenBecomingReadyDependsOnItsKind)
{
    struct Case
    {
        int kind;
        const char* watchedBefore;      // a help-video flag already set in the user's file
        const char* flagSetByLaunch;    // the flag the follow-up's help video sets, if any
        // True where becoming ready is enough to finish the current lesson and unlock the one
        // after it.
        bool lessonFinished;
    };
    // The synth and the quiz each have a help video, so they appear twice: once unwatched, where
    // the launch sets the flag, and once already watched, where nothing opens. Home and the lesson
    // screen open none although automatic launching is on. The task opens none either, but
    // finishes its lesson.
    const Case cases[] {
        { homeModule,       nullptr,                nullptr,                false },
        { lessonModule,     nullptr,                nullptr,                false },
        { standaloneModule, nullptr,                "standaloneVidWatched", false },
        { standaloneModule, "standaloneVidWatched", nullptr,                false },
        { quizModule,       nullptr,                "quizVidWatched",       false },
        { quizModule,       "quizVidWatched",       nullptr,                false },
        { taskModule,       nullptr,                nullptr,                true },
    };

    for (const auto& c : cases)
    {
        TopComponent content (nullptr);
        skipStart (content);
        giveAudioOutput (content);
        // Automatic launching is switched on in each row, so a video that stays closed is due to
        // the kind of screen or its watched flag. The second quiz row, for example, yields
        // autoLaunchHelpVids="true" quizVidWatched="true".
        giveCourseUser (content, juce::String ("autoLaunchHelpVids=\"true\" ")
                                     + (c.watchedBefore != nullptr ? juce::String (c.watchedBefore) + "=\"true\"" : ""));
        auto& module = buildHidden (content, c.kind);
        const auto what = "kind " + juce::String (c.kind) + (c.watchedBefore != nullptr ? " watched" : "");

        content.pollModuleReadiness (TopComponent::getReadinessTimer (c.kind));
        ASSERT_TRUE (module.isVisible()) << what;

        auto& props = *content.userProfile->props;
        // The names are C strings, so they are compared as juce::String, by their text and not by
        // address. The null test comes first because a row may name no flag.
        const auto names = [] (const char* flag, const char* name) { return name != nullptr && juce::String (flag) == name; };
        // Both flags are read for each kind, which also catches a screen that marks the other
        // screen's video as watched. A flag must be true if the launch set it or the user's file
        // already had it.
        for (const auto* flag : { "standaloneVidWatched", "quizVidWatched" })
            EXPECT_EQ (props.getStringAttribute (flag) == "true",
                       names (flag, c.flagSetByLaunch) || names (flag, c.watchedBefore)) << what << " " << flag;

        // Finishing and unlocking go together: the current lesson gets "finished" and its
        // successor, Three, gets "ul". For the other kinds neither may change just because the
        // screen was shown.
        EXPECT_EQ (currentLessonXml->getStringAttribute ("finished") == "true", c.lessonFinished) << what;
        EXPECT_EQ (findChildNamed (currentLevelXml, "lesson", "Three")->getStringAttribute ("ul") == "true",
                   c.lessonFinished) << what << ": the next lesson unlocked";

        // A help video takes the keyboard and gives it back when it closes.
        EXPECT_EQ (content.helpVideoWindow != nullptr, c.flagSetByLaunch != nullptr) << what;
        // Called for rows without a window too. There the list of focus wishes must stay empty, so
        // a close that has nothing to close may not touch the keyboard focus.
        closeHelpVideo (content);
        EXPECT_EQ (module.keyboardFocusWishes,
                   c.flagSetByLaunch != nullptr ? juce::Array<bool> ({ false, true }) : juce::Array<bool>()) << what;
    }
}

//==============================================================================
TEST_F (ModuleSwitchingTest, AbortToHomeFromInsideAScreensTimerWaitsUntilTheScreenHasReturned)
{
    // A screen that gives up from its own timer callback, while one of its methods is still on the
    // stack. It reports through a pointer to a local of the test, because the screen itself is
    // gone by the time the test looks.
    struct AbortingModule : FakeModule, juce::Timer
    {
        TopComponent* content = nullptr;
        bool* stillShownAfterTheCall = nullptr;

        void timerCallback() override
        {
            // Stopped first so the callback runs once. The abort is carried out later, and another
            // tick before then would ask for it again.
            stopTimer();
            content->abortToHome ("Lesson content is missing");
            // Made while the first request is still waiting. The test expects a single box titled
            // with the first reason, so a later call may neither queue a second box nor replace
            // the text.
            content->abortToHome ("a second call adds nothing");

            // Deleted already, this would read freed memory.
            *stillShownAfterTheCall = content->currentModule.get() == this;
        }
    };

    TopComponent content (nullptr);
    skipStart (content);
    // Put in place by hand because the screen is of the test's own type. The reference and the
    // shared deleted flag are taken before ownership moves to the component; the flag can still be
    // read after the screen has died.
    auto owned = std::make_unique<AbortingModule>();
    auto& module = *owned;
    auto deleted = module.deleted;
    bool stillShown = false;
    module.content = &content;
    module.stillShownAfterTheCall = &stillShown;
    // Keeps the screen unready while its own timer gives up, so the way out is the abort and not
    // an ordinary showing.
    module.notReadyTicks = 1000;
    content.currentModule = std::move (owned);
    content.addChildComponent (module);
    content.moduleType = lessonModule;
    content.startTimer (TopComponent::lessonReadyTimer, TopComponent::kReadinessPollMs);

    std::vector<MyAlertWindow::Request> boxes;
    bool pollingStoppedBeforeTheBox = false;
    // The timer has to be looked at inside the responder, at the moment the box opens. Once the
    // pump has ended, Home is current and the state before the box can no longer be seen.
    ScopedAlertResponder responder ([&] (const MyAlertWindow::Request& request)
    {
        boxes.push_back (request);
        pollingStoppedBeforeTheBox = ! content.isTimerRunning (TopComponent::lessonReadyTimer);
        return MyAlertWindow::Answer::yes;
    });

    module.startTimer (10);
    ASSERT_TRUE (pumpUntil ([&] { return content.moduleType == homeModule; }));

    EXPECT_TRUE (stillShown);
    EXPECT_TRUE (*deleted);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Lesson content is missing");
    EXPECT_EQ (boxes[0].yesKeyword, "close");
    EXPECT_FALSE (boxes[0].twoButtons);
    EXPECT_TRUE (pollingStoppedBeforeTheBox);

    // It lands on the Home screen, shown at Home's first readiness tick.
    auto* home = dynamic_cast<HomeComponent*> (content.currentModule.get());
    ASSERT_NE (home, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return home->isVisible(); }));
    EXPECT_FALSE (moduleSwitching);
}

// The abort comes from within the readiness question, so the poll has to look for a pending abort
// after the screen has answered. Going by the answer alone would show a screen that is about to be
// deleted.
TEST_F (ModuleSwitchingTest, AScreenThatGivesUpInItsReadinessCheckIsNeverShown)
{
    TopComponent content (nullptr);
    skipStart (content);
    BoxRecorder boxes;
    auto& module = buildHidden (content, quizModule);
    auto deleted = module.deleted;
    // The lambda runs while the poll is asking the screen. Deleting the screen here would destroy
    // the object whose method is still running, which is why both the box and the deletion are
    // left to a later message.
    module.onReadyCheck = [&content] { content.abortToHome ("Quiz file is corrupt"); };

    // It answers ready, but has given up first.
    content.pollModuleReadiness (TopComponent::quizReadyTimer);
    EXPECT_FALSE (module.isVisible());
    EXPECT_TRUE (boxes.asked.empty()) << "the box waits until the check has returned";

    ASSERT_TRUE (pumpUntil ([&] { return *deleted; }));
    EXPECT_EQ (boxes.titles(), juce::StringArray ({ "Quiz file is corrupt" }));
    EXPECT_EQ (content.moduleType, homeModule);
}

//==============================================================================
TEST_F (ModuleSwitchingTest, WithoutAnAudioOutputEveryScreenButHomeIsRefusedWithTheDeviceSettings)
{
    // The refusal has to end on Home both when no lesson was open and when it replaces a running
    // one, whose screen must then be deleted.
    for (const bool fromLesson : { false, true })
    {
        MainWindow window;
        auto& content = window.getContent();
        skipStart (content);
        BoxRecorder boxes;
        ScopedUsageEventRecorder events;
        DeviceDialogRecorder dialog;
        // Attached before the switch, because the box and the device settings both come up within
        // the setModule call.
        dialog.attach (content);

        std::shared_ptr<bool> lessonDeleted;
        if (fromLesson)
            lessonDeleted = showModule (content, lessonModule).deleted;

        content.setModule (standaloneModule, true);

        ASSERT_EQ (boxes.asked.size(), 1u);
        EXPECT_EQ (boxes.asked[0].title, "You have no audio output device selected!");
        EXPECT_EQ (boxes.asked[0].message, "You must enable an audio output device\nbefore you launch a lesson");
        EXPECT_EQ (boxes.asked[0].yesKeyword, "close");
        EXPECT_EQ (dialog.openings, juce::Array<bool> ({ false }));
        EXPECT_EQ (content.moduleType, homeModule);
        EXPECT_NE (dynamic_cast<HomeComponent*> (content.currentModule.get()), nullptr);
        if (fromLesson)
        {
            EXPECT_TRUE (*lessonDeleted);
        }

        // Home's command enables stay.
        EXPECT_TRUE (window.getCommandEnables().standaloneEnabled);
        EXPECT_FALSE (window.getCommandEnables().loadPresetEnabled);

        // The refusal logs the kind that was asked for, as its number, although Home is what the
        // user gets. The check on "5" therefore depends on the value of standaloneModule.
        const auto refusal = findEvent (events, "invalidLesson");
        ASSERT_TRUE (refusal);
        EXPECT_EQ (refusal->parameters["reason"], "no audio");
        EXPECT_EQ (refusal->parameters["moduleType"], "5");
        EXPECT_FALSE (findEvent (events, "startSynth"));
    }
}

// Uses the real synth screen and the real readiness timer. It checks two moments: right after
// setModule, when the screen exists but is hidden, and after the pump, when it has been placed and
// shown.
TEST_F (ModuleSwitchingTest, WithAnOutputTheStandaloneSynthIsBuiltHiddenAndShownOnceItsEngineIsThere)
{
    MainWindow window;
    auto& content = window.getContent();
    skipStart (content);
    giveAudioOutput (content);
    BoxRecorder boxes;
    ScopedUsageEventRecorder events;

    content.setModule (standaloneModule, true);

    auto* synth = dynamic_cast<StandaloneComponent*> (content.currentModule.get());
    ASSERT_NE (synth, nullptr);
    EXPECT_FALSE (synth->isVisible());
    EXPECT_EQ (content.statusLabel->getText(), "Loading");
    EXPECT_TRUE (moduleLoading);
    // The commands follow the new screen as soon as it is built, not when it becomes visible. The
    // synth command is off by then, so it cannot be started a second time during the wait.
    EXPECT_TRUE (window.getCommandEnables().loadPresetEnabled);
    EXPECT_FALSE (window.getCommandEnables().standaloneEnabled);
    EXPECT_TRUE (window.getCommandEnables().knobNotchesEnabled);

    const auto start = findEvent (events, "startSynth");
    ASSERT_TRUE (start);
    EXPECT_EQ (start->parameters["moduleType"], "5");
    EXPECT_EQ (start->parameters["moduleName"], "StandaloneComponent");
    // This repeats the second argument of setModule, which is true here. The quiz opened with
    // false in a later test logs "false".
    EXPECT_EQ (start->parameters["helpVideo"], "true");
    EXPECT_EQ (start->parameters["lessonRetry"], "false");

    ASSERT_TRUE (pumpUntil ([&] { return ! moduleLoading; }));
    EXPECT_TRUE (synth->isVisible());
    EXPECT_EQ (synth->getBounds(), juce::Rectangle<int> (8, 53, 652, 561));
    EXPECT_EQ (content.statusText, "Synth Loaded");
    EXPECT_TRUE (boxes.asked.empty()) << boxes.titles().joinIntoString (", ");
}

TEST_F (ModuleSwitchingTest, ALessonWithoutItsFilesIsRefusedAndTheFirstUnfinishedOneBecomesCurrent)
{
    TopComponent content (nullptr);
    skipStart (content);
    giveAudioOutput (content);
    giveCourseUser (content);
    content.userProfile->setCurrentLesson ("L1", "One");
    BoxRecorder boxes;
    ScopedUsageEventRecorder events;

    content.setModule (lessonModule, true);

    EXPECT_TRUE (boxes.asked.empty());
    EXPECT_EQ (content.moduleType, homeModule);
    // The current lesson has moved on from One to Two by the time setModule returns, yet the event
    // still names One. The event's values must therefore be taken before the replacement lesson is
    // chosen.
    EXPECT_EQ (currentLessonXml->getStringAttribute ("name"), "Two");
    const auto refusal = findEvent (events, "invalidLesson");
    ASSERT_TRUE (refusal);
    EXPECT_EQ (refusal->parameters["reason"], "no lesson");
    EXPECT_EQ (refusal->parameters["name"], "One");
    EXPECT_EQ (refusal->parameters["section"], "Level1/One/");
}

TEST_F (ModuleSwitchingTest, TheCurrentLessonOpensInTheScreenItsTypeAsksFor)
{
    // The type is matched exactly. The lower-case words "quiz" and "task" pick their own screens;
    // "Quiz" and "challenge" match neither and get the lesson screen.
    const std::pair<const char*, int> cases[] {
        { "quiz", quizModule }, { "task", taskModule }, { "", lessonModule },
        { "Quiz", lessonModule }, { "challenge", lessonModule },
    };

    for (const auto& [type, kind] : cases)
    {
        TopComponent content (nullptr);
        skipStart (content);
        giveCourseUser (content);
        currentLessonXml->setAttribute ("type", type);
        ScopedUsageEventRecorder events;

        // No lesson files exist, so the refusal names the kind asked for.
        content.startCurrentLesson();

        const auto refusal = findEvent (events, "invalidLesson");
        ASSERT_TRUE (refusal) << type;
        EXPECT_EQ (refusal->parameters["moduleType"], juce::String (kind)) << type;
        EXPECT_EQ (refusal->parameters["type"], type);
    }
}

TEST_F (ModuleSwitchingTest, OpeningACourseScreenUnlocksItsLessonOnDiskAndSaysWhetherItIsARetry)
{
    // One counts as done before and must be reported as a retry, while Two is opened for the first
    // time and must not.
    for (const auto* lesson : { "One", "Two" })
    {
        TopComponent content (nullptr);
        skipStart (content);
        giveAudioOutput (content);
        giveCourseUser (content);
        content.userProfile->setCurrentLesson ("L1", lesson);
        // The lesson starts locked, so the "true" found later can only come from opening it.
        currentLessonXml->removeAttribute ("ul");
        // The file's path depends on the current lesson, so it can be created only after
        // setCurrentLesson. With it on disk the quiz passes the content check.
        touch (getChallengeIndexFile (*content.userProfile));
        ScopedUsageEventRecorder events;

        content.setModule (quizModule, false);

        EXPECT_EQ (content.moduleType, quizModule);
        EXPECT_TRUE (lessonInProgress);
        // The file is parsed afresh, so the check sees what was saved and not the tree in memory.
        // The search goes down by name from the course to section Pack, level L1 and the lesson.
        const auto saved = juce::parseXML (content.userProfile->userFile);
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (findChildNamed (findChildNamed (findChildNamed (findMasterChild (saved.get()), "section", "Pack"),
                                                   "level", "L1"), "lesson", lesson)->getStringAttribute ("ul"), "true") << lesson;

        const auto start = findEvent (events, "startLesson");
        ASSERT_TRUE (start);
        EXPECT_EQ (start->parameters["lessonRetry"], juce::String (lesson) == "One" ? "true" : "false") << lesson;
        EXPECT_EQ (start->parameters["helpVideo"], "false");
        EXPECT_EQ (content.userProfile->lessonRetry, juce::String (lesson) == "One");
    }
}

TEST_F (ModuleSwitchingTest, ATaskForTheHelpVideoPlayerIsFinishedWithHomeShownBehindIt)
{
    TopComponent content (nullptr);
    skipStart (content);
    giveAudioOutput (content);
    giveCourseUser (content);
    content.userProfile->setCurrentLesson ("L1", "Three");
    currentLessonXml->setAttribute ("useHelpVideoPlayer", "true");
    // The paths are worked out from the current lesson, so Three has to be chosen first. The film
    // and its sound track are both put on disk before the switch.
    const auto film = getDemonstrationFile (*content.userProfile, false);
    touch (film);
    touch (getSoundTrackPath (film));
    useFakeFilms (content);

    content.setModule (taskModule, true);

    // The film plays in the help-video window, titled with the lesson, going on to the next one.
    ASSERT_NE (content.helpVideoWindow, nullptr);
    EXPECT_EQ (content.helpVideoWindow->getName(), "Three");
    EXPECT_TRUE (content.helpVideoWindow->getContent().nextLessonMode);
    EXPECT_EQ (content.helpVideoWindow->getContent().videoName, "Demo");

    // Home is already current when setModule returns, but its readiness timer still runs. The film
    // therefore plays in its own window while Home is being loaded behind it.
    EXPECT_EQ (content.moduleType, homeModule);
    EXPECT_TRUE (content.isTimerRunning (TopComponent::homeReadyTimer));
    // The lesson's name is kept because Home has replaced the task screen. When the player later
    // goes on to the next lesson, this name tells it where to continue from.
    EXPECT_EQ (content.taskLessonName, "Three");
    auto* task = findChildNamed (currentSectionXml->getChildElement (0), "lesson", "Three");
    // The task counts as finished as soon as its film is launched; nothing here waits for the film
    // to end or the window to close.
    EXPECT_EQ (task->getStringAttribute ("finished"), "true");
    EXPECT_EQ (task->getStringAttribute ("ul"), "true");
    EXPECT_FALSE (lessonInProgress);
}

TEST_F (ModuleSwitchingTest, HomeOffersTheDetailsVideoAfterTheIntroductionButNotWhenTheSynthIsLeft)
{
    struct Case { bool introWatched, detailsWatched; int previous; bool launch, expected; };
    // The first row meets the conditions together: introduction watched, details not watched,
    // synth not just left, launch asked for. Each of the other four rows breaks exactly one of
    // them, in the order synth left, introduction unwatched, details watched, launch not asked
    // for.
    const Case cases[] {
        { true,  false, lessonModule,     true,  true },
        { true,  false, standaloneModule, true,  false },
        { false, false, lessonModule,     true,  false },
        { true,  true,  lessonModule,     true,  false },
        { true,  false, lessonModule,     false, false },
    };

    for (const auto& c : cases)
    {
        TopComponent content (nullptr);
        skipStart (content);
        giveAudioOutput (content);
        giveCourseUser (content, juce::String ("autoLaunchHelpVids=\"true\" introVidWatched=\"")
                                     + (c.introWatched ? "true" : "false") + "\" miscVidWatched=\""
                                     + (c.detailsWatched ? "true" : "false") + "\"");
        // The screen shown here is the one being left. setModule has to copy its kind to
        // previousModuleType before Home takes over, since the offer depends on it.
        showModule (content, c.previous);

        content.setModule (homeModule, c.launch);

        EXPECT_EQ (content.previousModuleType, c.previous);
        // The launch is recognised by the flag it sets. A details video watched before stays
        // marked, and an unwatched one may become marked only in the row that expects the offer.
        EXPECT_EQ (content.userProfile->props->getStringAttribute ("miscVidWatched") == "true",
                   c.detailsWatched || c.expected)
            << c.introWatched << c.detailsWatched << c.previous << c.launch;
        EXPECT_EQ (content.statusText, "Hey Ann");
        EXPECT_EQ (content.guideLabel->getText(), "Click the \"Start Lesson\" button to begin.");
    }
}

//==============================================================================
TEST_F (ModuleSwitchingTest, LeavingWithGoHomeAfterSwitchesOnlyOnYes)
{
    for (const auto answer : { MyAlertWindow::Answer::yes, MyAlertWindow::Answer::no })
    {
        TopComponent content (nullptr);
        skipStart (content);
        auto& synth = showModule (content, standaloneModule);
        // The shared flag is copied out because the synth is destroyed on "yes". After the
        // question the reference to the synth may no longer be used in that case.
        auto deleted = synth.deleted;
        BoxRecorder boxes;
        boxes.answer = answer;
        ScopedUsageEventRecorder events;

        // The box is answered inside the call, so the switch to Home, the deletion and the event
        // are complete when it returns. On "no" it returns false, the synth stays current and no
        // leaveSynth is logged.
        const auto left = content.confirmLeaveModule ("Are you sure you want to close the synth?", true, true);

        ASSERT_EQ (boxes.asked.size(), 1u);
        EXPECT_EQ (left, answer == MyAlertWindow::Answer::yes);
        EXPECT_EQ (*deleted, left);
        EXPECT_EQ (content.moduleType, left ? homeModule : standaloneModule);
        EXPECT_EQ (findEvent (events, "leaveSynth").has_value(), left);

        if (left)
        {
            const auto leave = *findEvent (events, "leaveSynth");
            EXPECT_EQ (leave.parameters["moduleType"], "5");
            EXPECT_EQ (leave.parameters["moduleStarted"], "false");
            EXPECT_EQ (leave.parameters["moduleFinished"], "false");
        }
    }
}

//==============================================================================
TEST_F (ModuleSwitchingTest, AHelpVideoWithoutAnOutputIsOfferedOnceThenSkippedAndTheStartGoesOn)
{
    // The third value gains its output while the device dialog is open. The launch must therefore
    // look for an output again after the dialog closes, and not give up because there was none
    // before.
    enum class Output { none, present, chosenInTheDialog };

    for (const auto output : { Output::none, Output::present, Output::chosenInTheDialog })
    {
        MainWindow window;
        auto& content = window.getContent();
        skipStart (content);
        BoxRecorder boxes;
        DeviceDialogRecorder dialog;
        dialog.attach (content);

        if (output == Output::present)
            giveAudioOutput (content);
        else if (output == Output::chosenInTheDialog)
            dialog.whileOpen = [&content] { giveAudioOutput (content); };

        // The introduction at a first run: the window is shown once it closes.
        content.launchHelpVideo ("Intro", "introVidWatched", true, false, false, false);

        // The question is expected when the launch begins without an output, so choosing one in
        // the dialog still counts as one question. The same number is used for the box and the
        // dialog.
        const auto asked = output == Output::present ? 0u : 1u;
        ASSERT_EQ (boxes.asked.size(), asked);
        if (asked > 0)
        {
            EXPECT_EQ (boxes.asked[0].title, "You have no audio output device selected!");
            EXPECT_EQ (boxes.asked[0].message, "You must enable an audio output device\nbefore you launch a help video");
        }
        EXPECT_EQ (dialog.openings.size(), (int) asked);

        // With an output the film plays, and the start goes on once it is closed.
        EXPECT_EQ (content.helpVideoWindow != nullptr, output != Output::none);
        closeHelpVideo (content);

        // The main window becoming visible shows that the start went on. This must happen even
        // without an output, when no film was played and no window was there to close.
        ASSERT_TRUE (pumpUntil ([&] { return window.isVisible(); }));
        // Further messages are let through so that a late second question would have time to
        // appear before the counts are compared again.
        pumpFor (400);
        EXPECT_EQ (boxes.asked.size(), asked) << "nothing is asked again";
        EXPECT_EQ (dialog.openings.size(), (int) asked);
        EXPECT_FALSE (helpVideoClosed);
        EXPECT_TRUE (window.getCommandEnables().helpVideoIdle);
    }
}

TEST_F (ModuleSwitchingTest, AClosedHelpVideoResumesTheScreenAsItsLaunchAsked)
{
    struct Case { bool resume, submit, finish; bool lessonRunning; const char* calls; };
    // The three launch options each add one call on closing, in the fixed order startChallenge,
    // submitPatch, finishChallenge. pausePlayback comes before them, at the launch, and only if a
    // lesson is running; the last row has none and so records nothing.
    const Case cases[] {
        { false, false, false, true,  "pausePlayback" },
        { true,  false, false, true,  "pausePlayback startChallenge" },
        { false, true,  true,  true,  "pausePlayback submitPatch finishChallenge" },
        { true,  true,  true,  true,  "pausePlayback startChallenge submitPatch finishChallenge" },
        { false, false, false, false, "" },
    };

    for (const auto& c : cases)
    {
        TopComponent content (nullptr);
        skipStart (content);
        giveAudioOutput (content);
        auto& module = showModule (content, lessonModule);
        lessonInProgress = c.lessonRunning;

        content.launchHelpVideo ("Chal1", "chal1VidWatched", false, c.resume, c.submit, c.finish);
        // While the film is open the pause is the only call allowed. Resuming, submitting or
        // finishing now would let the challenge go on behind the film.
        EXPECT_EQ (module.calls.size(), c.lessonRunning ? 1 : 0) << "nothing goes on while the film plays";
        ASSERT_TRUE (closeHelpVideo (content));

        EXPECT_EQ (module.calls.joinIntoString (" "), c.calls);

        // The keyboard is given back once, whether the launch took it or
        // paused the lesson, which takes it too.
        const auto wishes = c.lessonRunning ? juce::Array<bool> { true } : juce::Array<bool> { false, true };
        EXPECT_EQ (module.keyboardFocusWishes, wishes) << c.calls;
    }
}

TEST_F (ModuleSwitchingTest, TheHelpPlayersNextLessonFollowsItsTaskLessonOrSaysItsLevelIsMissing)
{
    for (const auto* task : { "Two", "Nowhere" })
    {
        TopComponent content (nullptr);
        skipStart (content);
        giveAudioOutput (content);
        giveCourseUser (content);
        // Two and Three both get their files, so whichever of them is chosen as the next lesson
        // passes the content check. The current lesson is moved to each in turn because the paths
        // are derived from it.
        for (const auto* lesson : { "Two", "Three" })
        {
            content.userProfile->setCurrentLesson ("L1", lesson);
            touch (getChallengeIndexFile (*content.userProfile));
            touch (getDemonstrationFile (*content.userProfile, false));
        }
        // The current lesson is set apart from the task lesson to tell the two routes apart.
        // Counting from task lesson Two leads to Three; counting from One, when "Nowhere" is not
        // found, leads to Two.
        content.userProfile->setCurrentLesson ("L1", "One");
        content.taskLessonName = task;
        supportEmailAddress = "help@example.org";
        BoxRecorder boxes;
        ScopedUsageEventRecorder events;

        // The request is raised by hand and served by a direct call, without a message loop.
        // Serving it must also clear the flag, or the next update would move on one more lesson.
        helpVideoNextLesson = true;
        content.handleAsyncUpdate();

        const bool found = juce::String (task) == "Two";
        EXPECT_EQ (boxes.titles(), found ? juce::StringArray() : juce::StringArray ({ "Level for Nowhere not found" }));
        if (! found)
        {
            EXPECT_EQ (boxes.asked[0].message, "Contact help@example.org.");
        }

        // The lesson after the task lesson (or after the current one) starts.
        const auto start = findEvent (events, "startLesson");
        ASSERT_TRUE (start) << task;
        EXPECT_EQ (start->parameters["name"], found ? "Three" : "Two");
        // The chosen lesson is opened by its own type, so Three arrives as a task and Two as a
        // quiz. The box about the missing level does not stop the fallback from starting.
        EXPECT_EQ (content.moduleType, found ? taskModule : quizModule);
        EXPECT_FALSE (helpVideoNextLesson);
    }
}

TEST_F (ModuleSwitchingTest, LaunchStandaloneSynthAsksToLeaveALessonAndOpensTheSynthThroughHome)
{
    for (const auto answer : { MyAlertWindow::Answer::no, MyAlertWindow::Answer::yes })
    {
        MainWindow window;
        auto& content = window.getContent();
        skipStart (content);
        giveAudioOutput (content);
        showModule (content, lessonModule).resumable = true;
        BoxRecorder boxes;
        boxes.answer = answer;

        // The command counts as handled whichever answer is given, so "no" returns true as well
        // and simply leaves the lesson where it is.
        EXPECT_TRUE (content.performCommand (CommandIDs::launchStandaloneSynth));

        ASSERT_EQ (boxes.titles(), juce::StringArray ({ "Are you sure you want to launch the synth?" }));
        if (answer == MyAlertWindow::Answer::no)
        {
            EXPECT_EQ (content.moduleType, lessonModule);
            continue;
        }

        EXPECT_EQ (content.moduleType, standaloneModule);
        // The synth follows Home and not the lesson directly. Both switches happen within the
        // command, and only the synth's loading is left to the pump.
        EXPECT_EQ (content.previousModuleType, homeModule);
        ASSERT_TRUE (pumpUntil ([&] { return ! moduleLoading; }));
        EXPECT_TRUE (content.currentModule->isVisible());
    }
}
