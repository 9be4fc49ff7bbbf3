// The hidden patches on a fixture folder of five: one that loads, one whose
// example sequence is missing, one whose root is "preset", one whose root is
// "TONEQUILL" and one that is not there. Loading in both passes and on Try
// Again, the skips, the missing sequence, and switching between the two
// patches with the covers and the example's playback.

#include <juce_analytics/juce_analytics.h>
#include "ChallengeTestSupport.h"
#include "app/settings/ProgramValues.h"
#include "challenge/screen/VoiceSilence.h"

namespace tonequill::test
{
namespace
{

// Copies each logged event into a list that belongs to the fixture, so a test can read what was
// sent. The list has to outlive the destination, because only a reference to it is kept here.
struct RecordingDestination : juce::AnalyticsDestination
{
    std::vector<AnalyticsEvent>& events;
    explicit RecordingDestination (std::vector<AnalyticsEvent>& e) : events (e) {}
    void logEvent (const AnalyticsEvent& event) override { events.push_back (event); }
};

// Play positions of the fixture's patches when played in file order.
constexpr int kValid = 0, kNoTune = 1, kWrongRoot = 2, kShouting = 3, kGone = 4;
// Also the presetIndex of the retry pass: 5 lies one past the last position, so an index into the
// play order taken from it would be out of range.
constexpr int kPatches = 5;

// Sets up five patches that differ in what is wrong with them, then lets each test put the
// progress into a chosen state and call loadPatch directly, without playing through the steps
// before it. The files carry distinct cutoffs and tempos, so the panel and the engine show which
// patch and which example were really taken.
class HiddenPatchTest : public ChallengeTest
{
public:
    std::vector<juce::AnalyticsDestination::AnalyticsEvent> events;

    void SetUp() override
    {
        ChallengeTest::SetUp();

        // Events reach a destination only once the user has agreed to statistics.
        usersMasterXml = std::make_unique<juce::XmlElement> ("users");
        usersMasterXml->setAttribute ("analyticsOK", "true");
        // Analytics takes ownership of the raw pointer and deletes it, so the fixture must not.
        juce::Analytics::getInstance()->addDestination (new RecordingDestination (events));

        // Patches and resets are paired by their place in the list: p0 of the resets goes with p0
        // of the presets. "Gone" is listed here but no file is written for it below.
        writeIndex ("<challenge sameNames=\"1\" customReset=\"1\"><locks cutoff=\"1\" res=\"1\"/>"
                    "<presets p0=\"Valid\" p1=\"NoTune\" p2=\"Wrong Root\" p3=\"Shouting\" p4=\"Gone\"/>"
                    "<resets p0=\"Reset A\" p1=\"Reset B\" p2=\"Reset C\" p3=\"Reset D\" p4=\"Reset E\"/></challenge>");

        writeHiddenPatch ("Valid", patchWithCutoff (0.25f));
        writeHiddenPatch ("NoTune", patchWithCutoff (0.5f));
        // These two are readable XML whose root element has the wrong name, which must be reported
        // as corrupt and not as missing. The root comparison is case-sensitive, as "TONEQUILL"
        // shows.
        writePatchWithRoot ("Wrong Root", "preset");
        writePatchWithRoot ("Shouting", "TONEQUILL");

        // All resets share the cutoff 0.96, far from the 0.25 and 0.5 of the hidden patches, so
        // one look at the slider tells the user's patch from the hidden one.
        for (const auto* reset : { "Reset A", "Reset B", "Reset C", "Reset D", "Reset E" })
            writeHiddenPatch (reset, patchWithCutoff (0.96f));

        // No sequence is written for "NoTune". The other tempos differ from each other, so the
        // engine's tempo identifies the file that was loaded.
        writeMidi ("Valid", 100.0);
        writeMidi ("Wrong Root", 110.0);
        writeMidi ("Shouting", 130.0);

        moduleSwitching = true;     // as while the Lesson screen is being placed
        ASSERT_TRUE (makeScreen());
        moduleSwitching = false;

        // Undoes the shuffle, which makes the position constants above valid. Boxes and events
        // left from building the screen are then dropped, so the tests count only their own.
        playInFileOrder();
        boxes.clear();
        events.clear();
    }

