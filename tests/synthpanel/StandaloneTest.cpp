// The standalone synth screen over temporary data folders holding the
// factory presets and the reset patch the build made: its start, the preset
// buttons, saving and reloading, reset, the FIXED switch, the close button
// and MIDI files chosen with Ctrl+M and played with Space.

#include <gtest/gtest.h>
#include "HostTestSupport.h"
#include "synthpanel/PresetDocument.h"
#include "synthpanel/PresetFolders.h"
#include "synthpanel/StandaloneComponent.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/resources/EmbeddedPictures.h"
#include "../ui/UiTestHelpers.h"

namespace tonequill::test
{
namespace
{

const juce::File kContent (TONEQUILL_CONTENT_DIR);

/** The content component's part that the screen uses. */
struct RecordingShell : SynthScreenShell
{
    TestHostOwner hostOwner;
    juce::StringArray statusTexts;
    juce::StringArray leaveQuestions;
    bool goHomeAfter = false, helpVideoAfter = false;

    SynthHostOwner& getSynthHostOwner() override { return hostOwner; }
    void setStatusText (const juce::String& text, juce::NotificationType) override { statusTexts.add (text); }

    // Replies false to every question, so a test sees what was asked and with which flags while
    // the shell itself takes no further step.
    bool confirmLeaveModule (const juce::String& question, bool goHome, bool helpVideo) override
    {
        leaveQuestions.add (question);
        goHomeAfter = goHome;
        helpVideoAfter = helpVideo;
        return false;
    }

    void abortToHome (const juce::String&) override { ADD_FAILURE() << "the synth never gives up"; }
    void setModule (int, bool) override { ADD_FAILURE() << "the synth switches only through the leave question"; }
};

/** Answers every message box as told and keeps what each asked. */
struct Boxes
{
    MyAlertWindow::Answer answer = MyAlertWindow::Answer::yes;
    std::vector<MyAlertWindow::Request> asked;
    // The lambda holds this object's address, so a Boxes must stay where it was made and not be
    // copied or moved. Being the last member, the responder is set up after the fields it uses and
    // goes before them.
    ScopedAlertResponder responder { [this] (const MyAlertWindow::Request& r) { asked.push_back (r); return answer; } };
};

class StandaloneTest : public PanelDataTest
{
protected:
    // Declared ahead of the screen because the screen is built on a reference to it, and members
    // are destroyed in reverse order.
    RecordingShell shell;
    std::unique_ptr<StandaloneComponent> screen;
    juce::File factory;

    void SetUp() override
    {
        // The base class goes first here and last in TearDown, so its set-up spans the life of the
        // screen. The screen is left unbuilt, so a test can change the preset folder before it
        // starts.
        PanelDataTest::SetUp();
        factory = juce::File (getFactoryPresetFolder());
        ASSERT_TRUE (kContent.getChildFile ("Vireon/Presets").copyDirectoryTo (factory));
        const auto reset = juce::File (getResetFilePath());
        // copyDirectoryTo creates its target folder, but copyFileTo does not create missing
        // parents, so the reset patch's folder is made first.
        ASSERT_TRUE (reset.getParentDirectory().createDirectory());
        ASSERT_TRUE (kContent.getChildFile ("Tonequill/Challenges/Reset").copyFileTo (reset));
    }

    void TearDown() override
    {
        screen.reset();
        PanelDataTest::TearDown();
    }

    /** The screen as the content component builds it, waited for until ready. */
    void openScreen()
    {
        screen = std::make_unique<StandaloneComponent> (shell);
        screen->setSize (652, 561);

        // Dispatching instead of sleeping lets callbacks posted to the message thread run while
        // the engine loads. 250 turns of 20 ms allow about five seconds, and a quick load ends the
        // wait early because readiness is tested before each turn.
        for (int tries = 0; tries < 250 && ! screen->isReady(); ++tries)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        ASSERT_TRUE (screen->isReady());
    }

    // Call this only after openScreen or an equal wait: the host's panel pointer is null when the
    // screen has just been built, and it is dereferenced here unchecked.
    SynthComponent& panel() { return *screen->host.panel; }
    juce::String label() { return screen->presetBox.boxLabel.getText(); }

