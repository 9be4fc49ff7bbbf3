// The whole demo course in the real program on a real output device (the
// dummy JACK server), as a new user on a fresh machine takes it. The content
// step installs the course into empty data folders, as scripts/run does; the
// program opens its main window and makes the first user, with the new-user
// dialog (help videos turned off), the save dialog and the device dialog
// answered as they come; the start ends on Home, whose START LESSON leads
// into the course. Each lesson is then played as its kind asks,
// with the mouse on the screen's own buttons:
//   - a task's film plays, its frames change on the screen and its sound is
//     heard at the mixer's output; the task is left by LAUNCH, or by its close
//     button on the course's last lesson, which has no LAUNCH;
//   - a challenge's film plays likewise, and each hidden patch is entered on
//     the panel and submitted, for three stars; the result panel's NEXT
//     LESSON goes on;
//   - each quiz question is answered right (an audio question's example is
//     heard first), and the result panel's NEXT LESSON goes on;
//   - the practice film plays in the help-video window, whose NEXT LESSON
//     goes on.
// The run ends on Home with the closing sentence, every lesson finished and
// the stars adding up, in memory and in the user file. A screenshot of every
// kind of screen goes to screenshots/.

#include <gtest/gtest.h>
#include "../content/UserTestSupport.h"
#include "../devices/SettingsDialogDriver.h"
#include "../../ui/UiTestHelpers.h"
#include "CourseDriver.h"
#include "ModalScript.h"
#include "app/window/MainWindow.h"
#include "lessons/FinishComponent.h"
#include "lessons/HomeComponent.h"
#include "lessons/LessonComponent.h"
#include "lessons/QuizComponent.h"
#include "lessons/QuizDocument.h"
#include "lessons/TaskComponent.h"
#include "lessons/help/HelpVideoWindow.h"
#include "users/ContentPaths.h"

namespace tonequill::test
{
namespace
{

constexpr const char* kPack = "The Groundwork";
constexpr int kStarsPerLesson = 3;
constexpr int kScreenWaitMs = 15000;
constexpr int kStepWaitMs = 5000;

/** How the run names the screen a lesson was played in. */
juce::String describePlay (const juce::String& lesson, const juce::String& screen)
{
    return lesson + " (" + screen + ")";
}

/** The screen a lesson of the course should open in, by its "type" and "useHelpVideoPlayer". */
juce::String expectedScreen (const juce::XmlElement& lesson)
{
    const auto type = lesson.getStringAttribute ("type");

    if (type == "task")
        return lesson.getBoolAttribute ("useHelpVideoPlayer") ? "help-video window" : "Task";

    return type == "quiz" ? "Quiz" : "Lesson";
}

class CourseEndToEndTest : public UserContentTest
{
protected:
    std::unique_ptr<MainWindow> window;
    TopComponent* content = nullptr;
    ListeningPlayer listener;
    juce::StringArray course;               // the installed course's lessons, in order
    juce::StringArray expectedPlays, played;    // each lesson with the screen it opens in
    juce::StringArray helpVideosSeen;       // the films of the help videos closed, in order
    juce::String shotPrefix = "CourseRun";
    int shots = 0;

    void SetUp() override
    {
        UserContentTest::SetUp();

        // The fixture's small course makes way for the real one, which the
        // content step installs with the rest, as scripts/run runs it.
        ASSERT_TRUE (juce::File (getPackMasterFile (kPack)).deleteFile());
        juce::ChildProcess contentStep;
        ASSERT_TRUE (contentStep.start (juce::StringArray { TONEQUILL_CONTENT_STEP, TONEQUILL_BUILT_CONTENT }));
        ASSERT_TRUE (contentStep.waitForProcessToFinish (60000));
        ASSERT_EQ (contentStep.getExitCode(), 0u) << contentStep.readAllProcessOutput();

        const auto master = readXml (juce::File (getPackMasterFile (kPack)));
        ASSERT_NE (master, nullptr);
        for (auto* level : master->getChildByName ("section")->getChildIterator())
            for (auto* lesson : level->getChildIterator())
            {
                course.add (lesson->getStringAttribute ("name"));
                expectedPlays.add (describePlay (course.strings.getLast(), expectedScreen (*lesson)));
            }
        ASSERT_FALSE (course.isEmpty());
    }

