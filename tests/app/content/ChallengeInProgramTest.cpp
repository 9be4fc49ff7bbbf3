// A lesson's challenge played inside the program: the real content component
// in its main window, on the demo course's filter lesson, for a user who
// wants help videos to start by themselves. The Lesson screen starts the
// challenge after the "Chal1" video, the "Chal2" and "Finish" videos pause
// the first grading and the end and the shell's close path resumes them, the
// header shows each grade's stars, Send Score hands on the graded patches,
// a challenge left half-way is offered to resume when it is entered again,
// and the end shows the result panel with the lesson finished and the next
// one unlocked. Films play on FakeVideoBackend, boxes are answered through
// ScopedAlertResponder, the shuffle is seeded and each step's timer is
// ticked by hand.

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include "DemoCourseSupport.h"
#include "app/content/FeedbackRequest.h"
#include "app/settings/UsageEvents.h"
#include "app/window/MainWindow.h"
#include "challenge/screen/SavedProgress.h"
#include "lessons/LessonComponent.h"
#include "synthpanel/PresetDocument.h"
#include "../../ui/UiTestHelpers.h"

namespace tonequill::test
{
namespace
{

constexpr const char* kLevel = "1. Meet the Synth";
constexpr const char* kLesson = "Opening the Filter";
constexpr unsigned int kSeed = 26;

class ChallengeInProgramTest : public DemoCourseTest
{
protected:
    BoxRecorder boxes;
    std::unique_ptr<ScopedUsageEventRecorder> events;
    std::unique_ptr<MainWindow> window;
    TopComponent* content = nullptr;

    void SetUp() override
    {
        DemoCourseTest::SetUp();
        ASSERT_TRUE (createSettingsFile());
        events = std::make_unique<ScopedUsageEventRecorder>();
        window = std::make_unique<MainWindow>();
        content = &window->getContent();
        skipStart (*content);
        giveAudioOutput (*content);
        useFakeFilms (*content);
        giveDemoCourse (*content, kLevel, kLesson);

        auto& user = *content->userProfile;
        user.autoLaunchHelpVids = true;
        user.props->setAttribute ("autoPlayEnabled", "false");

        // As a new user's file has them: no help video seen yet.
        for (const auto& video : kHelpVideos)
            user.props->setAttribute (video.watchedFlag, "false");
        ASSERT_TRUE (user.save());

        // The window at its size, as the start-up leaves it.
        content->setUpSidebar();
        content->fitWindowToSidebar();
    }

    void TearDown() override
    {
        window.reset();
        events.reset();
        DemoCourseTest::TearDown();
    }

    /** The filter lesson through the module switch, its shuffle seeded when asked. */
    LessonComponent* openLesson (std::optional<unsigned int> seed)
    {
        content->userProfile->setCurrentLesson (kLevel, kLesson);
        content->setModule (lessonModule, true);

        if (auto* lesson = dynamic_cast<LessonComponent*> (content->currentModule.get()); lesson != nullptr && seed)
            lesson->challenge->shuffleRandom.seed (*seed);

        return waitForScreen<LessonComponent> (*content);
    }

    /** Ticks the step that is under way by hand until it has acted. */
    static void runStep (ChallengeComponent& challenge)
    {
        for (const auto id : { ChallengeComponent::kStartTimer, ChallengeComponent::kCheckTimer,
                               ChallengeComponent::kNextTimer, ChallengeComponent::kTryAgainTimer })
        {
            for (int tick = 0; tick < 20 && challenge.isTimerRunning (id); ++tick)
                challenge.timerCallback (id);

            if (challenge.acceptsInput)
                return;
        }

        ADD_FAILURE() << "no step was under way";
    }

    static void clickNext (ChallengeComponent& challenge) { challenge.buttonClicked (challenge.nextButton.get()); }

    /** The user's patch with the cutoff of the hidden patch (3 stars) or the far end of the knob (0 stars). */
    static void program (ChallengeComponent& challenge, bool match)
    {
        if (challenge.synthHost->panel->showingTarget == 1)
            challenge.buttonClicked (challenge.myPatchButton.get());

        const auto patch = readPresetFile (challenge.currentPatchFile);
        ASSERT_NE (patch, nullptr);
        const auto hidden = clampToAcceptedRange (Param::cutoff, readPresetNumber (*patch, "cutoff"));
        const auto cutoff = match ? hidden : (hidden < 0.5f ? 1.0f : 0.0f);
        challenge.synthHost->panel->getSlider (Param::cutoff)->setValue (cutoff, juce::sendNotificationSync);
    }

    /** The patch programmed and submitted, with no help video in the way, and graded. */
    void submit (ChallengeComponent& challenge, bool match)
    {
        program (challenge, match);
        clickNext (challenge);
        runStep (challenge);
    }