    // Writes one track with a single note. It starts at tick 0 and ends at tick 480, which at 480
    // ticks per quarter note is exactly one quarter. The file name is taken as it comes, so a
    // caller picks the extension to be tried.
    static juce::File writeMidiFile (const juce::File& file)
    {
        juce::MidiMessageSequence track;
        // The cast picks the overload with an integer velocity; a plain int would fit the float
        // overload equally well, and the call would be ambiguous.
        track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0.0);
        track.addEvent (juce::MidiMessage::noteOff (1, 60), 480.0);
        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (480);
        midi.addTrack (track);
        juce::FileOutputStream out (file);
        EXPECT_TRUE (out.openedOk() && midi.writeTo (out));
        return file;
    }
};

//==============================================================================
TEST_F (StandaloneTest, ItIsHiddenUntilItsEngineIsThereThenOpensWithTheStartPresetOrInit)
{
    // The order matters: the second pass deletes the start preset and nothing puts it back.
    for (const bool presetThere : { true, false })
    {
        if (! presetThere)
        {
            ASSERT_TRUE (factory.getChildFile (StandaloneComponent::kStartPresetName).deleteFile());
        }

        shell.statusTexts.clear();
        screen = std::make_unique<StandaloneComponent> (shell);
        // No message has been dispatched since the constructor, so these three lines catch the
        // screen in its waiting state. The test has its own wait loop because openScreen would run
        // past this moment.
        EXPECT_FALSE (screen->isReady());
        EXPECT_FALSE (screen->isVisible());
        EXPECT_EQ (screen->host.panel, nullptr);

        for (int tries = 0; tries < 250 && ! screen->isReady(); ++tries)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        ASSERT_TRUE (screen->isReady());
        EXPECT_TRUE (screen->isVisible());
        EXPECT_EQ (shell.statusTexts, juce::StringArray ({ "Synth Loaded" }));
        // Holds in both passes: the name stays the start preset's even when its file is gone, so
        // the label and the path have to tell the two starts apart.
        EXPECT_EQ (screen->presetBox.currentPresetName, StandaloneComponent::kStartPresetName);

        if (presetThere)
        {
            const auto path = factory.getChildFile (StandaloneComponent::kStartPresetName).getFullPathName();
            EXPECT_EQ (label(), "LEAD Cascading Sync");
            EXPECT_EQ (screen->presetBox.currentPresetPath, path);
            const auto preset = readPresetFile (juce::File (path));
            EXPECT_FLOAT_EQ ((float) panel().getSlider (Param::cutoff)->getValue(), readPresetNumber (*preset, "cutoff"));
        }
        else
        {
            EXPECT_EQ (label(), "Init");
            EXPECT_TRUE (screen->presetBox.currentPresetPath.isEmpty());
            EXPECT_EQ (panel().getSlider (Param::cutoff)->getValue(), 0.0) << "the panel keeps its zero patch";
        }
    }
}

//==============================================================================
TEST (StandalonePresetSteps, PreviousAndNextWrapRoundTheListAndFallBackWhenTheCurrentPresetIsNotInIt)
{
    // Two entries share /p/B, which shows which match counts. From the first one, at index 1, a
    // step of +1 would give "C"; from the last one, at index 3, it wraps to index 0 and gives "A",
    // as the table expects.
    const std::vector<PresetEntry> list { { "A", "/p/A" }, { "B", "/p/B" }, { "C", "/p/C" }, { "B again", "/p/B" } };
    const PresetEntry fallback { "LEAD Cascading Sync", "/p/LEAD" };

    struct Case { const char* current; int step; const char* expected; };
    const Case cases[] {
        { "/p/C", -1, "B" },            // the middle
        { "/p/C", +1, "B again" },
        { "/p/A", -1, "B again" },      // from the first, previous wraps to the last
        { "/p/A", +1, "B" },
        { "/p/B", +1, "A" },            // two entries share the path: the last counts, and it is the last entry
        { "/p/B", -1, "C" },
        { "",     -1, "B again" },      // no current preset: the last or the first
        { "",     +1, "A" },
        { "/p/gone", -1, "LEAD Cascading Sync" },
        { "/p/gone", +1, "LEAD Cascading Sync" },
    };

    // Names are compared because "B" and "B again" have the same path, which could not tell which
    // of them was picked.
    for (const auto& c : cases)
        EXPECT_EQ (stepThroughPresets (list, c.current, c.step, fallback).name, c.expected) << c.current << " " << c.step;

    // With an empty list the current path decides: an empty one gives an empty entry, whereas a
    // path that is not found gives the fallback, just as it does with a filled list.
    EXPECT_EQ (stepThroughPresets ({}, "", 1, fallback).name, "") << "nothing at all to step through";
    EXPECT_EQ (stepThroughPresets ({}, "/p/A", 1, fallback).name, fallback.name);
}

TEST_F (StandaloneTest, TheArrowsStepThroughThePresetsAroundTheStartPresetAndLoadEach)
{
    openScreen();

    // Sorted by path: BASS, BRASS, Init, LEAD, PAD, PLUCK.
    const auto& list = screen->presetBox.catalogue.list;
    ASSERT_EQ (list.size(), 6u);
    ASSERT_EQ (list[3].name, "LEAD Cascading Sync");

    // Starting from index 3, the clicks visit 2, 3, 4, 5, then 0 and 5. Each one depends on where
    // the one before it left off.
    const std::pair<MyImageButton*, const char*> clicks[] {
        { &screen->upButton, "Init" },
        { &screen->downButton, "LEAD Cascading Sync" },
        { &screen->downButton, "PAD Slow Strings" },
        { &screen->downButton, "PLUCK Glass Echo" },
        { &screen->downButton, "BASS Round Sub" },      // wraps round to the first
        { &screen->upButton, "PLUCK Glass Echo" },      // and back to the last
    };

    for (const auto& [button, name] : clicks)
    {
        screen->buttonClicked (button);
        EXPECT_EQ (label(), name);
        EXPECT_EQ (screen->presetBox.currentPresetName, name);

        const auto preset = readPresetFile (juce::File (screen->presetBox.currentPresetPath));
        ASSERT_NE (preset, nullptr) << name;
        EXPECT_FLOAT_EQ ((float) panel().getSlider (Param::cutoff)->getValue(), readPresetNumber (*preset, "cutoff")) << name;
    }
}

//==============================================================================
TEST_F (StandaloneTest, ASavedPresetIsListedShownAndLoadsBackAsItWasSaved)
{
    openScreen();
    Boxes boxes;
    auto& cutoff = *panel().getSlider (Param::cutoff);
    cutoff.setValue (0.432, juce::sendNotificationSync);
    // Read back instead of reusing 0.432, since a slider may move a value to one it allows, and
    // the comparison after loading is exact.
    const auto saved = cutoff.getValue();
    // If the start preset already held this cutoff, reloading could look right without anything
    // having been saved.
    ASSERT_NE (saved, readPresetNumber (*readPresetFile (juce::File (screen->presetBox.currentPresetPath)), "cutoff"));
    const auto savedText = writePresetText (makePanelAttributes (panel()));

    std::vector<FileDialogRequest> requests;
    const auto target = getUserPresetFolder().getChildFile ("My Lead");
    {
        const ScopedFileDialogResponder chooser ([&] (const FileDialogRequest& r) { requests.push_back (r); return target; });
        screen->buttonClicked (&screen->saveButton);
    }

    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].kind, FileDialogRequest::Kind::saveFile);
    EXPECT_EQ (requests[0].title, "Save...");
    EXPECT_EQ (requests[0].start, getUserPresetFolder());
    EXPECT_TRUE (requests[0].warnAboutOverwriting);
    EXPECT_EQ (target.loadFileAsString(), savedText) << "named as typed, with no extension added";
    EXPECT_EQ (label(), "My Lead");
    EXPECT_EQ (screen->presetBox.findPresetPath ("My Lead"), target.getFullPathName());

    // Moved away from the saved value first, so the match after loading can only come from the
    // file.
    cutoff.setValue (0.9, juce::sendNotificationSync);
    EXPECT_TRUE (screen->loadPresetFile (target.getFullPathName()));
    EXPECT_EQ (cutoff.getValue(), saved);
    EXPECT_TRUE (boxes.asked.empty());
}