    void TearDown() override
    {
        if (content != nullptr)
        {
            content->deviceManager.removeAudioCallback (&listener);
            listener.player.setSource (nullptr);
            content->deviceManager.closeAudioDevice();
        }

        window.reset();
        UserContentTest::TearDown();
    }

    /** The program as its application starts it. */
    void startProgram()
    {
        window = std::make_unique<MainWindow>();
        content = &window->getContent();
    }

    /** From here on what the content's mixer plays reaches the device through the listener. */
    void listenAtTheOutput()
    {
        content->deviceManager.removeAudioCallback (&content->audioSourcePlayer);
        listener.player.setSource (content->mixer.get());
        content->deviceManager.addAudioCallback (&listener);
    }

    void screenshot (const juce::String& what)
    {
        saveScreenshot (window->createComponentSnapshot (window->getLocalBounds()),
                        shotPrefix + juce::String (++shots).paddedLeft ('0', 2) + "-" + what);
    }

    juce::String status() const { return content->statusLabel->getText(); }

    /** A help video that has come up is recorded and closed by its EXIT. A
        task's film in the help-video window is not one: the run plays it. */
    void closeHelpVideo()
    {
        auto* helpWindow = content->helpVideoWindow.get();

        if (helpWindow == nullptr || helpWindow->getContent().nextLessonMode)
            return;

        auto& player = helpWindow->getContent();
        if (! waitUntil ([&] { return player.exitButton.isShowing() && player.video.isPlaying(); }, kStepWaitMs))
            ADD_FAILURE() << "the help video " << player.videoName << " does not play";

        helpVideosSeen.add (player.videoName);
        saveScreenshot (helpWindow->createComponentSnapshot (helpWindow->getLocalBounds()),
                        shotPrefix + "-HelpVideo" + player.videoName);
        click (player.exitButton);
        EXPECT_TRUE (waitUntil ([this] { return content->helpVideoWindow == nullptr; }, kStepWaitMs))
            << "EXIT left the help video " << player.videoName << " open";
    }

    /** Waits for the condition, closing the help videos that come up meanwhile. */
    template <typename Condition>
    bool waitOn (Condition condition, int milliseconds)
    {
        return waitUntil ([&] { closeHelpVideo(); return condition(); }, milliseconds);
    }

    static juce::String currentLessonName()
    {
        return currentLessonXml != nullptr ? currentLessonXml->getStringAttribute ("name") : juce::String();
    }

    bool isLastLesson (const juce::String& name) const { return name == course[course.size() - 1]; }

    /** The screen the last switch shows, once it is ready and shown. */
    bool screenShown()
    {
        return waitOn ([this] { return ! moduleLoading && content->currentModule != nullptr
                                       && content->currentModule->isVisible(); },
                       kScreenWaitMs);
    }

    static void expectFilmPlayed (const FilmWatch& watch, const juce::String& lesson)
    {
        EXPECT_TRUE (watch.framesChanged) << lesson << ": the film's picture did not change";
        EXPECT_GT (watch.loudBlocks, 5) << lesson << ": the film's sound was not heard";
    }

    //==============================================================================
    void playTask (TaskComponent& task, const juce::String& lesson)
    {
        expectFilmPlayed (watchFilm (*task.video->video, listener), lesson);
        screenshot ("Task");

        const auto last = isLastLesson (lesson);
        EXPECT_EQ (task.nextLessonButton->isVisible(), ! last) << lesson << ": LAUNCH on all but the last lesson";
        click (last ? *task.xButton : *task.nextLessonButton);
    }

