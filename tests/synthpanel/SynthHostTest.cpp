// The synth host: the engine built on its loader thread, the panel made once
// and played through the owner's mixer, the host destroyed while its loader
// still builds, the re-sync after a device change, the reset patch, and
// example sequences setting the tempo.

#include "HostTestSupport.h"
#include "SynthTestRig.h"
#include "app/settings/ProgramValues.h"
#include "synthpanel/PresetDocument.h"
#include "ui/alerts/MyAlertWindow.h"

namespace tonequill::test
{
namespace
{

// Returns the largest absolute sample over both channels and all the blocks, or 0 when no blocks
// are asked for. The source must be prepared already. Eight blocks are 8 x 512 = 4096 samples,
// about 93 ms at 44100 Hz.
float renderPeak (juce::AudioSource& source, int blocks)
{
    juce::AudioBuffer<float> buffer (2, 512);
    float peak = 0.0f;

    for (int i = 0; i < blocks; ++i)
    {
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));
        peak = std::max (peak, buffer.getMagnitude (0, buffer.getNumSamples()));
    }

    return peak;
}

//==============================================================================
TEST_F (HostTest, TheEngineLoadsThenThePanelIsMadeOnceAndPlaysThroughTheMixer)
{
    hostOwner.mixer.prepareToPlay (512, 44100.0);
    host = std::make_unique<SynthHostComponent> (hostOwner, false);
    EXPECT_EQ (host->getName(), "SynthHostComponent");
    EXPECT_FALSE (host->isVisible());
    EXPECT_EQ (host->panel, nullptr);

    host->createSynthPanel();   // too early: nothing happens
    ASSERT_TRUE (waitUntilLoaded());
    ASSERT_NE (host->engine, nullptr);
    // Loading builds the engine only. The panel needs its own createSynthPanel call afterwards,
    // and rendering stays off until then.
    EXPECT_EQ (host->panel, nullptr);
    EXPECT_FALSE (host->engine->renderOn.load());

    host->createSynthPanel();
    auto* panel = host->panel.get();
    ASSERT_NE (panel, nullptr);
    ASSERT_NE (host->presetLoader, nullptr);
    EXPECT_TRUE (host->isVisible());
    EXPECT_TRUE (host->engine->renderOn.load());
    EXPECT_EQ (host->presetLoader->resetFilePath, contentFolder + "Challenges/Reset");
    EXPECT_EQ (host->presetLoader->lastOpenFolder, getUserDataFolder().getChildFile ("Vireon/Presets/User Presets"));

    host->createSynthPanel();
    EXPECT_EQ (host->panel.get(), panel);

    host->setBounds (0, 0, SynthHostComponent::kWidth, SynthHostComponent::kHeight);
    // The panel covers rows 0 to 375 and the controller starts at 375, so they share one row; the
    // controller ends at 375 + 79 = 454.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 645, 376));
    EXPECT_EQ (host->controller->getBounds(), juce::Rectangle<int> (0, 375, 645, 79));

    // A note from the on-screen keyboard's state sounds from the mixer.
    host->presetLoader->applyPatch (plainPatch());
    // Silence is checked first, so that the level measured after noteOn can be put down to the
    // note.
    EXPECT_LT (renderPeak (hostOwner.mixer, 4), 1.0e-6f);
    host->keyboardState.noteOn (1, 60, 0.8f);
    EXPECT_GT (renderPeak (hostOwner.mixer, 8), 0.05f);

    host.reset();   // out of the mixer before it goes
    // The note was not released, so it is the host's leaving that silences the mixer.
    EXPECT_LT (renderPeak (hostOwner.mixer, 1), 1.0e-6f);
}

TEST_F (HostTest, AHostDestroyedWhileItsLoaderBuildsWaitsForIt)
{
    // Counts the hosts whose loader had not finished when looked at. A fast machine might finish
    // one in time, so four are tried and at least one must have been caught building; otherwise
    // the destructor's wait would not have been put to the test.
    int stillBuilding = 0;

    for (int i = 0; i < 4; ++i)
    {
        host = std::make_unique<SynthHostComponent> (hostOwner, false);
        stillBuilding += host->loaded.load() ? 0 : 1;
        host.reset();
    }

    EXPECT_GT (stillBuilding, 0);

    host = std::make_unique<SynthHostComponent> (hostOwner, true);
    ASSERT_TRUE (waitUntilLoaded());
    host.reset();   // loaded, never shown: nothing to take out of the mixer
}

