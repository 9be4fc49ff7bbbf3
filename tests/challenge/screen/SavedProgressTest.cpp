// Saved progress and resume: the progress element as the user file keeps it,
// a challenge left half-way resumed where it stopped (in the first pass, in
// the retry pass, at the end) or restarted, lists read by position, saved
// progress that does not fit the challenge refused, and the user's patch
// "userPre.xml".

#include "ChallengeFlowSupport.h"

namespace tonequill::test
{
namespace
{

constexpr const char* kResumeTitle = "This challenge was previously ended mid-progress";

// Plays separate visits to one challenge: leave destroys the screen while the lesson's XML stays,
// and a new screen followed by enter has to pick the progress up from there. Tests can also write
// that XML themselves before entering.
class SavedProgressTest : public FlowTest
{
public:
    /** The Lesson screen enters the challenge; the question is answered yes (resume) or no (restart). */
    void enter (bool resume = true)
    {
        responder.reset();     // the one it replaces goes first, so it cannot put the real box back
        // Records each box before answering it, so tests can check both the wording and how often
        // the question came.
        responder = std::make_unique<ScopedAlertResponder> ([this, resume] (const MyAlertWindow::Request& request) {
            boxes.push_back (request);
            return resume ? MyAlertWindow::Answer::yes : MyAlertWindow::Answer::no;
        });

        screen->offerResume();
        pump();     // the click on START that resuming makes
    }

