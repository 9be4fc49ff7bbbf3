// The Lesson screen headless: what its construction reads from the challenge
// file and where that leads at its start, the switch between its two parts,
// the synth's MIDI in each part, the first help videos, and the shell's
// operations that it serves (score report, Load Preset..., pause, leave).

#include "LessonTestSupport.h"
#include "ui/dialogs/FileDialogs.h"

namespace tonequill::test
{
namespace
{

// Adds to the base fixture the ways into a started lesson and the probes the tests share: which
// picture a button shows, which shortcuts are attached, and whether a MIDI note can be heard. The
// tests call handlers and timer callbacks directly where they can and pump messages where
// something arrives later.
class LessonScreenTest : public LessonTest
{
public:
    void SetUp() override
    {
        LessonTest::SetUp();
        moduleSwitching = true;   // as the shell leaves it until the screen starts
    }

    /** A lesson with its film and a challenge of one patch, ready and started. */
    void startLessonWithFilm()
    {
        // Film and challenge file must exist before makeLesson, since the construction reads both.
        // A failed ASSERT in this helper leaves the helper only; the calling test runs on.
        writeFilm();
        writeLessonChallenge();
        ASSERT_TRUE (makeLesson());
        ASSERT_TRUE (pumpUntil ([this] { return lessonScreen->video->video->isPlaying(); }, 1000));
    }

    ChallengeComponent& challenge() { return *lessonScreen->challenge; }

    bool showsPictures (const juce::Button& button, const juce::Image& normal) const
    {
        // Image equality in JUCE means the same shared pixel data, not equal pixels, so this holds
        // only when the button was given that very picture. The cast requires that the button
        // really is an ImageButton.
        return static_cast<const juce::ImageButton&> (button).getNormalImage() == normal;
    }

    /** Which of the challenge's shortcuts are attached. */
    juce::Array<bool> challengeShortcuts()
    {
        // The order is play, next, loop; kNone and kAll below follow it. A partly attached set
        // equals neither of them, so it fails both comparisons.
        return { challenge().playButton->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::spaceKey)),
                 challenge().nextButton->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::rightKey)),
                 challenge().LoopButton->isRegisteredForShortcut (juce::KeyPress ('c')) };
    }

    static inline const juce::Array<bool> kNone { false, false, false };
    static inline const juce::Array<bool> kAll { true, true, true };

    /** The loudest sample of a few device blocks after a note reached the
        host's MIDI input, as a MIDI keyboard would send it. */
    float playNoteFromTheMidiInput (int note)
    {
        // The collector places a message in a block by its time stamp, in seconds on the
        // high-resolution counter's clock, hence the 0.001 on a value in milliseconds.
        auto message = juce::MidiMessage::noteOn (1, note, 1.0f);
        message.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
        challenge().synthHost->engine->getMidiCollector().handleIncomingMidiMessage (nullptr, message);

        float loudest = 0.0f;
        // The note need not sound in the first block, so the peak is taken over twenty.
        for (int block = 0; block < 20; ++block)
            loudest = std::max (loudest, pullBlock());

        auto off = juce::MidiMessage::noteOff (1, note);
        off.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
        challenge().synthHost->engine->getMidiCollector().handleIncomingMidiMessage (nullptr, off);

        // Lets the released note die away. Without these blocks its tail could be measured by the
        // next call, and a part that must be silent would seem to sound.
        for (int block = 0; block < 200; ++block)
            pullBlock();

        return loudest;
    }
};

//==============================================================================
enum class Start { playsTheFilm, showsNoDemonstration, abortsToHome, notReached };

// One way to build the screen and what must follow from it. The film flag and the root attributes
// are the input, the rest is expected.
struct ConstructionCase
{
    const char* name;
    bool film;
    const char* index;      // the challenge file's root attributes; nullptr: a file that does not parse
    // Two separate answers: a demonstration is expected unless noVid is there without a film, and
    // the screen can start unless that expected film is missing. So "a missing film" is true and
    // false, while noVid without a film is false and true.
    bool hasDemonstration, canStart;
    // The value of vidY, or 1 when it is absent or 0. It holds whether or not there is a film to
    // place.
    int videoTop;
    Start start;
};