TEST_F (StandaloneTest, CancellingTheSaveStillRescansAndAPlaceThatCannotBeWrittenIsReported)
{
    openScreen();
    Boxes boxes;

    // A preset that arrived meanwhile is listed after a cancelled save.
    ASSERT_TRUE (getUserPresetFolder().getChildFile ("Arrived").replaceWithText (writePresetText (makePanelAttributes (panel()))));
    {
        const ScopedFileDialogResponder cancel ([] (const FileDialogRequest&) { return juce::File(); });
        screen->buttonClicked (&screen->saveButton);
    }
    EXPECT_TRUE (screen->presetBox.findPresetPath ("Arrived").isNotEmpty());
    EXPECT_TRUE (boxes.asked.empty());

    // A file stands where the folder would have to be.
    const auto blocker = getUserPresetFolder().getChildFile ("in the way");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    {
        const ScopedFileDialogResponder chooser ([&] (const FileDialogRequest&) { return blocker.getChildFile ("Lost"); });
        screen->buttonClicked (&screen->saveButton);
    }
    ASSERT_EQ (boxes.asked.size(), 1u);
    EXPECT_EQ (boxes.asked[0].title, "The preset could not be saved");
    EXPECT_TRUE (boxes.asked[0].message.contains (blocker.getChildFile ("Lost").getFullPathName()));
    EXPECT_EQ (label(), "LEAD Cascading Sync") << "nothing claims the preset was saved";
}