    void leave()
    {
        // Has to come before the reset, after which screen.get() would be null and no longer name
        // the component to remove.
        lesson.removeChildComponent (screen.get());
        screen.reset();
    }
};

// Holds the format exactly: CR LF line ends, attribute order, the wrapped scores line and floats
// with 20 decimals. A harmless-looking change to the writer would alter every user's file and
// fails here.
TEST_F (SavedProgressTest, TheElementAfterTheSecondOfFourPatchesByteForByte)
{
    makeFlowScreen (4);
    screen->randInts = { 3, 0, 2, 1 };
    // The index counts from 0, the saved presetCount is the number of patches already done: index
    // 1 is written as "2", which is also the index to resume at.
    screen->progress.presetIndex = 1;
    screen->progress.scores = { 3.0f, 0.0f, 0.0f, 0.0f };
    screen->progress.retries = { 1 };
    screen->saveProgress();

    EXPECT_EQ (userFile.loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<props currentLesson=\"Test Lesson\">\r\n"
               "  <master>\r\n"
               "    <section name=\"The Groundwork\">\r\n"
               "      <level name=\"Level\" path=\"Level\">\r\n"
               "        <lesson name=\"Test Lesson\" path=\"Lesson\" type=\"challenge\">\r\n"
               "          <progress presetCount=\"2\" isRetrying=\"0\">\r\n"
               "            <randInts p0=\"3\" p1=\"0\" p2=\"2\" p3=\"1\"/>\r\n"
               "            <retries p0=\"1\"/>\r\n"
               "            <scores p0=\"3.00000000000000000000\" p1=\"0.00000000000000000000\" p2=\"0.00000000000000000000\"\r\n"
               "                    p3=\"0.00000000000000000000\"/>\r\n"
               "          </progress>\r\n"
               "        </lesson>\r\n"
               "      </level>\r\n"
               "    </section>\r\n"
               "  </master>\r\n"
               "</props>\r\n");

    // The next grading replaces it; a list without entries has no attributes.
    screen->progress.presetIndex = 2;
    screen->progress.retries.clear();
    screen->saveProgress();
    const auto saved = savedProgress();
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("presetCount"), "3");
    EXPECT_EQ (saved->getChildByName ("retries")->getNumAttributes(), 0);
    // Saving a second time must leave a single progress element, not add one beside the old.
    EXPECT_EQ (currentLessonXml->getNumChildElements(), 1);
}

// Grading runs as usual here; only the writing is held back by the flag.
TEST_F (SavedProgressTest, NothingIsSavedWhileNoLessonIsInProgress)
{
    makeFlowScreen (2);
    lessonInProgress = false;
    next (ChallengeComponent::kStartTimer);
    submit (kThreeStars);
    EXPECT_EQ (savedProgress(), nullptr);
}

TEST_F (SavedProgressTest, AProgressThatCannotBeSavedIsTold)
{
    makeFlowScreen (2);
    // The parent folder does not exist, so writing the file fails. Grading must go on and tell the
    // user.
    shell.profile.userFile = root.getChildFile ("gone").getChildFile ("Ann.tql");
    next (ChallengeComponent::kStartTimer);
    submit (kThreeStars);
    EXPECT_TRUE (boxTitles().contains ("Your progress is not being saved"));
}

//==============================================================================
TEST_F (SavedProgressTest, ResumingAfterTheSecondOfFourGoesOnWithTheThirdInTheSameOrder)
{
    // The last argument varies the shuffle. The first visit uses 7 and the second 8, and the test
    // insists that the orders differ, since otherwise a lost order would go unnoticed.
    makeFlowScreen (4, {}, {}, 7);
    // A copy, because the screen that holds the order is destroyed before the comparison.
    const auto order = screen->randInts;
    next (ChallengeComponent::kStartTimer);
    submit (kThreeStars);
    next (ChallengeComponent::kNextTimer);
    // No stars at position 1 puts that position on the retry list, which the saved progress has to
    // carry over together with the scores.
    submit (kNoStar);
    leave();

    // The next visit shuffles afresh, and the saved order wins.
    makeFlowScreen (4, {}, {}, 8);
    ASSERT_NE (screen->randInts, order);
    enter();

    ASSERT_EQ (boxes.size(), 1u) << boxTitles().joinIntoString ("|");
    EXPECT_EQ (boxes[0].title, kResumeTitle);
    EXPECT_EQ (boxes[0].message, "Would you like to resume from where you left off, or start from the beginning?");
    EXPECT_EQ (boxes[0].yesKeyword, "resume");
    EXPECT_EQ (boxes[0].noKeyword, "restart");

    runStep (ChallengeComponent::kStartTimer);
    EXPECT_EQ (shell.statusText, "PATCH 3 OF 4");
    EXPECT_EQ (screen->randInts, order);
    // Patch numbers count from 0 and the files from P1, so the third step plays the file numbered
    // order[2] + 1.
    EXPECT_EQ (screen->currentPatchFile.getFileName(), "P" + juce::String (order[2] + 1));
    EXPECT_EQ (screen->progress.scores, juce::Array<float> ({ 3.0f, 0.0f, 0.0f, 0.0f }));
    EXPECT_EQ (screen->progress.retries, juce::Array<int> ({ 1 }));

    // The question comes once per visit.
    screen->offerResume();
    EXPECT_EQ (boxes.size(), 1u);
}

// All four are done, so no first-pass patch remains. The retry at position 1 maps through
// randInts[1] = 0 to the file P1, while the status counts the position from 1 and shows 2.
TEST_F (SavedProgressTest, ResumingAfterTheFirstPassGoesStraightIntoOneMoreChance)
{
    saveProgressText ("<progress presetCount=\"4\" isRetrying=\"1\"><randInts p0=\"3\" p1=\"0\" p2=\"2\" p3=\"1\"/>"
                      "<retries p0=\"1\"/><scores p0=\"3\" p1=\"0\" p2=\"2\" p3=\"1\"/></progress>");
    makeFlowScreen (4);
    enter();

    runStep (ChallengeComponent::kStartTimer);
    EXPECT_EQ (shell.statusText, "RETRY PATCH 2");
    EXPECT_EQ (screen->currentPatchFile.getFileName(), "P1");    // the second patch played was the first listed

    // Replaces only the score at position 1, from 0 to 2. With the retry list then empty, the
    // pictures for finishing are shown.
    submit (kTwoStars);
    EXPECT_EQ (screen->progress.scores, juce::Array<float> ({ 3.0f, 2.0f, 2.0f, 1.0f }));
    EXPECT_TRUE (showsNextPictures (screen->pictures.finish));
}

// With presetCount equal to the number of patches and no retries there is no step left to start,
// so the result is handed to the lesson during resuming and the saved element is removed.
TEST_F (SavedProgressTest, ResumingAtTheEndCompletesAtOnce)
{
    saveProgressText ("<progress presetCount=\"3\" isRetrying=\"0\"><randInts p0=\"0\" p1=\"2\" p2=\"1\"/>"
                      "<retries/><scores p0=\"3\" p1=\"3\" p2=\"2\"/></progress>");
    makeFlowScreen (3);
    enter();

    EXPECT_EQ (lesson.results, juce::Array<int> ({ 3 }));
    EXPECT_EQ (shell.statusText, "Challenge Finished");
    EXPECT_FALSE (screen->isTimerRunning (ChallengeComponent::kStartTimer));
    EXPECT_EQ (savedProgress(), nullptr);
}

TEST_F (SavedProgressTest, RestartingRemovesTheProgressAndStartsFromTheFirstPatch)
{
    saveProgressText ("<progress presetCount=\"2\" isRetrying=\"0\"><randInts p0=\"2\" p1=\"0\" p2=\"1\"/>"
                      "<retries p0=\"0\"/><scores p0=\"0\" p1=\"3\" p2=\"0\"/></progress>");
    makeFlowScreen (3, {}, {}, 5);
    const auto order = screen->randInts;
    // Answering no discards the saved order as well: the screen keeps the shuffle it made itself,
    // with all scores at zero.
    enter (false);

    EXPECT_EQ (savedProgress(), nullptr);
    runStep (ChallengeComponent::kStartTimer);
    EXPECT_EQ (shell.statusText, "PATCH 1 OF 3");
    EXPECT_EQ (screen->randInts, order);
    EXPECT_EQ (screen->progress.scores, juce::Array<float> ({ 0.0f, 0.0f, 0.0f }));
}

// Without a question there is no click on START either: the screen waits for the user in its
// initial state.
TEST_F (SavedProgressTest, ALessonWithoutSavedProgressAsksNothing)
{
    makeFlowScreen (3);
    enter();
    EXPECT_TRUE (boxes.empty());
    EXPECT_EQ (screen->submitState, 0);
    EXPECT_FALSE (screen->isTimerRunning (ChallengeComponent::kStartTimer));
}

//==============================================================================
struct ListNamesRow
{
    const char* name;
    const char* element;
};

// The last row's names are out of alphabetical order on purpose: sorted by name, its randInts
// would read 1, 2, 0 instead of 2, 0, 1. It also writes isRetrying as a word instead of a digit.
const ListNamesRow kListNames[] {
    { "PNames", "<progress presetCount=\"1\" isRetrying=\"0\"><randInts p0=\"2\" p1=\"0\" p2=\"1\"/>"
                "<retries p0=\"2\"/><scores p0=\"0\" p1=\"0\" p2=\"0\"/></progress>" },
    { "Digits", "<progress presetCount=\"1\" isRetrying=\"0\"><randInts 0=\"2\" 1=\"0\" 2=\"1\"/>"
                "<retries 0=\"2\"/><scores 0=\"0\" 1=\"0\" 2=\"0\"/></progress>" },
    { "AnyNames", "<progress presetCount=\"1\" isRetrying=\"false\"><randInts q7=\"2\" x=\"0\" a0=\"1\"/>"
                  "<retries z=\"2\"/><scores b=\"0\" a=\"0\" c=\"0\"/></progress>" },
};

TEST_F (SavedProgressTest, ListsAreReadByPositionWhateverTheirAttributesAreCalled)
{
    for (const auto& row : kListNames)
    {
        SCOPED_TRACE (row.name);
        // Removes what the previous row left, so the lesson has just this row's element.
        currentLessonXml->deleteAllChildElements();
        saveProgressText (row.element);
        makeFlowScreen (3);
        enter();

        EXPECT_EQ (screen->randInts, juce::Array<int> ({ 2, 0, 1 }));
        EXPECT_EQ (screen->progress.retries, juce::Array<int> ({ 2 }));
        EXPECT_EQ (screen->progress.presetIndex, 1);
        EXPECT_FALSE (screen->progress.isRetrying);
        leave();
    }
}

// Values outside the range are pulled to its nearest end, 7 to 3 and -1 to 0, and the progress is
// still accepted. Fractions such as 2.5 survive unrounded.
TEST_F (SavedProgressTest, SavedStarsAreHeldToNoneToThree)
{
    saveProgressText ("<progress presetCount=\"1\" isRetrying=\"0\"><randInts p0=\"0\" p1=\"1\" p2=\"2\"/>"
                      "<retries/><scores p0=\"7\" p1=\"-1\" p2=\"2.5\"/></progress>");
    makeFlowScreen (3);
    enter();
    EXPECT_EQ (screen->progress.scores, juce::Array<float> ({ 3.0f, 0.0f, 2.5f }));
}

//==============================================================================
struct HostileRow
{
    const char* name;
    // Stored as the lesson's child exactly as written here, so a row can break the structure as
    // well as the numbers.
    const char* child;
};

// Each for a challenge of three patches.
const HostileRow kHostile[] {
    { "NotAPermutation", "<progress presetCount=\"1\"><randInts p0=\"0\" p1=\"0\" p2=\"1\"/>"
                         "<scores p0=\"3\" p1=\"0\" p2=\"0\"/></progress>" },
    { "APatchFromALargerPack", "<progress presetCount=\"1\"><randInts p0=\"0\" p1=\"1\" p2=\"3\"/>"
                               "<scores p0=\"3\" p1=\"0\" p2=\"0\"/></progress>" },
    { "TooFewScores", "<progress presetCount=\"1\"><randInts p0=\"0\" p1=\"1\" p2=\"2\"/>"
                      "<scores p0=\"3\" p1=\"0\"/></progress>" },
    { "NoLists", "<progress presetCount=\"1\" isRetrying=\"0\"/>" },
    { "ARetryOfSeven", "<progress presetCount=\"3\" isRetrying=\"1\"><randInts p0=\"0\" p1=\"1\" p2=\"2\"/>"
                       "<retries p0=\"7\"/><scores p0=\"3\" p1=\"0\" p2=\"0\"/></progress>" },
    { "ARetryTwice", "<progress presetCount=\"3\" isRetrying=\"1\"><randInts p0=\"0\" p1=\"1\" p2=\"2\"/>"
                     "<retries p0=\"1\" p1=\"1\"/><scores p0=\"3\" p1=\"0\" p2=\"0\"/></progress>" },
    { "PresetCount99", "<progress presetCount=\"99\"><randInts p0=\"0\" p1=\"1\" p2=\"2\"/>"
                       "<scores p0=\"3\" p1=\"0\" p2=\"0\"/></progress>" },
    { "ANegativePresetCount", "<progress presetCount=\"-1\"><randInts p0=\"0\" p1=\"1\" p2=\"2\"/>"
                              "<scores p0=\"3\" p1=\"0\" p2=\"0\"/></progress>" },
    { "NonNumbers", "<progress presetCount=\"1\"><randInts p0=\"zero\" p1=\"1\" p2=\"2\"/>"
                    "<scores p0=\"3\" p1=\"0\" p2=\"0\"/></progress>" },
    { "ANonNumberScore", "<progress presetCount=\"1\"><randInts p0=\"0\" p1=\"1\" p2=\"2\"/>"
                         "<scores p0=\"nan\" p1=\"0\" p2=\"0\"/></progress>" },
    { "ANonNumberCount", "<progress presetCount=\"two\"><randInts p0=\"0\" p1=\"1\" p2=\"2\"/>"
                         "<scores p0=\"3\" p1=\"0\" p2=\"0\"/></progress>" },
    { "ARetryPassWithNothingToRetry", "<progress presetCount=\"3\" isRetrying=\"1\"><randInts p0=\"0\" p1=\"1\" p2=\"2\"/>"
                                      "<scores p0=\"3\" p1=\"0\" p2=\"0\"/></progress>" },
    { "ARetryPassBeforeTheFirstPassEnds", "<progress presetCount=\"1\" isRetrying=\"1\"><randInts p0=\"0\" p1=\"1\" p2=\"2\"/>"
                                          "<retries p0=\"0\"/><scores p0=\"0\" p1=\"0\" p2=\"0\"/></progress>" },
    { "AFirstChildThatIsNotProgress", "<note text=\"written by hand\"/>" },
};

// To be accepted, randInts must hold each of 0, 1 and 2 once, there must be three numeric scores,
// and presetCount must be a number from 0 to 3. Retries must be distinct positions in range, and a
// retry pass needs a finished first pass and at least one retry. Anything else is dropped without
// a question.
TEST_F (SavedProgressTest, ProgressThatDoesNotFitTheChallengeIsRemovedAndItStartsAfresh)
{
    for (const auto& row : kHostile)
    {
        SCOPED_TRACE (row.name);
        currentLessonXml->deleteAllChildElements();
        saveProgressText (row.child);
        makeFlowScreen (3, {}, {}, 3);
        // Taken before entering and compared afterwards, so a refused element that had been
        // applied in part would be noticed, along with the progress fields below.
        const auto order = screen->randInts;
        enter();

        EXPECT_TRUE (boxes.empty());
        EXPECT_EQ (savedProgress(), nullptr);
        EXPECT_EQ (screen->submitState, 0);
        EXPECT_FALSE (screen->isTimerRunning (ChallengeComponent::kStartTimer));
        EXPECT_EQ (screen->randInts, order);
        EXPECT_EQ (screen->progress.presetIndex, 0);
        EXPECT_FALSE (screen->progress.isRetrying);
        EXPECT_TRUE (screen->progress.retries.isEmpty());
        EXPECT_EQ (screen->progress.scores, juce::Array<float> ({ 0.0f, 0.0f, 0.0f }));

        // The fresh challenge plays its own first patch.
        next (ChallengeComponent::kStartTimer);
        EXPECT_EQ (shell.statusText, "PATCH 1 OF 3");
        EXPECT_TRUE (boxes.empty()) << boxTitles().joinIntoString ("|");
        // The next row builds its own screen, so this one has to be gone first.
        leave();
    }
}

//==============================================================================
TEST_F (SavedProgressTest, TheGradedPatchIsWrittenToUserPreInThePanelsOrder)
{
    makeFlowScreen (1);
    next (ChallengeComponent::kStartTimer);
    submit (kTwoStars);

    const auto file = getUserDataFolder().getChildFile ("Tonequill").getChildFile ("userPre.xml");
    EXPECT_EQ (screen->userPatchFile, file.getFullPathName());

    // Read as raw bytes, because the line ends themselves are under test.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Tonequill ")) << "no byte-order mark";
    // With every CR LF pair removed, a CR or LF still found would be a lone one; -1 means there is
    // none.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1) << "every line ends with CR LF";
    EXPECT_TRUE (text.endsWith ("/>\r\n"));

    const auto patch = juce::parseXML (text);
    ASSERT_NE (patch, nullptr);
    juce::StringArray names, expected;
    for (int i = 0; i < patch->getNumAttributes(); ++i)
        names.add (patch->getAttributeName (i));
    // The expected order comes from the panel's own lists: all sliders, then the combo boxes, then
    // the toggles. Reordering a list in the panel therefore changes the file.
    for (auto* slider : panel().sliders)
        expected.add (slider->getName());
    for (auto* box : panel().comboBoxes)
        expected.add (box->getName());
    for (auto* toggle : panel().toggleButtons)
        expected.add (toggle->getName());

    // Checked on its own because the comparison below would still pass if a control vanished from
    // both the panel and the file.
    EXPECT_EQ (names.size(), 68);
    EXPECT_EQ (names, expected);
    EXPECT_EQ (patch->getStringAttribute ("cutoff"), "0.5");
    EXPECT_EQ (patch->getStringAttribute ("res"), "0.60000002384185791016");   // the float 0.6 with 20 digits
}

TEST_F (SavedProgressTest, AUserPatchThatCannotBeWrittenIsNotNamedForSendScore)
{
    makeFlowScreen (2);
    next (ChallengeComponent::kStartTimer);
    submit (kThreeStars);
    // The first patch must have been written, or an empty path at the end would not show that the
    // failure cleared it.
    ASSERT_TRUE (screen->userPatchFile.isNotEmpty());

    // The folder cannot be made: a file stands where it should be.
    const auto userFolder = getUserDataFolder().getChildFile ("Tonequill");
    ASSERT_TRUE (userFolder.deleteRecursively());
    ASSERT_TRUE (userFolder.replaceWithText ("in the way"));

    next (ChallengeComponent::kNextTimer);
    submit (kThreeStars);
    // Keeping the old path would pair the second patch's score with the first patch's file.
    // Sending the score stays possible without a patch.
    EXPECT_TRUE (screen->userPatchFile.isEmpty());
    EXPECT_TRUE (shell.sendScoreEnabled);
}

} // namespace
} // namespace tonequill::test