// noVid counts by its presence, so an empty value and "0" work like "true". In the last row the
// broken text does contain noVid, yet the expected values are those of a file without attributes.
const ConstructionCase kConstructionCases[] {
    { "a film",                       true,  "",                     true,  true,  1,  Start::playsTheFilm },
    { "a film at vidY 30",            true,  "vidY=\"30\"",          true,  true,  30, Start::playsTheFilm },
    { "vidY 0 places the film at 1",  true,  "vidY=\"0\"",           true,  true,  1,  Start::playsTheFilm },
    { "a film wins over noVid",       true,  "noVid=\"true\"",       true,  true,  1,  Start::playsTheFilm },
    { "noVid of any value",           false, "noVid=\"\"",           false, true,  1,  Start::showsNoDemonstration },
    { "noVid keeps its vidY",         false, "noVid=\"0\" vidY=\"12\"", false, true, 12, Start::showsNoDemonstration },
    { "a missing film",               false, "",                     true,  false, 1,  Start::abortsToHome },
    { "a missing film keeps its vidY", false, "vidY=\"5\"",          true,  false, 5,  Start::abortsToHome },
    { "a challenge file that does not parse", false, nullptr,        true,  false, 1,  Start::notReached },
};

TEST_F (LessonScreenTest, ConstructionReadsTheChallengeFileAndTheStartFollows)
{
    for (const auto& c : kConstructionCases)
    {
        SCOPED_TRACE (c.name);
        // The previous case's screen goes first, as it may still be playing the film that the next
        // line deletes.
        lessonScreen.reset();
        getFilmFile().deleteFile();
        shell.aborts.clear();
        // Puts the shared state back to how it is before a lesson opens, so that no status, abort
        // or flag of the previous case can satisfy a check of this one.
        shell.setStatusText ("Loading", juce::dontSendNotification);
        moduleSwitching = true;

        if (c.film)
            writeFilm();

        if (c.index != nullptr)
            writeLessonChallenge (c.index);
        else
            writeIndex ("<challenge noVid=\"1\"><locks cutoff=\"1\"");

        events->clear();
        // Kept rather than asserted at once, because the unparsable file is expected to answer
        // false and the fields are checked in that case too.
        const auto ready = makeLesson();
        auto& theLesson = *lessonScreen;

        EXPECT_EQ (theLesson.hasDemonstration, c.hasDemonstration);
        EXPECT_EQ (theLesson.canStart, c.canStart);
        EXPECT_EQ (theLesson.failureReason, c.canStart ? "" : "Demonstration is missing");
        EXPECT_EQ (theLesson.video->videoTop, c.videoTop);
        // The path is worked out even when no film lies there.
        EXPECT_EQ (theLesson.demonstrationFile, getFilmFile().getFullPathName());

        switch (c.start)
        {
            case Start::playsTheFilm:
                ASSERT_TRUE (ready);
                // Playback starts through messages, so the test pumps until it sees it, and the
                // checks that follow describe the playing state.
                EXPECT_TRUE (pumpUntil ([&] { return theLesson.video->video->isPlaying(); }, 1000));
                EXPECT_TRUE (theLesson.video->isVisible());
                EXPECT_FALSE (theLesson.noVidLabel->isVisible());
                EXPECT_EQ (theLesson.video->video->getY(), c.videoTop);
                EXPECT_EQ (shell.statusText, "Demonstration Playing");
                EXPECT_EQ (eventNames(), juce::StringArray ({ "loadVideo", "videoPlay" }));
                EXPECT_TRUE (theLesson.video->playButton->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::spaceKey)));
                break;

            case Start::showsNoDemonstration:
                ASSERT_TRUE (ready);
                EXPECT_TRUE (theLesson.noVidLabel->isVisible());
                EXPECT_FALSE (theLesson.video->isVisible());
                // The film component exists without a demonstration too, but it must never have
                // been asked to load anything.
                EXPECT_EQ (getFilm (*theLesson.video).getLoadCount(), 0);
                EXPECT_EQ (shell.statusText, "No Demonstration");
                EXPECT_EQ (eventNames(), juce::StringArray ({ "lessonNoVideo" }));
                EXPECT_EQ (lastEvent ("lessonNoVideo").parameters.getAllKeys(),
                           juce::StringArray ({ "pack", "name", "section", "type" }));
                EXPECT_FALSE (theLesson.video->playButton->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::spaceKey)));
                break;

            case Start::abortsToHome:
                ASSERT_TRUE (ready) << "the screen answers ready; the shell goes Home afterwards";
                EXPECT_EQ (shell.aborts, juce::StringArray ({ "Demonstration is missing" }));
                EXPECT_FALSE (theLesson.isVisible());
                EXPECT_FALSE (theLesson.vidButton->isEnabled());
                // The flag was set to true before the construction and is cleared by a screen that
                // starts, so finding it still true shows that the start stopped at the abort.
                EXPECT_TRUE (moduleSwitching) << "nothing further is done";
                EXPECT_TRUE (eventNames().isEmpty());
                break;

            case Start::notReached:
                EXPECT_FALSE (ready);
                EXPECT_FALSE (shell.aborts.isEmpty()) << "the challenge reports its own file";
                break;
        }

        // What both kinds of successful start share. The aborted and the unreached start leave the
        // screen before this state.
        if (c.start == Start::playsTheFilm || c.start == Start::showsNoDemonstration)
        {
            EXPECT_TRUE (theLesson.isVisible());
            EXPECT_TRUE (theLesson.vidButton->isEnabled() && theLesson.chalButton->isEnabled());
            EXPECT_FALSE (moduleSwitching);
            EXPECT_EQ (shell.guideTexts.strings.getLast(), theLesson.demonstrationGuideText);
            EXPECT_EQ (theLesson.getLessonPart(), 0);
        }
    }
}

