// Loading preset documents into the panel and the engine: whole and partial
// documents, refused files, target patches with locked controls, the
// "Open..." chooser, and what applying a patch does to the toggles and boxes.

#include "PanelTestSupport.h"
#include "SynthTestRig.h"
#include "app/settings/ProgramValues.h"
#include "engine/audio/SynthAudioSourceLoader.h"
#include "synthpanel/PresetDocument.h"
#include "synthpanel/PresetLoader.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/dialogs/FileDialogs.h"

namespace tonequill::test
{
namespace
{

// Loads preset files into a real panel and a recording engine, so that what the controls show can
// be compared with what the engine was given. The helpers write a file into the temporary root,
// from raw text or from an array of floats, and return its path for the loader. Alerts are
// answered by a responder and collected, so a test can tell a refused file from a loaded one. The
// loader works on the panel and the responder on the fixture, which is why they are built last and
// released first. One test uses a built engine in place of the recording one.
class PresetLoading : public PanelDataTest
{
protected:
    std::unique_ptr<SynthComponent> panel;
    std::unique_ptr<PresetLoader> loader;
    // The alerts in the order they were asked for. A successful load is expected to leave this
    // empty.
    std::vector<MyAlertWindow::Request> boxes;
    // Answers alerts as long as it exists. Its callback holds a pointer to the fixture, so it must
    // not outlive it.
    std::unique_ptr<ScopedAlertResponder> responder;

    void SetUp() override
    {
        // Has to come first: it sets the default look-and-feel and empties the controller table
        // before the panel is built.
        PanelDataTest::SetUp();
        panel = std::make_unique<SynthComponent> (&owner);
        loader = std::make_unique<PresetLoader> (panel.get(), &owner);
        responder = std::make_unique<ScopedAlertResponder> ([this] (const MyAlertWindow::Request& request) {
            boxes.push_back (request);
            return MyAlertWindow::Answer::yes;
        });
    }

    void TearDown() override
    {
        responder.reset();
        loader.reset();
        // The panel has to go before the base class clears the default look-and-feel, and after
        // the loader, which was given a raw pointer to it.
        panel.reset();
        PanelDataTest::TearDown();
    }

    // Uses EXPECT because an ASSERT returns without a value, which does not compile in a function
    // that returns a string.
    juce::String writeFile (const juce::String& name, const juce::String& text)
    {
        const auto file = root.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (text));
        return file.getFullPathName();
    }

    // Writes each float unchanged, whatever control it belongs to. osc1Semi has no control and so
    // gets no attribute.
    juce::String writePreset (const juce::String& name, const std::array<float, kNumParameters>& patch)
    {
        const auto file = root.getChildFile (name);
        EXPECT_TRUE (writePresetFile (file, makeNumberFormAttributes (patch)));
        return file.getFullPathName();
    }