TEST_F (HostTest, TheResyncAppliesEveryParameterButTheVoiceModeOnceMore)
{
    makeHost();
    host->presetLoader->applyPatch (plainPatch());
    host->engine->applyParameterChanges();   // no device: the test applies as the audio thread would

    host->resyncEngine();

    const auto& parameters = synth().getParameters();
    for (int i = 0; i < kNumParameters; ++i)
    {
        const bool voiceMode = i == Param::mono || i == Param::legato || i == Param::poly;
        // The earlier apply left no change waiting, so each count here comes from the re-sync: 1
        // for a parameter sent again, 0 for the three voice mode ones.
        EXPECT_EQ (parameters[i].changeCount.load(), voiceMode ? 0 : 1) << parameterIds[(size_t) i];
    }

    host->engine->applyParameterChanges();
    for (int i = 0; i < kNumParameters; ++i)
        EXPECT_EQ (parameters[i].changeCount.load(), 0) << parameterIds[(size_t) i];

    EXPECT_FLOAT_EQ (parameters[Param::cutoff].applied, 0.96f);
}

//==============================================================================
TEST_F (HostTest, ResetLoadsTheResetPatchOrSaysWhyNot)
{
    const juce::File resetFile (contentFolder + "Challenges/Reset");
    auto resetPatch = plainPatch();
    resetPatch[Param::cutoff] = 0.5f;
    resetPatch[Param::voiceCount] = 4.0f;

    enum class File { valid, missing, corrupt, otherRoot };
    using Answer = MyAlertWindow::Answer;

    struct Case
    {
        const char* why;
        bool askFirst;
        Answer answer;
        File file;
        // This does not tell whether a patch was loaded: it is true for a missing or corrupt file
        // too, and false only when the question is not answered with yes. The loaded field holds
        // the other half.
        bool result;
        const char* box;    // the box after the question, or nullptr
        bool loaded;
    };

    const Case cases[] {
        { "no question",       false, Answer::yes,       File::valid,     true,  nullptr, true },
        { "asked, reset",      true,  Answer::yes,       File::valid,     true,  nullptr, true },
        { "asked, go back",    true,  Answer::no,        File::valid,     false, nullptr, false },
        { "asked, Escape",     true,  Answer::dismissed, File::valid,     false, nullptr, false },
        { "file missing",      false, Answer::yes,       File::missing,   true,  "Uh Oh! The reset file is missing", false },
        { "file not XML",      false, Answer::yes,       File::corrupt,   true,  "Cannot reset synth. Reset file is corrupt.", false },
        { "another root",      true,  Answer::yes,       File::otherRoot, true,  "Cannot reset synth. Reset file is corrupt.", false },
    };

    makeHost();
    auto& panel = *host->panel;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        // Clears away the file of the case before; the missing case writes none and relies on
        // this.
        resetFile.deleteFile();
        resetFile.getParentDirectory().createDirectory();

        bool written = true;
        if (c.file == File::valid)
            written = writePresetFile (resetFile, makeNumberFormAttributes (resetPatch));
        else if (c.file == File::corrupt)
            written = resetFile.replaceWithText ("<Tonequill cutoff=\"0.5\"");
        else if (c.file == File::otherRoot)
            written = resetFile.replaceWithText ("<tonequill cutoff=\"0.5\"/>");
        ASSERT_TRUE (written);

        // Marks the panel so that a load can be told from none: the cutoff is 0.25 against the
        // patch's 0.5, for example. A reset that loads nothing must leave these marks alone. The
        // cases share one panel, so they are set anew each time.
        panel.getSlider (Param::cutoff)->setValue (0.25, juce::dontSendNotification);
        panel.userValues.fill (-1.0f);
        panel.polyVoiceCount = 5;

        std::vector<MyAlertWindow::Request> boxes;
        // Starts as true so that false can only have been read inside a box, which is why it is
        // checked only when one appeared. With two boxes the later reading stays.
        bool keyboardWantedFocusDuringBoxes = true;
        const ScopedAlertResponder responder ([&] (const MyAlertWindow::Request& request) {
            boxes.push_back (request);
            keyboardWantedFocusDuringBoxes = host->controller->keyboard->getWantsKeyboardFocus();
            return request.twoButtons ? c.answer : Answer::yes;
        });

        EXPECT_EQ (host->resetSynth (c.askFirst), c.result);
        EXPECT_TRUE (host->controller->keyboard->getWantsKeyboardFocus());

        // For "another root" this is 1 + 1 = 2, first the question and then the report; "asked, go
        // back" gives 1 + 0 = 1.
        size_t expectedBoxes = (c.askFirst ? 1u : 0u) + (c.box != nullptr ? 1u : 0u);
        ASSERT_EQ (boxes.size(), expectedBoxes);
        if (! boxes.empty())
        {
            EXPECT_FALSE (keyboardWantedFocusDuringBoxes);
        }

        if (c.askFirst)
        {
            EXPECT_TRUE (boxes[0].twoButtons);
            EXPECT_EQ (boxes[0].title, "Are you sure you'd like to reset?");
            EXPECT_EQ (boxes[0].yesKeyword, "reset");
            EXPECT_EQ (boxes[0].noKeyword, "go back");
        }

        if (c.box != nullptr)
        {
            EXPECT_EQ (boxes.back().title, c.box);
            EXPECT_EQ (boxes.back().message, "Please contact " + supportEmailAddress);
            EXPECT_FALSE (boxes.back().twoButtons);
        }

        if (c.loaded)
        {
            EXPECT_DOUBLE_EQ (panel.getSlider (Param::cutoff)->getValue(), 0.5);
            EXPECT_EQ (panel.getComboBox (Param::voiceCount)->getSelectedId(), 4);
            EXPECT_EQ (panel.userValues, resetPatch);
            // The panel's polyVoiceCount is separate from the voiceCount choice: this patch
            // selects id 4 there and still brings the count from 5 to 2.
            EXPECT_EQ (panel.polyVoiceCount, 2);
        }
        else
        {
            EXPECT_DOUBLE_EQ (panel.getSlider (Param::cutoff)->getValue(), 0.25);
            EXPECT_EQ (panel.userValues[Param::cutoff], -1.0f);
            EXPECT_EQ (panel.polyVoiceCount, 5);
        }
    }
}