    void TearDown() override
    {
        // The screen's side is torn down first, while Analytics still exists. Deleting the
        // instance then destroys the recording destination while the list it refers to is still
        // alive, and leaves none behind for the next test.
        ChallengeTest::TearDown();
        juce::Analytics::deleteInstance();
    }

    static std::array<float, kNumParameters> patchWithCutoff (float cutoff)
    {
        auto patch = plainPatch();
        patch[Param::cutoff] = cutoff;
        return patch;
    }

    juce::String presetPath (const char* name) const { return folder.getChildFile ("Presets").getChildFile (name).getFullPathName(); }

    void firstPassAt (int presetIndex)
    {
        screen->progress.presetIndex = presetIndex;
        screen->progress.isRetrying = false;
        screen->progress.retries.clear();
    }

    // Here the patch comes from the first entry of retries. An entry is a play position, not a
    // patch number: it still has to go through randInts.
    void retryPassOf (juce::Array<int> retries)
    {
        screen->progress.presetIndex = kPatches;
        screen->progress.isRetrying = true;
        screen->progress.retries = retries;
    }

    float cutoffShown() { return (float) panel().getSlider (Param::cutoff)->getValue(); }
};

// The plain successful load, checked at every place it touches: the status line, the two file
// paths, the panel, the cover, the engine, the timers and the statistics event.
TEST_F (HiddenPatchTest, APatchLoadsUnderTheOpaqueCoverWithItsResetAndItsExample)
{
    firstPassAt (kValid);
    screen->loadPatch (false);

    EXPECT_TRUE (boxes.empty());
    EXPECT_EQ (shell.statusText, "PATCH 1 OF 5");
    EXPECT_EQ (screen->currentPatchFile.getFullPathName(), presetPath ("Valid"));
    EXPECT_EQ (screen->synthHost->presetLoader->resetFilePath, presetPath ("Reset A"));
    EXPECT_FLOAT_EQ (panel().targetValues[Param::cutoff], 0.25f);
    EXPECT_FLOAT_EQ (cutoffShown(), 0.25f);
    EXPECT_EQ (panel().showingTarget, 1);
    EXPECT_TRUE (screen->hiddenPatchCover->isVisible());
    EXPECT_TRUE (screen->hiddenPatchCover->fullyHiddenCover.isVisible());
    EXPECT_TRUE (engine().playbackAllowed.load());
    EXPECT_DOUBLE_EQ (engine().getPlayback().getTempo(), 100.0);
    // The two timers tell the outcomes apart: after a load the example is due to play, after a
    // skip the next step is due.
    EXPECT_TRUE (screen->isTimerRunning (ChallengeComponent::kAutoPlayTimer));
    EXPECT_FALSE (screen->isTimerRunning (ChallengeComponent::kNextTimer));

    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].name, "patchStart");
    EXPECT_EQ (events[0].parameters.getAllKeys(),
               juce::StringArray ({ "pack", "name", "section", "type", "patch", "currentPreset", "totalPresets", "retrying" }));
    // currentPreset counts from 1, so position 0 is sent as "1", and the values are sent as text.
    EXPECT_EQ (events[0].parameters.getAllValues(),
               juce::StringArray ({ "The Groundwork", "Test Lesson", "Level/Lesson/", "", "Valid", "1", "5", "false" }));
}

TEST_F (HiddenPatchTest, TheRetryPassLoadsTheRetriedPatchNotThePatchAtPresetIndex)
{
    // The first retry is position 2, and randInts[2] is 0, the number of "Valid". The status shows
    // the position counted from 1, hence 3.
    screen->randInts = { 1, 3, 0, 2, 4 };   // patch number 2 is "Valid"
    retryPassOf ({ 2, 1 });
    screen->loadPatch (false);

    EXPECT_TRUE (boxes.empty());
    EXPECT_EQ (shell.statusText, "RETRY PATCH 3");
    EXPECT_EQ (screen->currentPatchFile.getFullPathName(), presetPath ("Valid"));
    EXPECT_EQ (screen->synthHost->presetLoader->resetFilePath, presetPath ("Reset A"));
    EXPECT_DOUBLE_EQ (engine().getPlayback().getTempo(), 100.0);
}

