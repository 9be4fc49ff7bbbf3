// The flow of a challenge, headless: a three-patch challenge played from
// START to FINISH as one table of steps, the step's animation and the input
// refused meanwhile, which buttons show when, the controls the "disable"
// rule locks, the help-video pauses, the screen destroyed in the middle of a
// step, and the final stars.

#include "ChallengeFlowSupport.h"

namespace tonequill::test
{
namespace
{

// Plays challenges from START to FINISH by calling the screen's button handler and ticking its
// step timers by hand, then compares status, guides, buttons, the saved element on disk and the
// recorded events. The fixture's makeFlowScreen writes the challenge and builds the screen, next
// runs a START or NEXT step, and submit programs the panel and grades it. A step has to reach its
// ninth tick before the following click, because clicks are refused while one runs. Loops that
// build a screen per row take it out of the recording Lesson screen and destroy it before the next
// row.
enum class Action { start, next, finish };

// One round of play: the step that loads a patch, what is submitted, and what is expected after
// each half. The rows are played on one screen, so each one starts from the scores and retries the
// row before it left; reordering or removing a row changes what the later ones must expect.
struct FlowRow
{
    const char* name;
    // Start selects the START timer and other values the NEXT timer. Both steps click the same
    // button.
    Action action;
    const char* statusAfterLoad;    // "" for the end
    const char* guideAfterLoad;
    Submission submitted;
    const char* verdict;
    const char* guideAfterGrade;
    bool finishPictures;            // after grading: FINISH rather than NEXT
    // False in the retry round even with the switch on, because Try Again belongs to the first
    // pass.
    bool tryAgainShown;
    // Counts graded rounds, not patches, so a three-patch challenge with one retry ends at "4".
    const char* savedCount;         // the saved element after grading
    // Already "1" after the third grading, before the retry patch is loaded: the saved element
    // describes the round that comes next, so a visit left at that point can go on from it.
    const char* savedRetrying;
    // Zero-based patches still owed a second chance. Patch 2 earns no star and is listed as 1,
    // then leaves the list once its retry is graded.
    juce::Array<int> savedRetries;
    // The best stars so far, one entry per patch in a list of fixed length. A zero is either a
    // patch not graded yet or one that earned nothing; the retries list tells them apart.
    juce::Array<float> savedScores;
};

constexpr const char* kSubmitGuide = "Program your patch to match the hidden patch, and click \"Submit\".";
constexpr const char* kRetryGuide = "One more chance. Program your patch to match the hidden patch, and click \"Submit\".";
constexpr const char* kNextGuide = "Check your results, and when ready, click \"Next\".";
constexpr const char* kFinishGuide = "Check your results, and when ready, click \"Finish\".";

// Three stars, none and two in the first pass leave patch 2 to be retried, and its retry earns
// one. The scores go from 3, 0, 0 to 3, 0, 2 and end as 3, 1, 2, which is the sum of 6 averaged
// after the loop.
const FlowRow kThreePatches[] {
    { "StartAndThreeStars", Action::start, "PATCH 1 OF 3", kSubmitGuide, kThreeStars, "Perfect!", kNextGuide,
      false, true, "1", "0", {}, { 3.0f, 0.0f, 0.0f } },
    { "NextAndNoStar", Action::next, "PATCH 2 OF 3", kSubmitGuide, kNoStar, "You can do better", kNextGuide,
      false, true, "2", "0", { 1 }, { 3.0f, 0.0f, 0.0f } },
    { "NextAndTwoStars", Action::next, "PATCH 3 OF 3", kSubmitGuide, kTwoStars, "Good Job!", kNextGuide,
      false, true, "3", "1", { 1 }, { 3.0f, 0.0f, 2.0f } },
    { "OneMoreChanceForOneStar", Action::next, "RETRY PATCH 2", kRetryGuide, kOneStar, "Not Bad", kFinishGuide,
      true, false, "4", "0", {}, { 3.0f, 1.0f, 2.0f } },
};

// Reads the attribute values by position and ignores their names. A missing child gives an empty
// array just as a child without attributes does, so an empty retries list matches whether or not
// its element was written.
juce::Array<float> listOf (const juce::XmlElement& progress, const char* tag)
{
    juce::Array<float> values;

    if (const auto* list = progress.getChildByName (tag))
        for (int i = 0; i < list->getNumAttributes(); ++i)
            values.add (list->getAttributeValue (i).getFloatValue());

    return values;
}

class ChallengeFlowTest : public FlowTest
{
public:
    void SetUp() override
    {
        FlowTest::SetUp();
        // Has to follow FlowTest::SetUp, which replaces the user's props, and is set before the
        // screen exists so that the switch is in place whenever the screen reads it.
        shell.profile.props->setAttribute ("tryAgainEnabled", "true");
        // No shuffle seed is passed, so P1, P2 and P3 are played in that order. The "RETRY PATCH
        // 2" row and the saved order 0, 1, 2 depend on it.
        makeFlowScreen (3);
    }
};

TEST_F (ChallengeFlowTest, AChallengeOfThreePatchesFromStartToFinish)
{
    // A reference into the screen, valid here because this test keeps the same screen to the end.
    auto& pictures = screen->pictures;

    for (const auto& row : kThreePatches)
    {
        SCOPED_TRACE (row.name);

        next (row.action == Action::start ? ChallengeComponent::kStartTimer : ChallengeComponent::kNextTimer);
        EXPECT_EQ (shell.statusText, row.statusAfterLoad);
        EXPECT_EQ (lesson.challengeGuides.strings.getLast(), row.guideAfterLoad);
        EXPECT_TRUE (showsNextPictures (pictures.submit));
        // The cleared header is -1 because 0 is a real grade, the one the second row earns.
        EXPECT_EQ (shell.headerStars, -1);
        EXPECT_FALSE (shell.sendScoreEnabled);
        EXPECT_FALSE (screen->tryAgainButton->isVisible());
        EXPECT_FALSE (screen->hintButton->isVisible());
        EXPECT_TRUE (screen->acceptsInput);
        EXPECT_FALSE (screen->busyOverlay->isVisible());

        // Clicks the same button that loaded the patch; after a load it means SUBMIT, and after a
        // grading NEXT or FINISH.
        submit (row.submitted);
        EXPECT_EQ (shell.statusText, row.verdict);
        EXPECT_EQ (lesson.challengeGuides.strings.getLast(), row.guideAfterGrade);
        EXPECT_TRUE (showsNextPictures (row.finishPictures ? pictures.finish : pictures.next));
        EXPECT_EQ (shell.headerStars, row.submitted.stars);
        EXPECT_TRUE (shell.sendScoreEnabled);
        EXPECT_EQ (screen->tryAgainButton->isVisible(), row.tryAgainShown);
        EXPECT_FALSE (screen->hintButton->isVisible());
        // The Lesson screen gets no result for a single patch, only one for the whole challenge at
        // the end.
        EXPECT_TRUE (lesson.results.isEmpty());

        // Parsed again from the file on disk, so the row proves that the grading saved the
        // progress and did not just change it in memory.
        const auto saved = savedProgress();
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getStringAttribute ("presetCount"), row.savedCount);
        EXPECT_EQ (saved->getStringAttribute ("isRetrying"), row.savedRetrying);
        EXPECT_EQ (listOf (*saved, "randInts"), juce::Array<float> ({ 0.0f, 1.0f, 2.0f }));
        juce::Array<float> retries;
        // The row holds whole numbers while listOf returns floats, and the two arrays can be
        // compared only when their element types agree.
        for (const auto patch : row.savedRetries)
            retries.add ((float) patch);
        EXPECT_EQ (listOf (*saved, "retries"), retries);
        EXPECT_EQ (listOf (*saved, "scores"), row.savedScores);
    }