TEST_F (HostTest, AnExampleSequenceSetsTheTempoForTheSyncedLfo)
{
    makeHost();
    host->presetLoader->applyPatch (plainPatch());
    // Without a notification the slider's listeners do not hear of the new rate, so the target
    // read below has to be worked out when a sequence is loaded.
    host->panel->getSlider (Param::lfoRate)->setValue (3.0, juce::dontSendNotification);   // two cycles a beat

    const auto fileWithTempo = [] (double secondsPerQuarter)
    {
        juce::MidiMessageSequence track;
        // Tempo events hold microseconds per quarter note: 0.5 s becomes 500000, which is 60 / 0.5
        // = 120 beats a minute.
        auto tempo = juce::MidiMessage::tempoMetaEvent ((int) (secondsPerQuarter * 1.0e6));
        tempo.setTimeStamp (0.0);
        track.addEvent (tempo);
        track.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0.0);
        track.addEvent (juce::MidiMessage::noteOff (1, 60), 1.0);
        juce::MidiFile file;
        file.addTrack (track);
        return file;
    };

    struct Case { double secondsPerQuarter; double tempo; };
    for (auto c : { Case { 0.5, 120.0 }, Case { 0.4, 150.0 } })
    {
        host->loadMidiSequence (fileWithTempo (c.secondsPerQuarter));
        EXPECT_DOUBLE_EQ (host->engine->getTempo(), c.tempo);
        // Two cycles a beat at 120 beats a minute are 2 x 120 / 60 = 4 cycles a second, and at 150
        // they are 5. The second case shows that a new file replaces the earlier tempo.
        EXPECT_FLOAT_EQ (synth().getParameters()[Param::lfoRate].getTarget(), (float) (2.0 * c.tempo / 60.0));
    }

    // A file without tracks changes nothing; a playing example stops first.
    host->engine->togglePlayback (false, false);
    ASSERT_TRUE (host->engine->playing.load());
    host->loadMidiSequence (juce::MidiFile());
    EXPECT_FALSE (host->engine->playing.load());
    EXPECT_DOUBLE_EQ (host->engine->getTempo(), 150.0);
}

TEST_F (HostTest, KnownMidiInputsAreFoundByIdentifierOrName)
{
    juce::Array<juce::MidiDeviceInfo> available;
    available.add ({ "Keystation 49", "hw:1,0" });
    available.add ({ "Keystation 49", "hw:2,0" });
    available.add ({ "Pads", "hw:3,0" });

    // A known entry may be a name or an identifier. The shared name "Keystation 49" brings both
    // devices, in the order they are available; "Pads" and "hw:3,0" mean the same one, which is
    // listed once; "Gone" matches nothing and is passed over.
    struct Case { juce::StringArray known; juce::StringArray identifiers; };
    const Case cases[] {
        { {}, {} },
        { { "Pads" }, { "hw:3,0" } },
        { { "hw:2,0" }, { "hw:2,0" } },
        { { "Keystation 49" }, { "hw:1,0", "hw:2,0" } },
        { { "Pads", "hw:3,0", "Gone" }, { "hw:3,0" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (findKnownMidiInputs (c.known, available), c.identifiers) << c.known.joinIntoString (", ");
}

} // namespace
} // namespace tonequill::test