    void playInHelpWindow (const juce::String& lesson)
    {
        auto& helpWindow = *content->helpVideoWindow;
        auto& player = helpWindow.getContent();
        EXPECT_TRUE (player.nextLessonMode);

        expectFilmPlayed (watchFilm (player.video, listener), lesson);
        saveScreenshot (helpWindow.createComponentSnapshot (helpWindow.getLocalBounds()),
                        shotPrefix + juce::String (++shots).paddedLeft ('0', 2) + "-TaskInHelpWindow");

        ASSERT_TRUE (player.nextLessonButton.isVisible()) << lesson;
        click (player.nextLessonButton);
        EXPECT_TRUE (waitOn ([this] { return content->helpVideoWindow == nullptr; }, kStepWaitMs))
            << lesson << ": NEXT LESSON left the window open";
    }

    void playChallenge (LessonComponent& lesson, const juce::String& name)
    {
        if (lesson.hasDemonstration)
        {
            // After the Demonstration's help video the film waits for PLAY.
            if (! lesson.video->video->isPlaying())
                click (*lesson.video->playButton);

            expectFilmPlayed (watchFilm (*lesson.video->video, listener), name);
            screenshot ("LessonDemonstration");
        }
        else
        {
            EXPECT_TRUE (lesson.noVidLabel != nullptr && lesson.noVidLabel->isShowing()) << name;
            screenshot ("LessonWithoutFilm");
        }

        click (*lesson.chalButton);
        auto& challenge = *lesson.challenge;
        ASSERT_TRUE (waitOn ([&] { return challenge.isShowing() && challenge.challengeLoaded && challenge.acceptsInput; },
                                kStepWaitMs)) << name << ": " << status();
        click (*challenge.nextButton);      // START

        for (int patch = 1;; ++patch)
        {
            ASSERT_LE (patch, 20) << name << ": the challenge does not end";
            ASSERT_TRUE (waitOn ([&] { return challenge.acceptsInput && challenge.submitState == 1; }, kStepWaitMs))
                << name << ": patch " << patch << " did not load: " << status();

            // The hidden patch plays under its cover: the user's own patch is
            // taken, set to the hidden values and submitted.
            if (challenge.synthHost->panel->showingTarget != 0)
                click (*challenge.myPatchButton);
            enterHiddenPatch (*challenge.synthHost->panel);
            click (*challenge.nextButton);  // SUBMIT

            ASSERT_TRUE (waitOn ([&] { return challenge.acceptsInput && challenge.submitState == 2; }, kStepWaitMs))
                << name << ": patch " << patch << " was not graded: " << status();
            EXPECT_EQ (status(), "Perfect!") << name << ", patch " << patch;
            EXPECT_EQ (content->headerStarCount, kStarsPerLesson) << name << ", patch " << patch;
            if (patch == 1)
                screenshot ("ChallengeGraded");

            // NEXT loads the next patch; FINISH, after the last, ends on the result panel.
            click (*challenge.nextButton);
            ASSERT_TRUE (waitOn ([&] { return status() == "Challenge Finished"
                                                 || (challenge.acceptsInput && challenge.submitState == 1); },
                                    kStepWaitMs)) << name << ": nothing followed patch " << patch << ": " << status();
            if (status() == "Challenge Finished")
                break;
        }

        ASSERT_TRUE (lesson.isFinished()) << name << ": the challenge ended without its result panel";

        auto* result = findInside<FinishComponent> (lesson);
        ASSERT_NE (result, nullptr) << name;
        EXPECT_EQ (result->starCount, kStarsPerLesson) << name;
        screenshot ("LessonResult");
        click (*result->nextLessonButton);
    }