// Passing true makes loadPatch use presetIndex even though isRetrying is already set. Position 4
// gives randInts[4] = 0, "Valid"; following the retry list would give randInts[1] = 2, "Wrong
// Root", and a box.
TEST_F (HiddenPatchTest, TryAgainOnTheLastFirstPassPatchWithRetriesPendingReloadsThatPatch)
{
    screen->randInts = { 1, 2, 3, 4, 0 };   // the last position plays "Valid"
    screen->progress.presetIndex = kPatches - 1;
    screen->progress.isRetrying = true;     // grading the last patch found retries pending
    screen->progress.retries = { 1 };
    screen->loadPatch (true);

    EXPECT_TRUE (boxes.empty());
    EXPECT_EQ (shell.statusText, "PATCH 5 OF 5");
    EXPECT_EQ (screen->currentPatchFile.getFullPathName(), presetPath ("Valid"));
    EXPECT_DOUBLE_EQ (engine().getPlayback().getTempo(), 100.0);
    // The event reports the progress flag as it stands, not the pass that the load was forced
    // into.
    EXPECT_EQ (events.back().parameters["retrying"], "true");
}

//==============================================================================
struct SkipCase
{
    const char* name;
    bool retryPass;
    int patch;                  // the skipped patch's number
    juce::Array<int> retries;   // before the skip
    const char* title;
    const char* status;
    // A skip in the retry pass takes the patch off the front of the list; a skip in the first pass
    // adds nothing to it.
    juce::Array<int> retriesAfter;
    bool retryingAfter;
};

// The status is "Finishing" only when nothing is left to play. Position 4 is the last, so skipping
// it finishes unless a retry waits. In the final row { 2, 1 } loses its head and becomes { 1 }, so
// the retry pass goes on.
const SkipCase kSkips[] {
    { "MissingInTheFirstPass", false, kGone, {}, "Uh Oh! Patch Gone is missing", "Finishing", {}, false },
    { "RootPresetInTheFirstPass", false, kWrongRoot, {}, "Uh Oh! Patch Wrong Root is corrupt", "Loading", {}, false },
    { "RootInCapitalsInTheFirstPass", false, kShouting, {}, "Uh Oh! Patch Shouting is corrupt", "Loading", {}, false },
    // The last first-pass patch skipped while an earlier one waits: the retry pass still comes.
    { "LastOfTheFirstPassWithRetriesWaiting", false, kGone, { kNoTune }, "Uh Oh! Patch Gone is missing", "Loading",
      { kNoTune }, true },
    { "MissingInTheRetryPass", true, kGone, { kGone }, "Uh Oh! Patch Gone is missing", "Finishing", {}, false },
    { "CorruptInTheRetryPassWithMoreToRetry", true, kWrongRoot, { kWrongRoot, kNoTune },
      "Uh Oh! Patch Wrong Root is corrupt", "Loading", { kNoTune }, true },
};

