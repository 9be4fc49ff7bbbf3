// The Lesson screen's result panel, with the challenge played through to its
// end headless: what a passing and a failing average do to the course (the
// lesson finished, the next unlocked, EXIT moving on or not), and TRY AGAIN,
// which plays the challenge again from its first patch in a new order.

#include "LessonTestSupport.h"
#include "users/UserProfile.h"

namespace tonequill::test
{
namespace
{

const char* const kTwoLessons = R"(<props currentSection="The Groundwork" currentLevel="Level" currentLesson="Test Lesson">
  <master><section name="The Groundwork"><level name="Level" path="Level">
    <lesson name="Test Lesson" path="Lesson" type="challenge" ul="true"/>
    <lesson name="Next Lesson" path="Next" type="challenge" ul="false"/>
  </level></section></master>
</props>)";

class LessonResultTest : public LessonTest
{
public:
    /** A lesson of that many patches in a level of two, ready, in its Challenge part. */
    void startChallengeOf (int patches)
    {
        shell.profile.installDocument (juce::parseXML (kTwoLessons));
        shell.profile.userFile = userFile;
        ASSERT_TRUE (shell.profile.save());
        shell.profile.locateCurrentSection();
        shell.profile.locateCurrentLesson();
        ASSERT_EQ (shell.profile.lessonFolder, "Level/Lesson/");

        writeFilm();
        writeChallenge (patches);
        ASSERT_TRUE (makeLesson());
        clickTab (true);
        boxes.clear();
    }

    ChallengeComponent& challenge() { return *lessonScreen->challenge; }
    LessonFinishComponent& panel() { return *lessonScreen->finishPanel; }

    void runStep (juce::Button& button, int timerID)
    {
        challenge().buttonClicked (&button);
        ASSERT_TRUE (challenge().isTimerRunning (timerID)) << "timer " << timerID;

        for (int tick = 0; tick < 9; ++tick)
            challenge().timerCallback (timerID);
    }

    /** Every patch (and every second chance) submitted with these values,
        until the result panel shows. */
    void submitEveryPatch (const Submission& values)
    {
        for (int step = 0; step < 12 && ! lessonScreen->isFinished(); ++step)
        {
            auto& synthPanel = *challenge().synthHost->panel;

            if (synthPanel.showingTarget == 1)
                challenge().buttonClicked (challenge().myPatchButton.get());

            synthPanel.getSlider (Param::cutoff)->setValue (values.cutoff, juce::sendNotificationSync);
            synthPanel.getSlider (Param::res)->setValue (values.res, juce::sendNotificationSync);
            runStep (*challenge().nextButton, ChallengeComponent::kCheckTimer);
            runStep (*challenge().nextButton, ChallengeComponent::kNextTimer);
        }

        ASSERT_TRUE (lessonScreen->isFinished());
    }

    void playThrough (const Submission& values)
    {
        runStep (*challenge().nextButton, ChallengeComponent::kStartTimer);
        submitEveryPatch (values);
    }

    juce::XmlElement& lessonNamed (const juce::String& name)
    {
        auto* level = shell.profile.props->getChildByName ("master")->getChildElement (0)->getChildElement (0);
        return *level->getChildByAttribute ("name", name);
    }

    juce::String currentLesson() const { return shell.profile.props->getStringAttribute ("currentLesson"); }