    void playQuiz (QuizComponent& quiz, const juce::String& name)
    {
        for (int question = 1; ! quiz.finishPanel->isVisible(); ++question)
        {
            ASSERT_LE (question, 40) << name << ": the quiz does not end";
            ASSERT_NE (quiz.currentQuestion, nullptr) << name;
            const auto& shown = *quiz.currentQuestion;

            if (isAudioQuestion (shown))
            {
                const auto loudBefore = listener.loudBlocks.load();
                EXPECT_TRUE (waitOn ([&] { return listener.loudBlocks.load() > loudBefore + 5; }, kStepWaitMs))
                    << name << ", question " << question << ": its example was not heard";
            }

            const auto row = juce::StringArray ({ "a", "b", "c", "d" }).indexOf (shown.getStringAttribute ("answer"));
            ASSERT_GE (row, 0) << name << ", question " << question;
            click (*quiz.letterButtons[(size_t) row]);
            EXPECT_EQ (status(), "Correct!") << name << ", question " << question;
            if (question == 1)
                screenshot ("QuizAnswered");

            click (*quiz.nextButton);       // NEXT, or FINISH after the last
        }

        EXPECT_EQ (quiz.finishPanel->starCount, kStarsPerLesson) << name;
        screenshot ("QuizResult");
        click (*quiz.finishPanel->nextLessonButton);
    }

    /** Plays what the program shows until Home says the course is finished. */
    void playTheCourse()
    {
        for (int turn = 0; turn < 4 * (int) course.size(); ++turn)
        {
            ASSERT_TRUE (screenShown()) << "no screen came after " << played.joinIntoString (", ") << ": " << status();
            closeHelpVideo();

            if (content->helpVideoWindow != nullptr)
            {
                const auto lesson = content->helpVideoWindow->getName();
                played.add (describePlay (lesson, "help-video window"));
                playInHelpWindow (lesson);
                continue;
            }

            auto* screen = content->currentModule.get();

            if (auto* homeScreen = dynamic_cast<HomeComponent*> (screen))
            {
                if (! homeScreen->lessonsRemain)
                    return;

                click (*homeScreen->startLessonButton);
                continue;
            }

            const auto lesson = currentLessonName();

            if (auto* task = dynamic_cast<TaskComponent*> (screen))
            {
                played.add (describePlay (lesson, "Task"));
                playTask (*task, lesson);
            }
            else if (auto* challenge = dynamic_cast<LessonComponent*> (screen))
            {
                played.add (describePlay (lesson, "Lesson"));
                playChallenge (*challenge, lesson);
            }
            else if (auto* quiz = dynamic_cast<QuizComponent*> (screen))
            {
                played.add (describePlay (lesson, "Quiz"));
                playQuiz (*quiz, lesson);
            }
            else
            {
                FAIL() << lesson << " opened in a screen of kind " << content->moduleType;
            }

            if (HasFatalFailure())
                return;
        }

        FAIL() << "the course did not end: " << played.joinIntoString (", ");
    }

    /** Every lesson finished, each graded one with three stars, and the
        levels' and the section's scores their sums. */
    void expectCourseFinished (const juce::XmlElement& section, const juce::String& where) const
    {
        int sectionStars = 0, passed = 0, graded = 0;

        for (auto* level : section.getChildIterator())
        {
            int levelStars = 0;

            for (auto* lesson : level->getChildIterator())
            {
                const auto name = lesson->getStringAttribute ("name");
                EXPECT_EQ (lesson->getStringAttribute ("finished"), "true") << where << ": " << name;
                const auto isTask = lesson->getStringAttribute ("type") == "task";
                EXPECT_EQ (lesson->getIntAttribute ("score"), isTask ? 0 : kStarsPerLesson) << where << ": " << name;
                levelStars += lesson->getIntAttribute ("score");
                passed += lesson->getBoolAttribute ("finished") ? 1 : 0;
                graded += isTask ? 0 : 1;
            }

            EXPECT_EQ (level->getIntAttribute ("score"), levelStars) << where << ": " << level->getStringAttribute ("name");
            sectionStars += levelStars;
        }

        EXPECT_EQ (sectionStars, graded * kStarsPerLesson) << where;
        EXPECT_EQ (section.getIntAttribute ("score"), sectionStars) << where;
        EXPECT_EQ (section.getIntAttribute ("lessonsPassed"), passed) << where;
        EXPECT_EQ (passed, (int) course.size()) << where;
    }