TEST_F (LessonScreenTest, ChildrenAndTheirStartAreAsGiven)
{
    writeFilm();
    writeLessonChallenge();
    // Built directly instead of through makeLesson, to see the children before the start: both
    // parts hidden and both tabs disabled.
    lessonScreen = std::make_unique<LessonComponent> (lessonShell);

    juce::StringArray names;
    for (auto* child : lessonScreen->getChildren())
        names.add (child->getName());

    // JUCE keeps children from back to front, so this order is also the painting order. The
    // challenge and the video have identical bounds and would cover each other, which is why a
    // part is hidden when the other is shown.
    EXPECT_EQ (names, juce::StringArray ({ "noVidLabel", "lessonLabel", "chalButton", "vidButton", "xButton",
                                           "ChallengeComponent", "MyVideoComponent" }));
    EXPECT_EQ (lessonScreen->lessonLabel->getText(), "TEST LESSON");
    EXPECT_EQ (lessonScreen->chalButton->getBounds(), juce::Rectangle<int> (539, 3, 108, 35));
    EXPECT_EQ (lessonScreen->vidButton->getBounds(), juce::Rectangle<int> (427, 3, 108, 35));
    EXPECT_EQ (lessonScreen->xButton->getBounds(), juce::Rectangle<int> (5, 2, 30, 31));
    EXPECT_EQ (lessonScreen->challenge->getBounds(), juce::Rectangle<int> (4, 36, 645, 527));
    EXPECT_EQ (lessonScreen->video->getBounds(), juce::Rectangle<int> (4, 36, 645, 527));
    EXPECT_FALSE (lessonScreen->challenge->isVisible());
    EXPECT_FALSE (lessonScreen->video->isVisible());
    EXPECT_FALSE (lessonScreen->vidButton->isEnabled() || lessonScreen->chalButton->isEnabled());
    EXPECT_EQ (lessonScreen->getLessonPart(), 0);
    EXPECT_FALSE (lessonScreen->canResumeLater());
}