TEST_F (StandaloneTest, ResetAsksFirstAndShowsInitOnlyWhenChosen)
{
    openScreen();

    // Yes has to come last. The loop uses one screen throughout, and once a reset has set the
    // label to "Init" nothing brings back the name that the other two answers expect.
    for (const auto answer : { MyAlertWindow::Answer::no, MyAlertWindow::Answer::dismissed, MyAlertWindow::Answer::yes })
    {
        Boxes boxes;
        boxes.answer = answer;
        screen->buttonClicked (&screen->resetButton);

        ASSERT_EQ (boxes.asked.size(), 1u);
        EXPECT_EQ (boxes.asked[0].title, "Are you sure you'd like to reset?");
        EXPECT_EQ (label(), answer == MyAlertWindow::Answer::yes ? "Init" : "LEAD Cascading Sync");
        EXPECT_EQ (screen->presetBox.currentPresetName, "LEAD Cascading Sync") << "the current preset stays";
    }
}

//==============================================================================
TEST_F (StandaloneTest, FixedSwitchesTheKnobsBetweenNotchesAndAFreeSlowDrag)
{
    openScreen();
    std::map<FixedSlider*, int> ownSensitivities;
    for (auto* slider : panel().sliders)
        ownSensitivities[slider] = slider->getMouseDragSensitivity();

    screen->buttonClicked (&screen->fixedButton);

    EXPECT_FALSE (panel().knobNotches);
    int knobs = 0;
    for (auto* slider : panel().sliders)
    {
        EXPECT_FALSE (slider->snapToAllowedValues) << slider->getName();
        const bool fader = slider->getSliderStyle() == juce::Slider::LinearVertical;
        // The sensitivity is the drag distance in pixels for the full range, so a larger number
        // means a slower knob. Knobs get 250 whatever they had before, while vertical faders keep
        // their own.
        EXPECT_EQ (slider->getMouseDragSensitivity(), fader ? ownSensitivities[slider] : 250) << slider->getName();
        knobs += fader ? 0 : 1;
    }
    // Guards against an empty pass: without knobs in the list the 250 would never have been
    // checked.
    EXPECT_GT (knobs, 30);
    EXPECT_EQ (screen->fixedButton.getNormalImage(), screen->fixedOffImage);

    screen->buttonClicked (&screen->fixedButton);

    EXPECT_TRUE (panel().knobNotches);
    for (auto* slider : panel().sliders)
    {
        EXPECT_TRUE (slider->snapToAllowedValues);
        // Coming back exactly requires each slider's own value to be remembered, as 250 does not
        // tell what it was before.
        EXPECT_EQ (slider->getMouseDragSensitivity(), ownSensitivities[slider]) << slider->getName();
    }
    EXPECT_EQ (screen->fixedButton.getNormalImage(), screen->fixedOnImage);
}

TEST_F (StandaloneTest, TheCloseButtonAsksTheShellToLeaveForHome)
{
    openScreen();
    screen->buttonClicked (&screen->xButton);

    EXPECT_EQ (shell.leaveQuestions, juce::StringArray ({ "Are you sure you want to close the synth?" }));
    EXPECT_TRUE (shell.goHomeAfter);
    EXPECT_TRUE (shell.helpVideoAfter);
}