// The rows run on one screen, so everything a skip changes is put back before each of them.
TEST_F (HiddenPatchTest, APatchThatCannotBePlayedIsSkippedWithOneStarInEitherPass)
{
    for (const auto& row : kSkips)
    {
        SCOPED_TRACE (row.name);
        boxes.clear();
        screen->stopTimer (ChallengeComponent::kNextTimer);
        screen->stepProgress = 0.0;     // the step's animation starts again with the row
        screen->stepIncrement = 1.0;
        // From zero, a score of 1 can only come from this row's skip.
        screen->progress.scores.fill (0.0f);

        if (row.retryPass)
            retryPassOf (row.retries);
        else
        {
            // Clears the retries, so the row's own list has to be set after it.
            firstPassAt (row.patch);
            screen->progress.retries = row.retries;
        }

        // A copy, taken to prove that an unplayable patch leaves the previous target untouched.
        const auto targetBefore = panel().targetValues;
        screen->loadPatch (false);

        ASSERT_EQ (boxTitles(), juce::StringArray ({ row.title }));
        EXPECT_TRUE (boxes[0].message.startsWith ("Sorry, but we'll have to skip to the next one. Please contact "));
        EXPECT_EQ (shell.statusText, row.status);
        EXPECT_FLOAT_EQ (screen->progress.scores[row.patch], 1.0f);
        // A juce::Array grows when set past its end, so a score stored under presetIndex 5 in the
        // retry pass would show up here as a sixth entry.
        EXPECT_EQ (screen->progress.scores.size(), kPatches);
        EXPECT_EQ (screen->progress.retries, row.retriesAfter);
        EXPECT_EQ (screen->progress.isRetrying, row.retryingAfter);
        EXPECT_TRUE (panel().targetValues == targetBefore);
        EXPECT_TRUE (screen->isTimerRunning (ChallengeComponent::kNextTimer));
        EXPECT_FALSE (screen->isTimerRunning (ChallengeComponent::kAutoPlayTimer));

        // Nothing comes back to the same patch by itself.
        pump (300);
        EXPECT_EQ (boxes.size(), 1u);
    }
}

// The star for a skip is a minimum, not a replacement: 3 earned earlier stays 3.
TEST_F (HiddenPatchTest, ASkippedPatchKeepsBetterStarsItEarnedBefore)
{
    firstPassAt (kGone);
    screen->progress.scores.set (kGone, 3.0f);
    screen->loadPatch (true);
    EXPECT_FLOAT_EQ (screen->progress.scores[kGone], 3.0f);
}

//==============================================================================
TEST_F (HiddenPatchTest, AMissingExampleIsToldAndCannotBePlayedButThePatchLoads)
{
    firstPassAt (kNoTune);
    screen->loadPatch (false);

    ASSERT_EQ (boxTitles(), juce::StringArray ({ "Uh Oh! The MIDI for patch NoTune is missing" }));
    EXPECT_TRUE (boxes[0].message.startsWith ("Playback will be disabled for this Patch. Please contact "));
    EXPECT_FALSE (engine().playbackAllowed.load());
    EXPECT_FLOAT_EQ (panel().targetValues[Param::cutoff], 0.5f);

    // The request to play is refused by the engine itself, not just by a disabled button.
    engine().togglePlayback (true, true);
    EXPECT_FALSE (engine().playing.load());

    // The block lasts only as long as the patch: the next load with a good example lifts it.
    firstPassAt (kValid);
    screen->loadPatch (false);
    EXPECT_TRUE (engine().playbackAllowed.load());
}

TEST_F (HiddenPatchTest, DuringAScreenSwitchAMissingExampleIsNotToldButStillCannotBePlayed)
{
    moduleSwitching = true;
    firstPassAt (kNoTune);
    screen->loadPatch (false);

    EXPECT_TRUE (boxes.empty());
    EXPECT_FALSE (engine().playbackAllowed.load());
}

TEST_F (HiddenPatchTest, ADamagedExampleIsToldAndCannotBePlayed)
{
    // Begins with the marker of a MIDI file but holds no valid header, so the file exists and
    // still cannot be parsed. That is told as damaged, not as missing.
    ASSERT_TRUE (folder.getChildFile ("Midi/Valid.mid").replaceWithText ("MThd, but then nothing"));
    firstPassAt (kValid);
    screen->loadPatch (false);

    EXPECT_EQ (boxTitles(), juce::StringArray ({ "Uh Oh! The MIDI for patch Valid is damaged" }));
    EXPECT_FALSE (engine().playbackAllowed.load());
}