//==============================================================================
TEST_F (LessonScreenTest, SwitchingPartsKeepsTheChallengesStatusAndItsShortcuts)
{
    startLessonWithFilm();
    auto& theLesson = *lessonScreen;
    const auto& pictures = theLesson.pictures;
    // While the film part is shown the challenge must not hold its shortcuts, because the space
    // key belongs to the film's play button there.
    EXPECT_EQ (challengeShortcuts(), kNone);
    EXPECT_TRUE (showsPictures (*theLesson.vidButton, pictures.demonstrationOn));
    EXPECT_TRUE (showsPictures (*theLesson.chalButton, pictures.challengeOff));

    clickTab (true);
    EXPECT_EQ (theLesson.getLessonPart(), 1);
    EXPECT_FALSE (theLesson.video->isVisible());
    EXPECT_FALSE (theLesson.video->video->isPlaying()) << "the film stops on the way out";
    EXPECT_TRUE (challenge().isVisible());
    EXPECT_EQ (shell.statusText, "Challenge Loaded");
    EXPECT_EQ (shell.guideTexts.strings.getLast(), theLesson.challengeGuideText);
    EXPECT_TRUE (showsPictures (*theLesson.chalButton, pictures.challengeOn));
    EXPECT_TRUE (showsPictures (*theLesson.vidButton, pictures.demonstrationOff));
    EXPECT_EQ (challengeShortcuts(), kAll);
    EXPECT_TRUE (challenge().shortcutsActive);

    // The challenge has moved on meanwhile.
    shell.setStatusText ("PATCH 1 OF 1", juce::dontSendNotification);

    // Emptied after the switch that stopped the film. The check further down then shows that
    // neither the clicks on the shown tab nor the way back logged anything.
    events->clear();
    clickTab (true);
    EXPECT_EQ (theLesson.getLessonPart(), 1) << "the shown tab does nothing";
    EXPECT_EQ (shell.statusText, "PATCH 1 OF 1");

    clickTab (false);
    EXPECT_EQ (theLesson.getLessonPart(), 0);
    // The text on display is stored when the challenge is left and put back on the next visit, in
    // place of the "Challenge Loaded" of the first.
    EXPECT_EQ (theLesson.challengeStatusText, "PATCH 1 OF 1");
    // Coming back shows the film stopped where the first start played it: a return does not start
    // it again.
    EXPECT_EQ (shell.statusText, "Demonstration Stopped");
    EXPECT_EQ (shell.guideTexts.strings.getLast(), theLesson.demonstrationGuideText);
    EXPECT_TRUE (theLesson.video->isVisible());
    EXPECT_FALSE (theLesson.video->video->isPlaying());
    EXPECT_FALSE (challenge().isVisible());
    EXPECT_EQ (challengeShortcuts(), kNone);
    EXPECT_FALSE (challenge().shortcutsActive);
    EXPECT_TRUE (showsPictures (*theLesson.vidButton, pictures.demonstrationOn));
    EXPECT_TRUE (showsPictures (*theLesson.chalButton, pictures.challengeOff));

    clickTab (false);
    EXPECT_EQ (theLesson.getLessonPart(), 0) << "the shown tab does nothing";
    EXPECT_EQ (shell.statusText, "Demonstration Stopped");
    EXPECT_TRUE (eventNames().isEmpty());

    clickTab (true);
    EXPECT_EQ (shell.statusText, "PATCH 1 OF 1") << "the status the user left";
}