//==============================================================================
TEST_F (StandaloneTest, OnlyAReadableDotMidFileIsTakenAndSpacePlaysItOnceItIsLoaded)
{
    openScreen();
    const auto folder = root.getChildFile ("midi");
    ASSERT_TRUE (folder.createDirectory());
    const auto good = writeMidiFile (folder.getChildFile ("tune.mid"));
    const auto capitals = writeMidiFile (folder.getChildFile ("TUNE.MID"));
    const auto longName = writeMidiFile (folder.getChildFile ("tune.midi"));
    const auto broken = folder.getChildFile ("broken.mid");
    // The name passes the extension rule and the text begins with a MIDI header's four letters, so
    // the refusal has to come from reading the content.
    ASSERT_TRUE (broken.replaceWithText ("MThd but not really a MIDI file"));

    const juce::KeyPress ctrlM ('m', juce::ModifierKeys::commandModifier, 0);
    const juce::KeyPress space (juce::KeyPress::spaceKey);
    auto& engine = *screen->host.engine;

    EXPECT_FALSE (screen->keyPressed (space)) << "Space is not taken before a MIDI file is loaded";
    EXPECT_FALSE (engine.playing.load());

    // A null refusal means the choice is dropped without a box. The extension has to match
    // exactly, capitals included, so "TUNE.MID" and "tune.midi" are refused though both were
    // written as proper MIDI files.
    struct Case { juce::File chosen; const char* refusal; };
    const Case cases[] {
        { juce::File(), nullptr },                                  // cancelled
        { capitals, "Must be a MIDI file with extension \".mid\"" },
        { longName, "Must be a MIDI file with extension \".mid\"" },
        { broken, "This file cannot be read as a MIDI file:\nbroken.mid" },
    };

    // These choices run before the good file, so midiFileLoaded can be checked as still false each
    // time. The responder refers to c and requests, which both outlast it within one pass.
    for (const auto& c : cases)
    {
        Boxes boxes;
        std::vector<FileDialogRequest> requests;
        const ScopedFileDialogResponder chooser ([&] (const FileDialogRequest& r) { requests.push_back (r); return c.chosen; });

        // Ctrl+M counts as handled whatever the dialog brings, even a cancel or a refusal.
        EXPECT_TRUE (screen->keyPressed (ctrlM));
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (requests[0].title, "Select Midi File...");
        EXPECT_EQ (requests[0].start, juce::File::getSpecialLocation (juce::File::userDesktopDirectory));
        EXPECT_FALSE (screen->midiFileLoaded) << c.chosen.getFileName();

        if (c.refusal == nullptr)
        {
            EXPECT_TRUE (boxes.asked.empty());
            continue;
        }

        ASSERT_EQ (boxes.asked.size(), 1u) << c.chosen.getFileName();
        EXPECT_EQ (boxes.asked[0].title, "Invalid File Choice");
        EXPECT_EQ (boxes.asked[0].message, c.refusal);
        EXPECT_EQ (boxes.asked[0].yesKeyword, "close");
        EXPECT_EQ (boxes.asked[0].noKeyword, "stay");
    }

    // Switched off by hand so that finding it on again below proves that loading a file turns it
    // on.
    engine.playbackAllowed = false;
    {
        Boxes boxes;
        const ScopedFileDialogResponder chooser ([&] (const FileDialogRequest&) { return good; });
        EXPECT_TRUE (screen->keyPressed (ctrlM));
        EXPECT_TRUE (boxes.asked.empty());
    }
    EXPECT_TRUE (screen->midiFileLoaded);
    EXPECT_TRUE (engine.playbackAllowed.load());

    // Space toggles: the first press starts the playing and the second stops it, and both count as
    // handled. With Shift held it is not taken, even though a file is loaded.
    EXPECT_TRUE (screen->keyPressed (space));
    EXPECT_TRUE (engine.playing.load());
    EXPECT_TRUE (screen->keyPressed (space));
    EXPECT_FALSE (engine.playing.load());
    EXPECT_FALSE (screen->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, 0)));
}

//==============================================================================
TEST_F (StandaloneTest, TheScreenOnItsPanel)
{
    openScreen();

    // The content component paints the dark module panel behind the screen.
    juce::Image image (juce::Image::ARGB, 652, 561, true);
    {
        juce::Graphics g (image);
        g.drawImageAt (EmbeddedPictures::get ("moduleBackground"), 0, 0);
        screen->paintEntireComponent (g, true);
    }
    saveScreenshot (image, "StandaloneScreen");

    // The buttons stand where the layout puts them, at their pictures' sizes.
    EXPECT_EQ (screen->host.getBounds(), juce::Rectangle<int> (4, 37, 645, 454));
    EXPECT_EQ (screen->presetBox.getBounds(), juce::Rectangle<int> (206, 520, 188, 25));
    // The bottom row fits together: the up button ends at 145 + 29 = 174, where the down button
    // begins, and that one ends at 202, four pixels before the preset box at 206. The host above
    // ends at 37 + 454 = 491, clear of the FIXED button's top at 508.
    EXPECT_EQ (screen->upButton.getBounds(), juce::Rectangle<int> (145, 518, 29, 32));
    EXPECT_EQ (screen->downButton.getBounds(), juce::Rectangle<int> (174, 518, 28, 32));
    EXPECT_EQ (screen->xButton.getBounds(), juce::Rectangle<int> (5, 2, 30, 31));
    EXPECT_EQ (screen->fixedButton.getBounds(), juce::Rectangle<int> (544, 508, 85, 45));
}

} // namespace
} // namespace tonequill::test