    /** The whole run, from the first start to Home at the end; the new user
        wants help videos to start by themselves or not. */
    void takeTheCourse (bool helpVideos)
    {
        // The first run: the new user, the file, the devices; then Home.
        // The script answers the start's dialogs, and goes before the
        // help-video window, modal too, can come.
        const auto userFile = ScopedHomeFolder::documents().getChildFile ("Tonequill/Robin.tql");
        fileAnswers = { userFile };
        auto script = std::make_unique<ModalScript>();
        script->then<UserWindow> (enterNewUser ("Robin", ! helpVideos))
               .then<AudioPrefsWindow> ([] (AudioPrefsWindow& devices) { pressClose (devices); });

        startProgram();
        ASSERT_TRUE (waitUntil ([&] { return script->isDone(); }, kScreenWaitMs)) << script->remaining();
        script.reset();
        ASSERT_TRUE (waitOn ([this] { return window->isVisible() && content->moduleType == homeModule; },
                             kScreenWaitMs));
        ASSERT_TRUE (screenShown());

        EXPECT_EQ (fileRequests.size(), 1);
        EXPECT_EQ (content->deviceManager.getCurrentAudioDeviceType(), "JACK") << "the machine's one output";
        ASSERT_NE (content->deviceManager.getCurrentAudioDevice(), nullptr);
        listenAtTheOutput();
        EXPECT_EQ (status(), "Hey Robin");
        screenshot ("HomeAtTheStart");

        playTheCourse();
        if (HasFatalFailure())
            return;

        // The end: Home's closing sentence, and the course finished with all its stars.
        auto* finalHome = dynamic_cast<HomeComponent*> (content->currentModule.get());
        ASSERT_NE (finalHome, nullptr);
        screenshot ("HomeAtTheEnd");
        EXPECT_EQ (finalHome->lessonNameLabel->getText(), "Congrats! You've finished. Now go forth and program...");
        EXPECT_FALSE (finalHome->startLessonButton->isVisible());
        EXPECT_EQ (finalHome->lessonCountLabel->getText(), juce::String (course.size()) + "/" + juce::String (course.size()));

        EXPECT_EQ (played, expectedPlays) << "each lesson once, in the course's order and in its screen";

        ASSERT_NE (currentSectionXml, nullptr);
        expectCourseFinished (*currentSectionXml, "in memory");
        const auto saved = readXml (userFile);
        ASSERT_NE (saved, nullptr);
        const auto* savedSection = saved->getChildByName ("master") != nullptr
                                       ? saved->getChildByName ("master")->getChildByAttribute ("name", kPack) : nullptr;
        ASSERT_NE (savedSection, nullptr);
        expectCourseFinished (*savedSection, "in the user file");

        EXPECT_TRUE (boxTitles().isEmpty()) << boxTitles().joinIntoString (", ");
    }
};

TEST_F (CourseEndToEndTest, ANewUserTakesTheWholeDemoCourseFromTheFirstLessonToTheEnd)
{
    ASSERT_NE (std::getenv ("JACK_DEFAULT_SERVER"), nullptr) << "runs with the dummy JACK server up";
    takeTheCourse (false);
    EXPECT_TRUE (helpVideosSeen.isEmpty()) << helpVideosSeen.joinIntoString (", ");
}

TEST_F (CourseEndToEndTest, WithHelpVideosOnEachComesOnceAtItsOccasionAndExitGoesOn)
{
    ASSERT_NE (std::getenv ("JACK_DEFAULT_SERVER"), nullptr) << "runs with the dummy JACK server up";
    shotPrefix = "CourseRunWithHelp";
    takeTheCourse (true);
    if (HasFatalFailure())
        return;

    EXPECT_EQ (helpVideosSeen, juce::StringArray ({ "Intro", "Demo", "Chal1", "Chal2", "Finish", "Quiz", "Details" }))
        << helpVideosSeen.joinIntoString (", ");
}

} // namespace
} // namespace tonequill::test