TEST_F (LessonScreenTest, WithoutAFilmThePartsSwitchTheText)
{
    // With no film written and noVid present, the label takes the film's place in the
    // Demonstration part and has to go and come back with the tabs as the film would.
    writeLessonChallenge ("noVid=\"1\"");
    ASSERT_TRUE (makeLesson());

    clickTab (true);
    EXPECT_FALSE (lessonScreen->noVidLabel->isVisible());
    clickTab (false);
    EXPECT_TRUE (lessonScreen->noVidLabel->isVisible());
    EXPECT_FALSE (lessonScreen->video->isVisible());
    EXPECT_EQ (shell.statusText, "No Demonstration");
}

TEST_F (LessonScreenTest, TheSynthHearsMidiOnlyInTheChallenge)
{
    prepareMixer();
    writeFilm();
    writeLessonChallenge();
    // makeLesson is avoided here, since it would also start the screen, and the silence before the
    // start is the first thing measured.
    lessonScreen = std::make_unique<LessonComponent> (lessonShell);

    // The first moments: the challenge has its engine and panel, the screen has not started.
    ASSERT_TRUE (pumpUntil ([this] { return challenge().challengeLoaded; }, 5000));
    // The engine is already loaded, so the silence comes from the MIDI being held back and not
    // from a synth that is not there yet. A new note is used in each of the four measurements.
    EXPECT_EQ (playNoteFromTheMidiInput (60), 0.0f) << "before the screen starts";

    ASSERT_TRUE (lessonScreen->isReady());
    EXPECT_EQ (playNoteFromTheMidiInput (62), 0.0f) << "in the Demonstration";

    clickTab (true);
    // The counterpart of the silent checks: it proves that the same path can be heard when it is
    // open, without which zeros would mean little.
    EXPECT_GT (playNoteFromTheMidiInput (64), 0.01f) << "in the Challenge";

    clickTab (false);
    EXPECT_EQ (challenge().synthHost->engine->getSynth()->getHeldNotes().current, 0);
    EXPECT_EQ (playNoteFromTheMidiInput (65), 0.0f) << "back in the Demonstration";
}

//==============================================================================
TEST_F (LessonScreenTest, TheFirstLessonOffersTheDemonstrationHelpVideoInsteadOfTheFilm)
{
    shell.profile.autoLaunchHelpVids = true;
    writeFilm();
    writeLessonChallenge();
    ASSERT_TRUE (makeLesson());
    // Time for a film that was started by mistake to show itself before the checks that it is not
    // playing.
    pump (100);

    EXPECT_EQ (shell.statusText, "Demonstration Ready");
    // An ASSERT, because the lines below index the first entry.
    ASSERT_EQ (shell.helpVideos.size(), 1u);
    EXPECT_EQ (shell.helpVideos[0].key, "Demo");
    EXPECT_EQ (shell.helpVideos[0].watchedFlag, "demoVidWatched");
    EXPECT_FALSE (shell.helpVideos[0].startChallenge || shell.helpVideos[0].submitPatch
                  || shell.helpVideos[0].finishChallenge || shell.helpVideos[0].goOnWithStartUp);
    // The flag is written when the video is offered, not when it has been watched. That is what
    // lets the second lesson below play at once although autoLaunchHelpVids is still on.
    EXPECT_EQ (shell.profile.props->getStringAttribute ("demoVidWatched"), "true");
    EXPECT_EQ (getFilm (*lessonScreen->video).getLoadCount(), 1) << "loaded";
    EXPECT_FALSE (lessonScreen->video->video->isPlaying()) << "but not started";

    // The next lesson plays at once.
    lessonScreen.reset();
    // The shell outlives the screen, so its list is emptied to make any new offer visible.
    shell.helpVideos.clear();
    ASSERT_TRUE (makeLesson());
    EXPECT_TRUE (pumpUntil ([this] { return lessonScreen->video->video->isPlaying(); }, 1000));
    EXPECT_TRUE (shell.helpVideos.empty());
}