    juce::File patchFile (int nameIndex) const
    {
        return folder.getChildFile ("Presets/P" + juce::String (nameIndex + 1));
    }
};

TEST_F (LessonResultTest, TheAverageDecidesWhetherTheLessonIsFinishedAndExitMovesOn)
{
    struct Case
    {
        const char* name;
        Submission values;
        bool passes;
        const char* comment;
    };

    const Case cases[] {
        { "no star", kNoStar, false,
          "SORRY. YOU NEED TO AVERAGE AT LEAST 1 STAR TO UNLOCK THE NEXT LESSON. \nTRY AGAIN." },
        { "two stars", kTwoStars, true, "CONGRATS! YOU CAN NOW MOVE ON TO THE NEXT LESSON!" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        lessonScreen.reset();
        shell.switches.clear();
        startChallengeOf (1);

        EXPECT_FALSE (lessonScreen->isFinished()) << "the panel is built hidden";
        ASSERT_NE (lessonScreen->finishPanel, nullptr);
        EXPECT_EQ (panel().getBounds(), lessonScreen->getLocalBounds());

        playThrough (c.values);

        EXPECT_EQ (panel().starCount, c.passes ? 2 : 0);
        EXPECT_EQ (panel().passed, c.passes);
        EXPECT_EQ (panel().commentLabel->getText(), c.comment);
        EXPECT_EQ (panel().nextLessonButton->isVisible(), c.passes);
        EXPECT_TRUE (panel().tryAgainButton->isVisible());
        EXPECT_EQ (lessonNamed ("Test Lesson").getBoolAttribute ("finished"), c.passes);
        EXPECT_EQ (lessonNamed ("Next Lesson").getBoolAttribute ("ul"), c.passes);

        auto onDisk = juce::parseXML (userFile);
        ASSERT_NE (onDisk, nullptr);
        EXPECT_EQ (onDisk->toString().contains ("name=\"Next Lesson\" path=\"Next\" type=\"challenge\" ul=\"true\""),
                   c.passes) << "the unlock is saved";

        lessonScreen->video->playButton->triggerClick();   // a film that plays is stopped on the way out
        pump (40);
        lessonScreen->exitToHome();

        EXPECT_FALSE (lessonScreen->video->video->isPlaying());
        EXPECT_EQ (shell.switches, juce::Array<int> ({ homeModule }));
        EXPECT_EQ (currentLesson(), c.passes ? "Next Lesson" : "Test Lesson");
    }
}

TEST_F (LessonResultTest, TryAgainPlaysTheFirstPatchAgainInANewOrderAndAFailThenStaysPut)
{
    startChallengeOf (3);
    playThrough (kTwoStars);
    ASSERT_TRUE (panel().passed);
    ASSERT_TRUE (lessonNamed ("Next Lesson").getBoolAttribute ("ul"));

    const juce::Array<int> firstOrder { 0, 1, 2 };
    challenge().randInts = firstOrder;
    constexpr unsigned int kSeed = 7;
    challenge().shuffleRandom.seed (kSeed);
    auto expectedOrder = firstOrder;
    std::mt19937 sameShuffle { kSeed };
    std::shuffle (expectedOrder.begin(), expectedOrder.end(), sameShuffle);
    ASSERT_NE (expectedOrder, firstOrder) << "a seed that changes the order";

    challenge().progress.retries.add (1);   // left over, as from a second-chance list
    lessonInProgress = false;
    events->clear();

    panel().buttonClicked (panel().tryAgainButton.get());

    EXPECT_FALSE (lessonScreen->isFinished());
    EXPECT_FALSE (panel().passed);
    EXPECT_TRUE (lessonInProgress);
    EXPECT_EQ (challenge().progress.presetIndex, 0);
    EXPECT_TRUE (challenge().progress.retries.isEmpty());
    EXPECT_EQ (challenge().progress.scores, juce::Array<float> ({ 0.0f, 0.0f, 0.0f }));
    EXPECT_EQ (challenge().randInts, expectedOrder);
    EXPECT_FALSE (challenge().responsePlayer->isPlaying());

    for (auto* button : { (juce::Button*) challenge().nextButton.get(), (juce::Button*) challenge().playButton.get(),
                          (juce::Button*) challenge().LoopButton.get() })
        EXPECT_TRUE (button->isEnabled()) << button->getName();

    // TRY AGAIN clicked START (a click that arrives as a message): its step
    // loads the first patch of the new order.
    pump (40);
    ASSERT_TRUE (challenge().isTimerRunning (ChallengeComponent::kStartTimer));
    for (int tick = 0; tick < 9; ++tick)
        challenge().timerCallback (ChallengeComponent::kStartTimer);

    EXPECT_EQ (challenge().currentPatchFile, patchFile (expectedOrder[0]));
    EXPECT_EQ (challenge().submitState, 1);
    EXPECT_EQ (lastEvent ("challengeStart").parameters["presets"], "0");

    // The second run fails: the lesson stays finished from the first, but EXIT does not move on.
    submitEveryPatch (kNoStar);
    EXPECT_EQ (panel().starCount, 0);
    EXPECT_FALSE (panel().passed);

    shell.switches.clear();
    panel().buttonClicked (panel().exitButton.get());
    EXPECT_EQ (shell.switches, juce::Array<int> ({ homeModule }));
    EXPECT_EQ (currentLesson(), "Test Lesson");
}

} // namespace
} // namespace tonequill::test