//==============================================================================
TEST_F (HiddenPatchTest, ShowingTheHiddenPatchAgainChangesNothingNotEvenThePlayback)
{
    firstPassAt (kValid);
    screen->loadPatch (false);
    engine().togglePlayback (true, true);
    ASSERT_TRUE (engine().playing.load());
    ASSERT_TRUE (screen->playButton->playButtonFlag);
    // Starting the example raises this request, so clearing it first turns it into a probe for a
    // restart.
    engine().allNotesOffRequest = false;

    screen->showPatch (1, true);

    EXPECT_TRUE (engine().playing.load());
    EXPECT_FALSE (engine().allNotesOffRequest.load());   // the example was not restarted
    EXPECT_FLOAT_EQ (cutoffShown(), 0.25f);
    EXPECT_TRUE (screen->hiddenPatchCover->fullyHiddenCover.isVisible());

    // The user's patch: the example starts again from its beginning with it.
    screen->showPatch (0, true);

    EXPECT_EQ (panel().showingTarget, 0);
    EXPECT_TRUE (engine().playing.load());
    EXPECT_TRUE (engine().allNotesOffRequest.load());
    EXPECT_FLOAT_EQ (cutoffShown(), 0.96f);
    EXPECT_FALSE (screen->hiddenPatchCover->isVisible());
}

TEST_F (HiddenPatchTest, TheCoverHidesTheHiddenPatchUntilItIsGradedThenOnlyVeilsIt)
{
    firstPassAt (kValid);
    screen->loadPatch (false);

    // In state 1 the patch is not graded yet and the cover is opaque. In state 2 it has been
    // graded: the cover stays but lets the patch be seen, and the hint is no longer offered on
    // either patch.
    for (const auto submitState : { 1, 2 })
    {
        SCOPED_TRACE (submitState);
        screen->submitState = submitState;

        screen->showPatch (0, true);
        EXPECT_FALSE (screen->hiddenPatchCover->isVisible());
        EXPECT_TRUE (screen->resetButton->isEnabled());
        EXPECT_EQ (screen->hintButton->isEnabled(), submitState == 1);

        auto& cutoff = *panel().getSlider (Param::cutoff);
        EXPECT_TRUE (cutoff.editable);
        EXPECT_TRUE (cutoff.showsValueBubble);
        // The value a control returns to follows the patch on show: 0.96 from the reset for the
        // user's patch, 0.25 for the hidden one.
        EXPECT_FLOAT_EQ (cutoff.restoreValue, 0.96f);

        screen->showPatch (1, true);
        EXPECT_TRUE (screen->hiddenPatchCover->isVisible());
        EXPECT_EQ (screen->hiddenPatchCover->fullyHiddenCover.isVisible(), submitState != 2);
        EXPECT_FALSE (screen->resetButton->isEnabled());
        EXPECT_FALSE (screen->hintButton->isEnabled());
        EXPECT_FALSE (cutoff.editable);
        EXPECT_FALSE (cutoff.showsValueBubble);
        EXPECT_FLOAT_EQ (cutoff.restoreValue, 0.25f);
    }
}

TEST_F (HiddenPatchTest, WithoutARunningDeviceNothingWaitsForTheVoices)
{
    // A note sounding in the engine, rendered by hand: no audio thread will
    // ever release it.
    firstPassAt (kValid);
    screen->loadPatch (false);
    // The key press only reaches the synth when a block is rendered, so one block is pulled by
    // hand to get a voice sounding.
    engine().prepareToPlay (512, 44100.0);
    screen->synthHost->keyboardState.noteOn (1, 60, 1.0f);
    juce::AudioBuffer<float> block (2, 512);
    engine().getNextAudioBlock (juce::AudioSourceChannelInfo (block));
    ASSERT_TRUE (engine().getSynth()->isAnyVoiceSounding());
    ASSERT_EQ (shell.deviceManager.getCurrentAudioDevice(), nullptr);

    // The wait must give its own answer for this case instead of running until a timeout, and
    // showPatch below must still complete the switch.
    EXPECT_EQ (waitForSilentVoices (*engine().getSynth(), shell.deviceManager), SilenceWait::noDevice);

    screen->showPatch (0, true);
    EXPECT_EQ (panel().showingTarget, 0);
}

} // namespace
} // namespace tonequill::test