TEST_F (LessonScreenTest, TheFirstChallengeVisitWaitsForItsHelpVideo)
{
    startLessonWithFilm();
    // Switched on only after the lesson has started, and with the demonstration's video marked as
    // watched, so that the challenge's first video is the one left to offer.
    shell.profile.autoLaunchHelpVids = true;
    setAttributeTrue (*shell.profile.props, "demoVidWatched");

    clickTab (true);
    ASSERT_EQ (shell.helpVideos.size(), 1u);
    EXPECT_EQ (shell.helpVideos[0].key, "Chal1");
    EXPECT_EQ (shell.helpVideos[0].watchedFlag, "chal1VidWatched");
    EXPECT_TRUE (shell.helpVideos[0].startChallenge) << "the shell starts the challenge when the video closes";
    EXPECT_FALSE (shell.helpVideos[0].submitPatch || shell.helpVideos[0].finishChallenge);
    EXPECT_EQ (shell.profile.props->getStringAttribute ("chal1VidWatched"), "true");
    EXPECT_FALSE (challenge().isVisible());
    EXPECT_EQ (challengeShortcuts(), kNone) << "not started yet";

    // The shell's close path.
    lessonScreen->startChallenge();
    // With startChallenge above, this stands in for the shell closing the help video: the
    // challenge appears and its shortcuts are attached only now, not at the click on the tab.
    lessonScreen->setKeyboardWantsFocus (true);
    EXPECT_TRUE (challenge().isVisible());
    EXPECT_EQ (challengeShortcuts(), kAll);

    clickTab (false);
    clickTab (true);
    EXPECT_EQ (shell.helpVideos.size(), 1u) << "offered once";
    EXPECT_EQ (challengeShortcuts(), kAll);
}

//==============================================================================
TEST_F (LessonScreenTest, TheScoreReportNamesThePatchesAndThePercentage)
{
    startLessonWithFilm();
    clickTab (true);

    // START, then SUBMIT of the hidden values.
    challenge().buttonClicked (challenge().nextButton.get());
    // The step ends after a number of timer ticks. Calling the callback by hand runs through them
    // at once, with no real waiting.
    for (int tick = 0; tick < 9; ++tick)
        challenge().timerCallback (ChallengeComponent::kStartTimer);

    auto& panel = *challenge().synthHost->panel;
    // If the panel shows the target, the sliders do not stand for the user's patch, so the view is
    // switched before they are moved.
    if (panel.showingTarget == 1)
        challenge().buttonClicked (challenge().myPatchButton.get());
    // The synchronous notification lets the panel take the value before the next statement; a
    // queued one could arrive after the submission.
    panel.getSlider (Param::cutoff)->setValue (kHiddenCutoff, juce::sendNotificationSync);
    panel.getSlider (Param::res)->setValue (kHiddenRes, juce::sendNotificationSync);
    challenge().buttonClicked (challenge().nextButton.get());
    for (int tick = 0; tick < 9; ++tick)
        challenge().timerCallback (ChallengeComponent::kCheckTimer);
    ASSERT_EQ (shell.headerStars, 3);
    EXPECT_TRUE (lessonScreen->canResumeLater());

    juce::String hidden, user;
    // Starts at a value that no report gives, so a percentage left unwritten fails the check for
    // more than 90.
    float percent = -1.0f;
    lessonScreen->getScoreReport (hidden, user, percent);

    EXPECT_EQ (hidden, folder.getChildFile ("Presets/P1").getFullPathName());
    EXPECT_EQ (user, ChallengeComponent::getUserPatchFile().getFullPathName());
    EXPECT_TRUE (juce::File (user).existsAsFile());
    // The challenge keeps its score as a fraction and the report gives percent: 0.95 becomes 95.
    EXPECT_FLOAT_EQ (percent, challenge().overallScore * 100.0f);
    EXPECT_GT (percent, 90.0f);
}