    juce::String status() const { return content->statusLabel->getText(); }
    int headerStars() const { return content->headerStarsShown ? content->headerStarCount : -1; }
    bool sendScoreEnabled() const { return window->getCommandEnables().sendScoreEnabled; }

    /** The progress element of the lesson in the user file on disk, or null. */
    std::unique_ptr<juce::XmlElement> savedProgress() const
    {
        const auto props = juce::parseXML (content->userProfile->userFile);
        auto* lesson = props != nullptr ? findLessonIn (*props) : nullptr;
        const auto* progress = lesson != nullptr ? findProgressElement (lesson) : nullptr;
        return progress != nullptr ? std::make_unique<juce::XmlElement> (*progress) : nullptr;
    }

    static juce::XmlElement* findLessonIn (juce::XmlElement& element)
    {
        for (auto* child : element.getChildIterator())
        {
            if (child->hasTagName ("lesson") && child->getStringAttribute ("name") == kLesson)
                return child;

            if (auto* found = findLessonIn (*child))
                return found;
        }

        return nullptr;
    }

    static juce::XmlElement* findLessonNamed (juce::XmlElement& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildIterator())
        {
            if (child->hasTagName ("lesson") && child->getStringAttribute ("name") == name)
                return child;

            if (auto* found = findLessonNamed (*child, name))
                return found;
        }

        return nullptr;
    }