    // The value on display, which for a locked knob can differ from the one in owner.lastPatch.
    double shown (int index) const { return panel->getSlider (index)->getValue(); }
};

//==============================================================================
TEST_F (PresetLoading, APresetReachesThePanelAndTheEngine)
{
    auto patch = plainPatch();
    patch[Param::cutoff] = 0.5f;
    patch[Param::osc2Wave] = 4.0f;
    patch[Param::sync] = 1.0f;

    ASSERT_TRUE (loader->loadPresetFile (writePreset ("LEAD Plain", patch)));

    EXPECT_DOUBLE_EQ (shown (Param::cutoff), 0.5);
    EXPECT_EQ (panel->getComboBox (Param::osc2Wave)->getSelectedId(), 4);
    EXPECT_TRUE (panel->getToggle (Param::sync)->getToggleState());
    EXPECT_TRUE (panel->getToggle (Param::poly)->getToggleState());

    // All sound off first, every value in one call, and no edit callback on the way.
    EXPECT_EQ (owner.allSoundOffCount, 1);
    EXPECT_EQ (owner.restartCount, 1);
    EXPECT_EQ (owner.setAllCount, 1);
    // Single edits are recorded here, so an empty list shows that the controls were set without
    // reporting back to the engine.
    EXPECT_TRUE (owner.parametersSet.empty());
    // Compares the whole array, including osc1Semi. The file does not carry that one and it is
    // read as 0, so the check also relies on a 0 there in the plain patch.
    EXPECT_EQ (owner.lastPatch, patch);
    EXPECT_TRUE (boxes.empty());
}

TEST_F (PresetLoading, APartialDocumentReadsWhatIsMissingAsZero)
{
    // Both controls start away from what a missing value would give, so a reset can be told from a
    // value that was kept: filterType goes back to 1 while poly stays on.
    panel->getToggle (Param::poly)->setToggle (true, false);
    panel->getComboBox (Param::filterType)->setSelectedId (3, juce::dontSendNotification);

    // nan and inf are read as 0. 7e99 is finite but too big for a float, so it is read as the
    // largest float and then limited to the top of porta's range, 300.
    ASSERT_TRUE (loader->loadPresetFile (writeFile ("partial",
        "<Tonequill cutoff=\"0.5\" osc1On=\"1\" osc1Semi=\"12\" res=\"nan\" fm=\"inf\" porta=\"7e99\"/>")));

    EXPECT_DOUBLE_EQ (shown (Param::cutoff), 0.5);
    EXPECT_TRUE (panel->getToggle (Param::osc1On)->getToggleState());

    // Sliders with a minimum above 0 show it; every other missing slider is 0.
    EXPECT_NEAR (shown (Param::osc1PW), 0.12, 1.0e-6);
    EXPECT_NEAR (shown (Param::unisonDetune), 0.001, 1.0e-6);
    EXPECT_EQ (shown (Param::mainVol), 0.0);
    EXPECT_EQ (shown (Param::res), 0.0);
    EXPECT_EQ (shown (Param::fm), 0.0);
    EXPECT_EQ (shown (Param::porta), 300.0);

    // A box falls back to its nearest item; plain toggles go off; the radio
    // groups keep the member that is on.
    EXPECT_EQ (panel->getComboBox (Param::osc1Wave)->getSelectedId(), 1);
    // The nearest item to 0 is 2 here, as this box has no item 1.
    EXPECT_EQ (panel->getComboBox (Param::subWave)->getSelectedId(), 2);
    EXPECT_EQ (panel->getComboBox (Param::filterType)->getSelectedId(), 1);
    EXPECT_FALSE (panel->getToggle (Param::osc2On)->getToggleState());
    EXPECT_TRUE (panel->getToggle (Param::poly)->getToggleState());
    // The test never switched lfoMono on, so it is on from the panel's construction and the load
    // leaves it so.
    EXPECT_TRUE (panel->getToggle (Param::lfoMono)->getToggleState());

    // The engine gets the same values: finite, within range, osc1Semi untouched at 0.
    EXPECT_EQ (owner.lastPatch[Param::osc1Semi], 0.0f);
    EXPECT_EQ (owner.lastPatch[Param::res], 0.0f);
    EXPECT_EQ (owner.lastPatch[Param::fm], 0.0f);
    EXPECT_EQ (owner.lastPatch[Param::porta], 300.0f);
    EXPECT_FLOAT_EQ (owner.lastPatch[Param::osc1PW], 0.12f);
    // The engine gets the box's fallback and not the 0 that was read, so sound and display agree.
    EXPECT_EQ (owner.lastPatch[Param::osc1Wave], 1.0f);

    for (int i = 0; i < kNumParameters; ++i)
        EXPECT_TRUE (getAcceptedRange (i).contains (owner.lastPatch[(size_t) i])
                     || owner.lastPatch[(size_t) i] == getAcceptedRange (i).getEnd()) << parameterIds[(size_t) i];
}

TEST_F (PresetLoading, FilesThatAreNoPresetAreRefusedAndChangeNothing)
{
    // Set without notification so that the engine records nothing. The files that hold a cutoff
    // say 0.9, so a refused file that got through would show.
    panel->getSlider (Param::cutoff)->setValue (0.25, juce::dontSendNotification);

    struct Case { const char* why; juce::String path; };
    const Case cases[] {
        { "other case of the root",  writeFile ("lower", "<tonequill cutoff=\"0.9\"/>") },
        { "another root",            writeFile ("other", "<Vireon cutoff=\"0.9\"/>") },
        { "not XML",                 writeFile ("text", "cutoff = 0.9") },
        { "a second root",           writeFile ("two", "<Tonequill cutoff=\"0.9\"/><Tonequill/>") },
        { "missing",                 root.getChildFile ("nothing here").getFullPathName() },
        { "a folder",                root.getFullPathName() },
        { "no path",                 {} },
        { "a relative path",         "Presets/LEAD" },
    };

    for (const auto& c : cases)
    {
        // Emptied for each case, so the size check means exactly one alert per refused file.
        boxes.clear();
        EXPECT_FALSE (loader->loadPresetFile (c.path)) << c.why;
        ASSERT_EQ (boxes.size(), 1u) << c.why;
        EXPECT_FALSE (boxes[0].twoButtons);
        EXPECT_EQ (boxes[0].title, "Invalid File Choice");
        EXPECT_EQ (boxes[0].yesKeyword, "close");
        EXPECT_EQ (boxes[0].message, "The file you chose to open is not a Tonequill preset");
    }

    EXPECT_DOUBLE_EQ (shown (Param::cutoff), 0.25);
    // A refused file must not even silence held notes, so the document has to be checked before
    // the engine is touched.
    EXPECT_EQ (owner.allSoundOffCount, 0);
    EXPECT_EQ (owner.setAllCount, 0);
}

TEST_F (PresetLoading, ATargetPatchIsShownOnLockedControlsAndHeardAsItIs)
{
    auto preset = plainPatch();
    preset[Param::cutoff] = 0.5f;
    auto target = plainPatch();
    target[Param::cutoff] = 0.7f;

    panel->targetValues[Param::cutoff] = 0.2f;
    // With lockState 2 the knob takes its position from targetValues and not from the loaded
    // patch: 0.2 stays on display while 0.5 goes to the engine.
    panel->getSlider (Param::cutoff)->lockState = 2;

    // A preset: the locked knob keeps the target, the engine plays the preset.
    ASSERT_TRUE (loader->loadPresetFile (writePreset ("preset", preset)));
    EXPECT_FLOAT_EQ ((float) shown (Param::cutoff), 0.2f);
    EXPECT_EQ (owner.lastPatch[Param::cutoff], 0.5f);

    // A new target: it is in targetValues before it is shown, so the locked
    // knob shows the new target at once.
    ASSERT_TRUE (loader->loadTargetPatchFile (writePreset ("target", target)));
    EXPECT_EQ (panel->targetValues, target);
    EXPECT_FLOAT_EQ ((float) shown (Param::cutoff), 0.7f);
    EXPECT_EQ (owner.lastPatch, target);

    // The root element is never closed, so parsing fails. The target must be replaced only after
    // the document is accepted, which is why the former one is still complete below.
    ASSERT_FALSE (loader->loadTargetPatchFile (writeFile ("broken", "<Tonequill cutoff=\"0.3\"")));
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Invalid File Choice");
    EXPECT_EQ (boxes[0].message, "The loaded file is not a Tonequill preset.\nPlease contact " + supportEmailAddress);
    EXPECT_EQ (panel->targetValues, target);
}

TEST_F (PresetLoading, TheEnginePlaysThePresetWhileTheLockedKnobShowsTheTarget)
{
    // Declared before the engine, which is given its address, so that it is destroyed after it.
    juce::MidiKeyboardState keyboard;
    auto engine = SynthAudioSourceLoader::buildEngine (44100.0, &keyboard, nullptr);
    // Shares the fixture's panel but sends the patch to the built engine; the recording owner
    // takes no part in this load.
    PresetLoader engineLoader (panel.get(), engine.get());

    auto preset = plainPatch();
    preset[Param::cutoff] = 0.5f;
    panel->targetValues[Param::cutoff] = 0.2f;
    panel->getSlider (Param::cutoff)->lockState = 2;

    ASSERT_TRUE (engineLoader.loadPresetFile (writePreset ("preset", preset)));
    // No audio callback runs here, so the test itself makes the engine take over the loaded values
    // before they are read.
    engine->applyParameterChanges();

    EXPECT_FLOAT_EQ ((float) shown (Param::cutoff), 0.2f);
    // Reads the target and not the current value, which may still be gliding towards it.
    EXPECT_FLOAT_EQ (engine->getSynth()->getParameters()[Param::cutoff].getTarget(), 0.5f);
}

TEST_F (PresetLoading, TheOpenChooserStartsInTheLastFolderAndRemembersTheChoice)
{
    const auto folder = root.getChildFile ("Bass");
    ASSERT_TRUE (folder.createDirectory());
    const auto preset = folder.getChildFile ("BASS Round");
    ASSERT_TRUE (writePresetFile (preset, makeNumberFormAttributes (plainPatch())));

    // A copy, since the loader changes its own folder after a successful choice.
    const auto startFolder = loader->lastOpenFolder;
    EXPECT_EQ (startFolder, getUserDataFolder().getChildFile ("Vireon/Presets/User Presets"));

    // The responder captures this by reference, so assigning to it decides the next answer. An
    // empty file stands for a cancelled dialog.
    juce::File answer;
    std::vector<FileDialogRequest> requests;
    const ScopedFileDialogResponder chooser ([&] (const FileDialogRequest& r) { requests.push_back (r); return answer; });

    EXPECT_TRUE (loader->choosePresetFile().isEmpty());     // cancelled
    EXPECT_EQ (loader->lastOpenFolder, startFolder);
    EXPECT_EQ (owner.setAllCount, 0);

    answer = preset;
    EXPECT_EQ (loader->choosePresetFile(), preset.getFullPathName());
    EXPECT_EQ (owner.setAllCount, 1);
    EXPECT_EQ (loader->lastOpenFolder, folder);

    // Not a preset: the box, and the path all the same.
    answer = root.getChildFile ("notes.txt");
    ASSERT_TRUE (answer.replaceWithText ("hello"));
    // The path comes back even for a refused file, so a caller cannot take a non-empty result as
    // proof that something was loaded.
    EXPECT_EQ (loader->choosePresetFile(), answer.getFullPathName());
    EXPECT_EQ (boxes.size(), 1u);

    ASSERT_EQ (requests.size(), 3u);
    EXPECT_EQ (requests[0].kind, FileDialogRequest::Kind::openFile);
    EXPECT_EQ (requests[0].title, "Open...");
    EXPECT_EQ (requests[0].start, startFolder);
    // No name filter is set, which presets need because names such as "BASS Round" have no
    // extension.
    EXPECT_TRUE (requests[0].patterns.isEmpty());
    // The third dialog opens in the folder of the second choice. Its request is recorded before
    // notes.txt is returned, so that answer has no influence here.
    EXPECT_EQ (requests[2].start, folder);
}

TEST_F (PresetLoading, ThePanelWrittenAndReadBackIsUnchanged)
{
    auto patch = plainPatch();
    patch[Param::cutoff] = 0.38f;
    patch[Param::res] = 0.484f;
    patch[Param::mainVol] = -6.0f;
    patch[Param::osc2Semi] = 7.0f;
    ASSERT_TRUE (loader->loadPresetFile (writePreset ("first", patch)));

    const auto written = writePresetText (makePanelAttributes (*panel));
    // The file held the float nearest to 0.38, about 0.379999995. The slider turned it into the
    // double nearest to 0.38, so this text differs from the first file's.
    EXPECT_TRUE (written.contains (" cutoff=\"0.38000000000000000444\""));
    EXPECT_TRUE (written.contains (" mainVol=\"-6\""));

    ASSERT_TRUE (loader->loadPresetFile (writeFile ("second", written)));
    // Once the values have passed through the sliders, another load and write must not move them
    // any further.
    EXPECT_EQ (writePresetText (makePanelAttributes (*panel)), written);

    for (auto* s : panel->sliders)
        EXPECT_EQ (owner.lastPatch[(size_t) s->parameterIndex], (float) s->getValue()) << s->getName();
}

//==============================================================================
TEST_F (PresetLoading, AVoiceModeTurnedOnShowsItsPartnersOff)
{
    auto patch = plainPatch();
    // Loaded first so that poly is on, and the second patch really has to move the group to
    // another member.
    ASSERT_TRUE (loader->loadPresetFile (writePreset ("poly", patch)));

    patch[Param::poly] = 0.0f;
    patch[Param::mono] = 1.0f;
    patch[Param::voiceCount] = 3.0f;
    ASSERT_TRUE (loader->loadPresetFile (writePreset ("mono", patch)));

    auto& mono = *panel->getToggle (Param::mono);
    auto& poly = *panel->getToggle (Param::poly);
    EXPECT_TRUE (mono.getToggleState());
    EXPECT_FALSE (poly.getToggleState());
    EXPECT_FALSE (panel->getToggle (Param::legato)->getToggleState());

    // The lamp array holds the lit variants first and the unlit ones from kNumLampVariants on;
    // these two are the first of each half.
    const auto onLamp = panel->toggleLamps[0], offLamp = panel->toggleLamps[kNumLampVariants];
    EXPECT_EQ (mono.getNormalImage(), onLamp);
    // Checked apart from the toggle state, because a button switched off through its partner has
    // to change its picture as well.
    EXPECT_EQ (poly.getNormalImage(), offLamp);
    EXPECT_EQ (panel->getToggle (Param::legato)->getNormalImage(), offLamp);

    // Toggles come before boxes: the patch's voice count stands although
    // mono greys items 2 to 6.
    EXPECT_EQ (panel->getComboBox (Param::voiceCount)->getSelectedId(), 3);
    EXPECT_FALSE (panel->getComboBox (Param::voiceCount)->isItemEnabled (3));
    // Switching the partners off must not reach the engine as single edits either.
    EXPECT_TRUE (owner.parametersSet.empty());
}

TEST_F (PresetLoading, ABoxShowsTheItemNearestToAValueItDoesNotHave)
{
    const auto& waves = *panel->getComboBox (Param::osc1Wave);   // items 1, 2, 4, 5

    struct Case { int id; int shown; };
    // 3 is as far from 2 as from 4, and the lower item wins. Ids outside the list go to the end
    // they are closest to: -3 to 1 and 9 to 5.
    for (auto c : { Case { 1, 1 }, Case { 3, 2 }, Case { 4, 4 }, Case { 0, 1 }, Case { -3, 1 }, Case { 9, 5 } })
        EXPECT_EQ (findNearestItemId (waves, c.id), c.shown) << c.id;

    // A box without items gives 0, the id a ComboBox uses for no selection.
    EXPECT_EQ (findNearestItemId (juce::ComboBox(), 3), 0);

    // velDest 5 is heard by the engine but shown as the last item.
    auto patch = plainPatch();
    patch[Param::velDest] = 5.0f;
    ASSERT_TRUE (loader->loadPresetFile (writePreset ("velocity", patch)));
    EXPECT_EQ (panel->getComboBox (Param::velDest)->getSelectedId(), 4);
    // 5 is passed on as it is, unlike the missing osc1Wave in the partial document, where 0 became
    // 1. A box can therefore show a different value from the one the engine has.
    EXPECT_EQ (owner.lastPatch[Param::velDest], 5.0f);
}

} // namespace
} // namespace tonequill::test