TEST_F (LessonScreenTest, LoadPresetTakesAPresetAsTheTargetPatch)
{
    startLessonWithFilm();
    auto& panel = *challenge().synthHost->panel;
    auto& loader = *challenge().synthHost->presetLoader;

    const auto presets = root.getChildFile ("Chosen");
    auto patch = plainPatch();
    patch[Param::cutoff] = 0.25f;
    writePatch (presets.getChildFile ("Quarter.xml"), patch);
    ASSERT_TRUE (presets.getChildFile ("Notes.txt").replaceWithText ("not a preset"));

    struct Case { const char* name; juce::File answer; bool box; float cutoff; };
    // Read before the loop, as the value that the cancelled and the refused choice must leave
    // alone. The valid preset comes last because it replaces the target.
    const float before = panel.targetValues[Param::cutoff];

    for (const auto& c : { Case { "cancelled", juce::File(), false, before },
                           Case { "not a preset", presets.getChildFile ("Notes.txt"), true, before },
                           Case { "a preset", presets.getChildFile ("Quarter.xml"), false, 0.25f } })
    {
        SCOPED_TRACE (c.name);
        boxes.clear();
        // Taken anew in each round, since an earlier choice may have moved the folder where the
        // dialog opens.
        const auto startFolder = loader.lastOpenFolder;
        std::vector<FileDialogRequest> requests;
        // Answers the file dialog in place of the user for this round and records what was asked.
        // An empty File stands for Cancel, which must change nothing and show no message box.
        ScopedFileDialogResponder chooser ([&] (const FileDialogRequest& request) {
            requests.push_back (request);
            return c.answer;
        });

        lessonScreen->loadPresetFile();

        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (requests[0].kind, FileDialogRequest::Kind::openFile);
        EXPECT_EQ (requests[0].title, "Open...");
        EXPECT_EQ (requests[0].start, startFolder);
        EXPECT_TRUE (requests[0].patterns.isEmpty()) << "any file";
        EXPECT_EQ (boxTitles(), c.box ? juce::StringArray ({ "Invalid File Choice" }) : juce::StringArray());
        EXPECT_FLOAT_EQ (panel.targetValues[Param::cutoff], c.cutoff);
    }

    EXPECT_EQ (loader.lastOpenFolder, presets);
}

TEST_F (LessonScreenTest, PauseStopsWhatPlaysInThePartShown)
{
    startLessonWithFilm();
    lessonScreen->pausePlayback();
    EXPECT_FALSE (lessonScreen->video->video->isPlaying());
    EXPECT_EQ (lastEvent ("videoStop").parameters["type"], "challenge");

    clickTab (true);
    auto* keyboard = challenge().synthHost->controller->keyboard.get();
    // Sets the playing state by hand, flag by flag, so the pause has something to stop without any
    // audio being rendered.
    challenge().setPlayButtonFlag (1);   // the example plays
    challenge().synthHost->engine->playbackAllowed = true;
    challenge().synthHost->engine->playing = true;

    lessonScreen->pausePlayback();
    EXPECT_FALSE (challenge().synthHost->engine->playing.load());
    // Pausing also takes the on-screen keyboard's wish for the focus away. It does not come back
    // by itself; whoever paused must ask for it again, as done below.
    EXPECT_FALSE (keyboard->getWantsKeyboardFocus());

    lessonScreen->setKeyboardWantsFocus (true);
    EXPECT_TRUE (keyboard->getWantsKeyboardFocus());
}

TEST_F (LessonScreenTest, CloseStopsTheFilmAndAsksTheShell)
{
    startLessonWithFilm();
    // Calls the handler directly, so the film has stopped and the question has been put when it
    // returns. The screen itself still exists, since leaving is up to the shell.
    lessonScreen->buttonClicked (lessonScreen->xButton.get());

    EXPECT_FALSE (lessonScreen->video->video->isPlaying());
    EXPECT_EQ (shell.leaveQuestions, juce::StringArray ({ "Are you sure you want to exit the current lesson?" }));
}

} // namespace
} // namespace tonequill::test