    // FINISH: the average of the best stars, 6 / 3.
    next (ChallengeComponent::kNextTimer);
    EXPECT_EQ (shell.statusText, "Challenge Finished");
    EXPECT_EQ (lesson.results, juce::Array<int> ({ 2 }));
    EXPECT_EQ (lesson.challengeGuides.strings.getLast(), "");
    // An array built from "" holds one empty string. The shell's own guide text was therefore set
    // exactly once in the run, to clear it; the guides of the steps went to the Lesson screen.
    EXPECT_EQ (shell.guideTexts, juce::StringArray (""));
    EXPECT_EQ (shell.headerStars, -1);
    // A finished challenge leaves no progress element behind, so the next visit has nothing to
    // resume.
    EXPECT_EQ (savedProgress(), nullptr);
    // FINISH clears this shared flag, so a test that plays several challenges to the end sets it
    // again before each.
    EXPECT_FALSE (lessonInProgress);

    for (auto* button : std::initializer_list<juce::Button*> { screen->nextButton.get(), screen->myPatchButton.get(),
                                                               screen->hiddenPatchButton.get(), screen->playButton.get(),
                                                               screen->LoopButton.get(), screen->resetButton.get() })
        EXPECT_FALSE (button->isEnabled()) << button->getName();

    // The retry round reports its own patchStart and patchScore, which makes four pairs for three
    // patches. FINISH adds challengeFinish without another patchStart.
    EXPECT_EQ (eventNames(), juce::StringArray ({ "challengeStart", "patchStart", "patchScore", "patchStart",
                                                  "patchScore", "patchStart", "patchScore", "patchStart",
                                                  "patchScore", "challengeFinish" }));
}

TEST_F (ChallengeFlowTest, TheEventsCarryTheirParametersInOrder)
{
    next (ChallengeComponent::kStartTimer);
    submit (kTwoStars);
    next (ChallengeComponent::kNextTimer);
    click (*screen->myPatchButton);
    // The handler is called directly, so the hint event can be recorded although a challenge that
    // is not a group keeps this button hidden.
    click (*screen->hintButton);

    const auto lessonKeys = juce::StringArray ({ "pack", "name", "section", "type" });
    // Works on a copy of the common keys and appends the event's own. The arrays are compared in
    // order, so a parameter that moved fails the test as a missing one would.
    const auto withKeys = [&lessonKeys] (juce::StringArray more) {
        auto keys = lessonKeys;
        keys.addArray (more);
        return keys;
    };

    const auto start = lastEvent ("challengeStart").parameters;
    EXPECT_EQ (start.getAllKeys(), withKeys ({ "presets" }));
    // The values come from the elements giveUser wrote: the pack is the section's name, and the
    // section is the level's and the lesson's paths joined, each with a slash after it.
    EXPECT_EQ (start.getAllValues(),
               juce::StringArray ({ "The Groundwork", "Test Lesson", "Level/Lesson/", "challenge", "0" }));

    const auto score = lastEvent ("patchScore").parameters;
    EXPECT_EQ (score.getAllKeys(), withKeys ({ "patch", "currentPreset", "totalPresets", "patchNumber", "score" }));
    EXPECT_EQ (score["patch"], "P1");
    // currentPreset counts from one and patchNumber from zero, so the first patch is "1" in one
    // and "0" in the other.
    EXPECT_EQ (score["currentPreset"], "1");
    EXPECT_EQ (score["totalPresets"], "3");
    EXPECT_EQ (score["patchNumber"], "0");
    EXPECT_EQ (score["score"], "2");

    const auto hint = lastEvent ("hint").parameters;
    EXPECT_EQ (hint.getAllKeys(), withKeys ({ "patchNumber" }));
    EXPECT_EQ (hint["patchNumber"], "1");
}

//==============================================================================
struct StepTimerRow
{
    const char* name;
    int timerID;
    const char* status;
};

// Ticks the START timer by hand instead of using runStep, to look at the screen between the eighth
// tick and the ninth.
TEST_F (ChallengeFlowTest, EachStepActsOnItsNinthTickAndRefusesInputUntilThen)
{
    // START: "Loading" and timer 2 at 100 ms.
    click (*screen->nextButton);
    EXPECT_EQ (screen->getTimerInterval (ChallengeComponent::kStartTimer), 100);
    EXPECT_FALSE (screen->acceptsInput);
    EXPECT_TRUE (screen->busyOverlay->isVisible());

    // One tick short of acting. Each tick adds one mark to the text, so eight ticks leave eight
    // marks after "Loading".
    for (int tick = 1; tick <= 8; ++tick)
        screen->timerCallback (ChallengeComponent::kStartTimer);

    EXPECT_EQ (shell.statusText, "Loading>>>>>>>>");
    // Still 0, the state before START. It becomes 1 while a patch is being programmed and 2 once
    // it is graded.
    EXPECT_EQ (screen->submitState, 0);

    // Next, Try Again and Play during the animation do nothing.
    screen->tryAgainButton->setVisible (true);
    // These calls go straight to the handler and bypass the overlay, so what is tested is that the
    // handler itself refuses input during a step.
    click (*screen->nextButton);
    click (*screen->tryAgainButton);
    click (*screen->playButton);
    EXPECT_FALSE (screen->isTimerRunning (ChallengeComponent::kCheckTimer));
    EXPECT_FALSE (screen->isTimerRunning (ChallengeComponent::kTryAgainTimer));
    EXPECT_FALSE (engine().playing.load());
    EXPECT_EQ (shell.statusText, "Loading>>>>>>>>");
    // Undoes the visibility forced for the refused click, so the rest of the test sees the state
    // the screen set up itself.
    screen->tryAgainButton->setVisible (false);

    screen->timerCallback (ChallengeComponent::kStartTimer);
    EXPECT_FALSE (screen->isTimerRunning (ChallengeComponent::kStartTimer));
    EXPECT_EQ (screen->submitState, 1);
    EXPECT_EQ (shell.statusText, "PATCH 1 OF 3");
    EXPECT_TRUE (screen->acceptsInput);
    EXPECT_FALSE (screen->busyOverlay->isVisible());
    // Back at rest, so the next step again needs its full nine ticks.
    EXPECT_EQ (screen->stepProgress, 0.0);
    EXPECT_EQ (screen->stepIncrement, 1.0);

    // The other steps start their own timers, with their own words.
    const StepTimerRow kSteps[] {
        { "Submit", ChallengeComponent::kCheckTimer, "Checking" },
        { "TryAgain", ChallengeComponent::kTryAgainTimer, "Loading" },
        { "SubmitAgain", ChallengeComponent::kCheckTimer, "Checking" },
        { "Next", ChallengeComponent::kNextTimer, "Loading" },
    };

    // The rows form one sequence on the same patch: it is graded, loaded again, graded again and
    // left. Each click is valid only in the state the previous row's step ended in.
    for (const auto& step : kSteps)
    {
        SCOPED_TRACE (step.name);
        // Wrapped in a String because comparing two char pointers would compare addresses instead
        // of text.
        click (juce::String (step.name) == "TryAgain" ? *screen->tryAgainButton : *screen->nextButton);
        // Read before the first tick, so no marks follow the word yet.
        EXPECT_EQ (shell.statusText, step.status);
        EXPECT_EQ (screen->getTimerInterval (step.timerID), 100);
        runStep (step.timerID);
    }

    EXPECT_EQ (shell.statusText, "PATCH 2 OF 3");
}

TEST_F (ChallengeFlowTest, TryAgainReplaysTheSamePatchUnderTheOpaqueCover)
{
    next (ChallengeComponent::kStartTimer);
    submit (kOneStar);
    ASSERT_TRUE (screen->tryAgainButton->isVisible());
    EXPECT_FALSE (screen->hiddenPatchCover->fullyHiddenCover.isVisible());

    click (*screen->tryAgainButton);
    // The header is cleared by the click itself, before the step has ticked.
    EXPECT_EQ (shell.headerStars, -1);
    runStep (ChallengeComponent::kTryAgainTimer);

    // Try Again loads the patch without moving on, so the count stays at 1 of 3.
    EXPECT_EQ (shell.statusText, "PATCH 1 OF 3");
    EXPECT_TRUE (screen->hiddenPatchCover->fullyHiddenCover.isVisible());
    EXPECT_FALSE (screen->tryAgainButton->isVisible());
    EXPECT_FALSE (shell.sendScoreEnabled);
    EXPECT_EQ (screen->submitState, 1);
    EXPECT_EQ (lastEvent ("patchStart").parameters["retrying"], "true");

    // The better grade is kept.
    submit (kThreeStars);
    click (*screen->tryAgainButton);
    runStep (ChallengeComponent::kTryAgainTimer);
    submit (kOneStar);
    // Patch 1 was graded 1, then 3, then 1 star. The score keeps the 3, so trying again cannot
    // cost the user stars.
    EXPECT_FLOAT_EQ (screen->progress.scores[0], 3.0f);
}

//==============================================================================
struct VisibilityRow
{
    const char* name;
    bool isGroup;
    // A null pointer removes the attribute, which is a different case from an attribute with
    // another value.
    const char* tryAgainEnabled;
    bool hintWhileWaiting;
    bool tryAgainAfterFirstPass;
};

// A group challenge offers Try Again by itself. Otherwise the switch must be exactly "true":
// "True" with a capital leaves the button hidden.
const VisibilityRow kVisibility[] {
    { "Plain", false, nullptr, false, false },
    { "TryAgainSwitchedOn", false, "true", false, true },
    { "TryAgainNotExactlyTrue", false, "True", false, false },
    { "Group", true, nullptr, true, true },
    { "GroupAndSwitch", true, "true", true, true },
};

class ButtonVisibilityTest : public FlowTest
{
};

TEST_F (ButtonVisibilityTest, HintAndTryAgainByGroupSwitchAndPass)
{
    for (const auto& row : kVisibility)
    {
        SCOPED_TRACE (row.name);

        // The profile outlives the row, so the attribute is removed when a row has none; otherwise
        // the value of an earlier row would still count.
        if (row.tryAgainEnabled != nullptr)
            shell.profile.props->setAttribute ("tryAgainEnabled", row.tryAgainEnabled);
        else
            shell.profile.props->removeAttribute ("tryAgainEnabled");

        lessonInProgress = true;
        makeFlowScreen (1, row.isGroup ? "isGroup=\"1\"" : "");
        EXPECT_EQ (screen->hintButton->isVisible(), row.isGroup);

        next (ChallengeComponent::kStartTimer);
        EXPECT_EQ (screen->hintButton->isVisible(), row.isGroup);
        click (*screen->myPatchButton);
        // Enabled in each row, hidden or not: the group setting decides visibility alone.
        EXPECT_EQ (screen->hintButton->isEnabled(), true);

        // The one patch earns nothing: graded once in the first pass, then once more.
        submit (kNoStar);
        EXPECT_EQ (screen->tryAgainButton->isVisible(), row.tryAgainAfterFirstPass);
        EXPECT_FALSE (screen->hintButton->isVisible());

        // The patch earned nothing, so NEXT brings it back although it is the only one in the
        // challenge.
        next (ChallengeComponent::kNextTimer);
        EXPECT_EQ (shell.statusText, "RETRY PATCH 1");
        EXPECT_EQ (screen->hintButton->isVisible(), row.isGroup);
        EXPECT_FALSE (screen->tryAgainButton->isVisible());

        submit (kNoStar);
        EXPECT_FALSE (screen->tryAgainButton->isVisible()) << "never in the retry pass";
        // A second grade of no stars does not queue the patch again. One retry is the limit, and
        // the flow goes on to FINISH.
        EXPECT_TRUE (showsNextPictures (screen->pictures.finish));

        // Leaves the recording Lesson screen without a child before the next row adds a new screen
        // to it.
        lesson.removeChildComponent (screen.get());
        screen.reset();
    }
}

// A lock value of 2 means visible but locked when the challenge has the "disable" attribute, and
// free when it has not. One control of each kind is checked after START, both ways, along with the
// caption of the box.
TEST_F (FlowTest, TheDisableRuleLocksTheControlsMarkedTwoAtStart)
{
    for (const auto disable : { true, false })
    {
        SCOPED_TRACE (disable ? "disable" : "no disable");
        makeFlowScreen (1, disable ? "disable=\"1\"" : "", "osc1Wave=\"2\" osc1Label=\"1\" mainVol=\"2\" unisonOn=\"2\"");
        next (ChallengeComponent::kStartTimer);

        auto* slider = panel().getSlider (Param::mainVol);
        auto* box = panel().getComboBox (Param::osc1Wave);
        auto* toggle = panel().getToggle (Param::unisonOn);

        EXPECT_TRUE (slider->isVisible());
        EXPECT_EQ (slider->lockState.load(), disable ? 2 : 0);
        EXPECT_EQ (slider->imageAlpha < 0.5f, disable);
        EXPECT_EQ (box->lockState.load(), disable ? 2 : 0);
        EXPECT_EQ (box->isEnabled(), ! disable);
        EXPECT_EQ (box->imageAlpha, disable ? 0.2f : 1.0f);
        EXPECT_EQ (toggle->lockState.load(), disable ? 2 : 0);
        EXPECT_EQ (toggle->isEnabled(), ! disable);
        // The caption has its own lock value of 1, yet it is greyed together with its box.
        EXPECT_EQ (box->caption->isEnabled(), ! disable);

        // The free controls stay free.
        EXPECT_EQ (panel().getSlider (Param::cutoff)->lockState.load(), 0);

        lesson.removeChildComponent (screen.get());
        screen.reset();
    }
}

//==============================================================================
TEST_F (FlowTest, TheHelpVideosPauseTheFirstGradingAndTheEndOnce)
{
    // A new user's flags.
    shell.profile.autoLaunchHelpVids = true;
    shell.profile.props->setAttribute ("chal2VidWatched", "false");
    shell.profile.props->setAttribute ("finishVidWatched", "false");
    makeFlowScreen (2);
    next (ChallengeComponent::kStartTimer);

    // SUBMIT waits for the "Chal2" video, input refused meanwhile.
    program (kThreeStars);
    // Clicked directly because submit would go on to runStep, which demands a running timer, and
    // the video keeps the timer from starting.
    click (*screen->nextButton);
    EXPECT_FALSE (screen->isTimerRunning (ChallengeComponent::kCheckTimer));
    // The request for the video arrives through the message loop and not during the click, so it
    // has to be pumped before the list is read.
    pump();
    ASSERT_EQ (shell.helpVideos.size(), 1u);
    EXPECT_EQ (shell.helpVideos[0].key, "Chal2");
    EXPECT_EQ (shell.helpVideos[0].watchedFlag, "chal2VidWatched");
    // Tells the Lesson screen which step to resume when the video closes: this flag for the
    // grading, finishChallenge for the end.
    EXPECT_TRUE (shell.helpVideos[0].submitPatch);
    EXPECT_FALSE (shell.helpVideos[0].finishChallenge || shell.helpVideos[0].startChallenge);
    // The video counts as watched as soon as it is asked for, which is why the second patch below
    // is graded without a pause.
    EXPECT_TRUE (shell.profile.hasWatchedVideo ("chal2VidWatched"));
    EXPECT_FALSE (screen->acceptsInput);
    EXPECT_TRUE (screen->busyOverlay->isVisible());
    EXPECT_FALSE (screen->isTimerRunning (ChallengeComponent::kCheckTimer));

    // The video closes: the Lesson screen's submitPatch goes on with the grading.
    screen->startChecking();
    EXPECT_EQ (shell.statusText, "Checking");
    runStep (ChallengeComponent::kCheckTimer);
    EXPECT_EQ (screen->submitState, 2);
    EXPECT_TRUE (screen->acceptsInput);

    // The second patch is graded at once, and the end waits for "Finish".
    next (ChallengeComponent::kNextTimer);
    // Also proves there was no pause, since runStep inside submit fails unless the timer is
    // running right after the click.
    submit (kThreeStars);
    EXPECT_EQ (shell.helpVideos.size(), 1u);

    click (*screen->nextButton);
    pump();
    ASSERT_EQ (shell.helpVideos.size(), 2u);
    EXPECT_EQ (shell.helpVideos[1].key, "Finish");
    EXPECT_EQ (shell.helpVideos[1].watchedFlag, "finishVidWatched");
    EXPECT_TRUE (shell.helpVideos[1].finishChallenge);
    EXPECT_TRUE (lesson.results.isEmpty());

    screen->startFinishing();
    EXPECT_EQ (shell.statusText, "Finishing");
    // FINISH runs on the same timer as NEXT; just the text differs.
    runStep (ChallengeComponent::kNextTimer);
    EXPECT_EQ (lesson.results.size(), 1);

    // Another visit of the same user is not paused again.
    makeFlowScreen (1);
    next (ChallengeComponent::kStartTimer);
    submit (kThreeStars);
    click (*screen->nextButton);
    EXPECT_TRUE (screen->isTimerRunning (ChallengeComponent::kNextTimer));
    // Gives a wrongly requested video the chance to arrive before the count is compared.
    pump();
    EXPECT_EQ (shell.helpVideos.size(), 2u);
}

TEST_F (FlowTest, DestroyingTheScreenInTheMiddleOfAStepDoesNothingMore)
{
    shell.profile.autoLaunchHelpVids = true;

    // A step's timer running.
    makeFlowScreen (2);
    click (*screen->nextButton);
    // Real time this time: about two ticks of 100 ms, so the screen is destroyed well before the
    // ninth.
    pump (250);
    lesson.removeChildComponent (screen.get());
    screen.reset();
    // Longer than the 900 ms a whole step takes. A timer that survived its screen would have acted
    // by now and recorded challengeStart.
    pump (1200);
    EXPECT_FALSE (eventNames().contains ("challengeStart"));

    // A help-video pause asked for.
    makeFlowScreen (2);
    next (ChallengeComponent::kStartTimer);
    click (*screen->nextButton);
    lesson.removeChildComponent (screen.get());
    screen.reset();
    // A request posted by the click would be delivered here, after its screen is gone, and must
    // find nothing to do.
    pump (100);
    EXPECT_TRUE (shell.helpVideos.empty());
}

//==============================================================================
struct CompletionRow
{
    const char* name;
    juce::Array<float> bestStars;
    int finalStars;
    const char* totalScore;
};

juce::Array<float> twentyPatchesAddingUpTo53()
{
    juce::Array<float> stars;
    // Thirteen threes and seven twos make twenty patches. The index of -1 in the next call
    // appends, so the twos follow the threes.
    stars.insertMultiple (0, 3.0f, 13);     // 39
    stars.insertMultiple (-1, 2.0f, 7);     // + 14 = 53: an average of 2.65 in single precision
    return stars;
}

const CompletionRow kCompletion[] {
    { "ThreeThreeTwo", { 3.0f, 3.0f, 2.0f }, 3, "8" },
    { "ThreeThreeTwoTwoThree", { 3.0f, 3.0f, 2.0f, 2.0f, 3.0f }, 2, "13" },
    { "TwentyAddingUpTo53", twentyPatchesAddingUpTo53(), 3, "53" },
    { "OneOneNought", { 1.0f, 1.0f, 0.0f }, 0, "2" },
};

TEST_F (FlowTest, TheFinalStarsAreTheAverageOfTheBestStars)
{
    for (const auto& row : kCompletion)
    {
        SCOPED_TRACE (row.name);
        // The FINISH of the previous row cleared this flag, and its result is still in the list
        // cleared on the next line.
        lessonInProgress = true;
        lesson.results.clear();
        makeFlowScreen (3);
        // One real grading brings the screen to the state in which the button means NEXT; the
        // progress is replaced after that.
        next (ChallengeComponent::kStartTimer);
        submit (kThreeStars);

        // As a challenge of that many patches leaves it after its last grading.
        auto& progress = screen->progress;
        progress.presetCount = row.bestStars.size();
        // The last patch, 19 of 0 to 19 for the row of twenty, so that the next step finds no
        // further patch to load.
        progress.presetIndex = progress.presetCount - 1;
        progress.scores = row.bestStars;
        // With nothing left to retry the step has to finish, even in the row where one patch has
        // no star.
        progress.retries.clear();
        progress.isRetrying = false;

        next (ChallengeComponent::kNextTimer);
        EXPECT_EQ (lesson.results, juce::Array<int> ({ row.finalStars }));

        const auto finish = lastEvent ("challengeFinish").parameters;
        EXPECT_EQ (finish.getAllKeys(), juce::StringArray ({ "pack", "name", "section", "type", "totalScore", "averageScore" }));
        EXPECT_EQ (finish["totalScore"], row.totalScore);
        // The average is reported as the final stars: "2" for 13 / 5, not "2.6". The total beside
        // it stays the plain sum.
        EXPECT_EQ (finish["averageScore"], juce::String (row.finalStars));

        lesson.removeChildComponent (screen.get());
        screen.reset();
    }
}

} // namespace
} // namespace tonequill::test