    static juce::Array<int> seededOrder (int count)
    {
        std::vector<int> order ((size_t) count);
        std::iota (order.begin(), order.end(), 0);
        std::mt19937 random (kSeed);
        std::shuffle (order.begin(), order.end(), random);
        return juce::Array<int> (order.data(), count);
    }
};

TEST_F (ChallengeInProgramTest, TheLessonRunsItsChallengeWithItsHelpVideosAndResumesItAfterLeaving)
{
    auto* lesson = openLesson (kSeed);
    ASSERT_NE (lesson, nullptr);
    auto* challenge = lesson->challenge.get();

    // The Demonstration's own help video comes first, instead of the film.
    ASSERT_NE (content->helpVideoWindow, nullptr);
    EXPECT_EQ (status(), "Demonstration Ready");
    ASSERT_TRUE (closeHelpVideo (*content));
    EXPECT_FALSE (lesson->video->video->isPlaying());

    // The first visit of the Challenge waits for "Chal1"; closing it starts the challenge.
    lesson->buttonClicked (lesson->chalButton.get());
    ASSERT_NE (content->helpVideoWindow, nullptr);
    EXPECT_FALSE (challenge->isVisible());
    saveScreenshot (window->createComponentSnapshot (window->getLocalBounds()), "ProgramChallengeBehindChal1");
    saveScreenshot (content->helpVideoWindow->createComponentSnapshot (content->helpVideoWindow->getLocalBounds()),
                    "ProgramChal1Window");
    ASSERT_TRUE (closeHelpVideo (*content));
    EXPECT_TRUE (challenge->isVisible());
    EXPECT_TRUE (challenge->shortcutsActive);
    EXPECT_EQ (status(), "Challenge Loaded");
    ASSERT_EQ (challenge->progress.presetCount, 3);
    EXPECT_EQ (challenge->randInts, seededOrder (3));

    // START, then SUBMIT: the first grading waits for "Chal2".
    clickNext (*challenge);
    runStep (*challenge);
    EXPECT_EQ (status(), "PATCH 1 OF 3");
    EXPECT_EQ (content->guideLabel->getText(), "Program your patch to match the hidden patch, and click \"Submit\".");
    program (*challenge, true);
    clickNext (*challenge);
    ASSERT_TRUE (pumpUntil ([this] { return content->helpVideoWindow != nullptr; }));
    EXPECT_EQ (headerStars(), -1) << "not graded before the video has closed";
    auto& keyboard = *challenge->synthHost->controller->keyboard;
    EXPECT_FALSE (keyboard.getWantsKeyboardFocus()) << "the lesson is paused";
    ASSERT_TRUE (closeHelpVideo (*content));
    EXPECT_TRUE (keyboard.getWantsKeyboardFocus()) << "the keyboard plays again";
    runStep (*challenge);

    EXPECT_EQ (status(), "Perfect!");
    EXPECT_EQ (headerStars(), 3);
    EXPECT_TRUE (sendScoreEnabled());
    saveScreenshot (window->createComponentSnapshot (window->getLocalBounds()), "ProgramChallengeGraded");

    // Send Score hands on the hidden patch, the user's and the score.
    std::vector<FeedbackRequest> requests;
    content->runFeedbackWindow = [&requests] (FeedbackRequest& request) { requests.push_back (request); };
    ASSERT_TRUE (window->getCommandManager().invokeDirectly (sendScore, false));
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].attachments,
               (juce::Array<juce::File> { challenge->currentPatchFile, ChallengeComponent::getUserPatchFile() }));
    EXPECT_EQ (requests[0].score, 100.0f);

    // NEXT and the second patch.
    clickNext (*challenge);
    runStep (*challenge);
    EXPECT_EQ (headerStars(), -1);
    EXPECT_FALSE (sendScoreEnabled());
    EXPECT_EQ (status(), "PATCH 2 OF 3");
    submit (*challenge, true);
    EXPECT_EQ (headerStars(), 3);

    // Leaving half-way keeps the progress in the user file.
    boxes.asked.clear();
    lesson->buttonClicked (lesson->xButton.get());
    EXPECT_EQ (boxes.titles(), juce::StringArray ({ "Are you sure you want to exit the current lesson?" }));
    EXPECT_EQ (content->moduleType, homeModule);
    EXPECT_FALSE (lessonInProgress);
    const auto saved = savedProgress();
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("presetCount"), "2");

    // Entered again, unseeded: the Challenge offers to resume, and goes on in the saved order.
    lesson = openLesson (std::nullopt);
    ASSERT_NE (lesson, nullptr);
    challenge = lesson->challenge.get();
    EXPECT_EQ (content->helpVideoWindow, nullptr);
    ASSERT_TRUE (pumpUntil ([lesson] { return lesson->video->video->isPlaying(); }));

    boxes.asked.clear();
    lesson->buttonClicked (lesson->chalButton.get());
    EXPECT_EQ (content->helpVideoWindow, nullptr) << "Chal1 was watched";
    EXPECT_EQ (boxes.titles(), juce::StringArray ({ "This challenge was previously ended mid-progress" }));
    ASSERT_TRUE (pumpUntil ([challenge] { return challenge->isTimerRunning (ChallengeComponent::kStartTimer); }));
    runStep (*challenge);
    EXPECT_EQ (status(), "PATCH 3 OF 3");
    EXPECT_EQ (challenge->randInts, seededOrder (3));
    EXPECT_EQ (challenge->progress.scores[0], 3.0f);
    EXPECT_EQ (challenge->progress.scores[1], 3.0f);
    submit (*challenge, true);

    // FINISH waits for its help video.
    clickNext (*challenge);
    ASSERT_TRUE (pumpUntil ([this] { return content->helpVideoWindow != nullptr; }));
    EXPECT_NE (status(), "Challenge Finished");
    ASSERT_TRUE (closeHelpVideo (*content));
    runStep (*challenge);

    EXPECT_EQ (status(), "Challenge Finished");
    EXPECT_EQ (content->guideLabel->getText(), "");
    EXPECT_EQ (headerStars(), -1);
    EXPECT_FALSE (lessonInProgress);
    EXPECT_EQ (savedProgress(), nullptr);

    const auto all = events->getEvents();
    const auto finish = std::find_if (all.rbegin(), all.rend(), [] (const auto& event) { return event.name == "challengeFinish"; });
    ASSERT_NE (finish, all.rend());
    EXPECT_EQ (finish->parameters["totalScore"], "9");

    // The result panel covers the lesson: three stars finish it and unlock the next one.
    ASSERT_TRUE (lesson->isFinished());
    auto& panel = *lesson->finishPanel;
    EXPECT_EQ (panel.starCount, 3);
    EXPECT_TRUE (panel.nextLessonButton->isShowing());
    EXPECT_EQ (panel.commentLabel->getText(), "CONGRATS! YOU CAN NOW MOVE ON TO THE NEXT LESSON!");
    saveScreenshot (window->createComponentSnapshot (window->getLocalBounds()), "ProgramLessonResult");

    // Each help video once, its flag kept on disk, with the lesson finished and its score.
    const auto onDisk = juce::parseXML (content->userProfile->userFile);
    ASSERT_NE (onDisk, nullptr);
    for (const auto* flag : { "demoVidWatched", "chal1VidWatched", "chal2VidWatched", "finishVidWatched" })
        EXPECT_EQ (onDisk->getStringAttribute (flag), "true") << flag;

    auto* finished = findLessonNamed (*onDisk, kLesson);
    ASSERT_NE (finished, nullptr);
    EXPECT_EQ (finished->getStringAttribute ("finished"), "true");
    EXPECT_EQ (finished->getStringAttribute ("score"), "3");
    auto* next = finished->getNextElementWithTagName ("lesson");
    ASSERT_NE (next, nullptr);
    EXPECT_EQ (next->getStringAttribute ("ul"), "true");

    // EXIT goes Home.
    panel.exitButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return content->moduleType == homeModule; }));
}

} // namespace
} // namespace tonequill::test
