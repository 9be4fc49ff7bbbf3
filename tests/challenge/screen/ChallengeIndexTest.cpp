// "Index.xml" as one table of definitions: what each one shows, locks and
// offers on the panel, what it puts in the screen's lists, the grading
// sheet and the reset patch, and which ones make the folder corrupt. The
// rules of integers, booleans and tags are checked through the rows.

#include "ChallengeTestSupport.h"
#include "challenge/screen/ChallengeIndex.h"
#include "engine/parameters/ParameterNotches.h"
#include "synthpanel/PresetFolders.h"

namespace tonequill::test
{
namespace
{

// Builds a challenge screen from one "Index.xml" per table row and looks at what the definition
// did to the panel, the screen's lists, the grading sheet and the reset path. The parameterised
// test writes the row's text and two sequences, compares the outcome of makeScreen with the row,
// and then runs the row's own check, which reads the screen through the fixture's helpers.
// Separate tests cover what a row cannot express: files missing from disk, the seed of the shuffle
// and the rule for file names. The fixture is declared ahead because the table's function pointers
// take it as their argument.
class IndexTest;
using Check = void (*) (IndexTest&);

// The checks are lambdas without captures, which convert to plain function pointers, so a check
// can use nothing but the fixture it is handed.
struct IndexCase
{
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    const char* xml;
    // The expected return value of makeScreen; false also means that the corrupt message is
    // expected.
    bool loads;
    Check check;    // may be null
};

class IndexTest : public ChallengeTest,
                  public ::testing::WithParamInterface<IndexCase>
{
public:
    // A child that does not exist counts as not shown, so a false result does not prove that the
    // name is known to the panel. Visibility is the child's own flag, whatever its parents' flags
    // are.
    bool shown (const char* name)
    {
        auto* child = panel().findPanelChild (name);
        return child != nullptr && child->isVisible();
    }

    // Looks for the parameter among the sliders, then the combo boxes, then the toggles. The last
    // lookup is not tested for null, so the index must belong to a parameter that has a control on
    // the panel.
    int lockState (int index)
    {
        if (auto* s = panel().getSlider (index)) return s->lockState.load();
        if (auto* b = panel().getComboBox (index)) return b->lockState.load();
        return panel().getToggle (index)->lockState.load();
    }

    // Lists the choices as "TEXT=id" in their order, so one comparison covers wording, id and
    // position. The parameter must be one with a combo box.
    juce::StringArray items (int index)
    {
        juce::StringArray texts;
        auto* box = panel().getComboBox (index);

        // A picture box keeps its choices in a list of its own, so it is read from there; other
        // boxes answer through the usual combo box calls.
        if (auto* pictureBox = dynamic_cast<ComboImageBox*> (box))
            for (const auto& item : pictureBox->items)
                texts.add (item.text + "=" + juce::String (item.id));
        else
            for (int i = 0; i < box->getNumItems(); ++i)
                texts.add (box->getItemText (i) + "=" + juce::String (box->getItemId (i)));

        return texts;
    }

    int selected (int index) { return panel().getComboBox (index)->getSelectedId(); }
    // The number read from the lock element, which can differ from the lock state: osc1Wave at 2
    // keeps 2 here while its control is free.
    int unlockValue (int index) { return screen->scoreSheet->unlockValues[(size_t) index]; }
    // Ends in a slash because the reset path is compared as plain text, with the rest appended.
    juce::String folderPath() const { return folder.getFullPathName() + "/"; }
};

// Two patches with a sequence each, for rows that are about something else. It is a macro so that
// the compiler can join it with the literals around it. The attribute names differ between the two
// lists on purpose of no rule: order and values are what count.
#define PATCHES_AB "<presets x=\"A\" y=\"B\"/><midiseqs p0=\"A\" p1=\"B\"/>"

// In general a lock value of 0, or none, hides a control and locks it, and another number shows
// it. The rows that load come first, each with its exception or option; the corrupt ones follow,
// most of them without a check because the shared test already compares the message.
const IndexCase kCases[] {
    { "OnlyTheCutoff", "<c><locks cutoff=\"1\"/>" PATCHES_AB "</c>", true, [] (IndexTest& t) {
        EXPECT_TRUE (t.shown ("cutoff"));
        EXPECT_TRUE (t.shown ("cutoffLabel"));
        EXPECT_EQ (t.lockState (Param::cutoff), 0);
        EXPECT_EQ (t.unlockValue (Param::cutoff), 1);

        for (int i = 0; i < kNumParameters; ++i)
        {
            // Parameters without a control on the panel are passed over, since lockState would
            // have nothing to read for them.
            if (i == Param::cutoff || t.panel().getControl (i) == nullptr)
                continue;

            SCOPED_TRACE (parameterIds[(size_t) i]);
            EXPECT_FALSE (t.panel().getControl (i)->isVisible());
            // Hidden controls are locked too, so the user cannot change a value that the challenge
            // does not ask about.
            EXPECT_EQ (t.lockState (i), 2);
            EXPECT_EQ (t.unlockValue (i), 0);
        }

        for (auto* heading : t.panel().headerCaptions)
            EXPECT_FALSE (heading->isVisible()) << heading->getName();

        EXPECT_FALSE (t.shown ("resLabel"));
        // The wheels sit in the controller strip and not on the panel, and need attributes of
        // their own to appear.
        EXPECT_FALSE (t.screen->synthHost->controller->mwSlider->isVisible());
        EXPECT_FALSE (t.screen->synthHost->controller->pbSlider->isVisible());
    } },

    { "TheListsInFileOrderThePlayOrderShuffled", "<c><locks cutoff=\"1\"/>"
      "<presets p0=\"A\" p1=\"B\" p2=\"C\" p3=\"D\" p4=\"E\" p5=\"F\"/>"
      "<midiseqs p0=\"A\" p1=\"B\" p2=\"A\" p3=\"B\" p4=\"A\" p5=\"B\"/><primary p0=\"cutoff\" p1=\"res\"/></c>",
      true, [] (IndexTest& t) {
        EXPECT_EQ (t.screen->presetNames, juce::StringArray ({ "A", "B", "C", "D", "E", "F" }));
        // The sequences repeat A and B because the test writes just those two files. Repeated
        // names are allowed and keep their places.
        EXPECT_EQ (t.screen->midiNames, juce::StringArray ({ "A", "B", "A", "B", "A", "B" }));
        EXPECT_TRUE (t.screen->resetNames.isEmpty());
        EXPECT_EQ (t.screen->progress.presetCount, 6);
        EXPECT_EQ (t.screen->progress.presetIndex, 0);
        EXPECT_EQ (t.screen->progress.scores, juce::Array<float> ({ 0, 0, 0, 0, 0, 0 }));
        EXPECT_EQ (t.screen->scoreSheet->primaryParameters, juce::StringArray ({ "cutoff", "res" }));

        // Sorted as a copy, the play order must give 0 to 5, which proves that each patch is
        // played once and none is lost.
        auto order = t.screen->randInts;
        order.sort();
        EXPECT_EQ (order, juce::Array<int> ({ 0, 1, 2, 3, 4, 5 }));
        // Six patches have 720 orders, so a shuffle is unlikely to end in file order by luck.
        EXPECT_NE (t.screen->randInts, juce::Array<int> ({ 0, 1, 2, 3, 4, 5 }));

        EXPECT_TRUE (t.screen->nextButton->isEnabled());
        // Without customReset the reset patch is the common one and not a file of the challenge
        // folder.
        EXPECT_EQ (t.screen->synthHost->presetLoader->resetFilePath, getResetFilePath());
    } },

    { "TagsWithoutCaseAttributeNamesExactly",
      "<CHALLENGE><Locks cutoff=\"1\" RES=\"1\"/><PRESETS p0=\"A\"/><MidiSeqs p0=\"A\"/></CHALLENGE>", true,
      [] (IndexTest& t) {
        EXPECT_TRUE (t.shown ("cutoff"));
        // The attribute was written as RES. Tags are matched in either case but attribute names
        // are not, so it unlocks nothing.
        EXPECT_FALSE (t.shown ("res"));
        EXPECT_EQ (t.screen->presetNames, juce::StringArray ({ "A" }));
    } },

    { "IntegersAreTheirLeadingNumber", "<c><locks cutoff=\" 2x\" res=\"x2\" key=\"-1\" filterLabel=\"0.9\"/>"
      PATCHES_AB "</c>", true, [] (IndexTest& t) {
        // " 2x" reads as 2: leading space is skipped and reading stops at the first character that
        // is no digit.
        EXPECT_TRUE (t.shown ("cutoff"));
        EXPECT_EQ (t.unlockValue (Param::cutoff), 2);
        // "x2" has no leading number and reads as 0, the same as a missing attribute.
        EXPECT_FALSE (t.shown ("res"));
        EXPECT_EQ (t.lockState (Param::res), 2);
        // A negative number is not 0, so the control is shown.
        EXPECT_TRUE (t.shown ("key"));
        EXPECT_EQ (t.unlockValue (Param::key), -1);
        // "0.9" stops at the point and reads as 0, so the heading stays hidden; nothing is
        // rounded.
        EXPECT_FALSE (t.shown ("filterLabel"));
    } },

    { "HeadingsByTheirOwnValues", "<c><locks filterLabel=\"1\" reverbLabel=\"3\"/>" PATCHES_AB "</c>", true,
      [] (IndexTest& t) {
        // Goes through all the headings, so one that appeared without being named would fail. A
        // value of 3 shows a heading just as 1 does.
        for (auto* heading : t.panel().headerCaptions)
            EXPECT_EQ (heading->isVisible(), heading->getName() == "filterLabel" || heading->getName() == "reverbLabel")
                << heading->getName();
    } },

    { "OscMixShowsItsEnds", "<c><locks oscMix=\"1\"/>" PATCHES_AB "</c>", true, [] (IndexTest& t) {
        EXPECT_TRUE (t.shown ("oscMix"));
        // The two end labels have no attribute in this row; they follow the slider.
        EXPECT_TRUE (t.panel().oscMix1Label->isVisible());
        EXPECT_TRUE (t.panel().oscMix2Label->isVisible());
    } },

    { "OscMixHiddenHidesItsEnds", "<c><locks cutoff=\"1\"/>" PATCHES_AB "</c>", true, [] (IndexTest& t) {
        EXPECT_FALSE (t.panel().oscMix1Label->isVisible());
        EXPECT_FALSE (t.panel().oscMix2Label->isVisible());
    } },

    { "Osc1WaveTwoIsShownWithItsReducedChoices", "<c><locks osc1Wave=\"2\"/>" PATCHES_AB "</c>", true,
      [] (IndexTest& t) {
        EXPECT_TRUE (t.shown ("osc1Wave"));
        // For this selector 2 does not lock at set-up, unlike mwDest further down, where the same
        // value does.
        EXPECT_EQ (t.lockState (Param::osc1Wave), 0);
        EXPECT_EQ (t.items (Param::osc1Wave), juce::StringArray ({ "SAW=1", "PULSE=2" }));
        EXPECT_EQ (t.selected (Param::osc1Wave), 1);
        EXPECT_EQ (t.unlockValue (Param::osc1Wave), 2);
    } },

    { "Osc1WaveWithEveryWave", "<c><locks osc1Wave=\"1\" osc1Tri=\"true\" osc1Sine=\"Y\" osc2Tri=\"1\"/>"
      PATCHES_AB "</c>", true, [] (IndexTest& t) {
        // Each further wave has its own switch, and "true" and "Y" both count as true. The ids
        // stay fixed and are not renumbered, so triangle is 4 although it is the third choice.
        EXPECT_EQ (t.items (Param::osc1Wave), juce::StringArray ({ "SAW=1", "PULSE=2", "TRIANGLE=4", "SINE=5" }));
        // The cast to a reference throws if the box is of another kind, so the test fails there
        // and does not go on with a null pointer.
        auto& box = dynamic_cast<ComboImageBox&> (*t.panel().getComboBox (Param::osc1Wave));
        // Compares addresses: the item points at the panel's own icon and not at a copy.
        EXPECT_EQ (box.items[2].picture, &t.panel().triangleIcon);
        EXPECT_EQ (box.items[3].picture, &t.panel().sineIcon);
        EXPECT_EQ (t.lockState (Param::osc2Wave), 2);   // its own value is 0
    } },

    { "LfoTriangleOnly", "<c><locks lfoWave=\"1\" lfoTriOnly=\"t\"/>" PATCHES_AB "</c>", true, [] (IndexTest& t) {
        EXPECT_EQ (t.items (Param::lfoWave), juce::StringArray ({ "TRIANGLE=2" }));
        // The one choice left has the id 2, so the selection must move there; an id of 1 would
        // match nothing in the list.
        EXPECT_EQ (t.selected (Param::lfoWave), 2);
    } },

    { "LfoEveryWave", "<c><locks lfoWave=\"1\" lfoTriOnly=\"false\"/>" PATCHES_AB "</c>", true, [] (IndexTest& t) {
        // With the switch false the list holds all four waves, and triangle keeps the id it has
        // when it is alone.
        EXPECT_EQ (t.items (Param::lfoWave), juce::StringArray ({ "TRIANGLE=2", "SAW=3", "PULSE=5", "S&H=6" }));
    } },

    { "TheOtherSelectorsOptions", "<c><locks filterType=\"1\" bandPass=\"1\" lfoDest=\"1\" lfoPitchOsc2=\"1\""
      " mEnvDest=\"1\" mEnvDestFM=\"1\" velDest=\"1\" velDestEnv=\"1\"/>" PATCHES_AB "</c>", true,
      [] (IndexTest& t) {
        // Each option switched on adds its entry to the ones that are there anyway, and the gaps
        // in the ids show which were left out.
        EXPECT_EQ (t.items (Param::filterType), juce::StringArray ({ "LOW PASS=1", "BAND PASS=4" }));
        EXPECT_EQ (t.items (Param::lfoDest), juce::StringArray ({ "OFF=1", "PITCH=2", "PITCH OSC 2=4", "PW=5",
                                                                   "VOLUME=8", "CUTOFF=9", "PAN=10" }));
        EXPECT_EQ (t.items (Param::mEnvDest), juce::StringArray ({ "OFF=1", "PITCH=4", "FM=5" }));
        EXPECT_EQ (t.items (Param::velDest), juce::StringArray ({ "OFF=1", "FILTER ENV=4" }));
        EXPECT_EQ (t.lockState (Param::velDest), 0);
    } },

    { "MwDestTwoIsShownButLocked", "<c><locks mwDest=\"2\" mwCutoff=\"1\"/>" PATCHES_AB "</c>", true,
      [] (IndexTest& t) {
        EXPECT_TRUE (t.shown ("mwDest"));
        // The user sees this selector but cannot change it, and the option for the cutoff in the
        // same element does not free it.
        EXPECT_EQ (t.lockState (Param::mwDest), 2);
        EXPECT_EQ (t.unlockValue (Param::mwDest), 2);
    } },

    { "MwDestTrueIsRefilled", "<c><locks mwDest=\"1\" mwRes=\"1\" mwLFORate=\"1\"/>" PATCHES_AB "</c>", true,
      [] (IndexTest& t) {
        EXPECT_EQ (t.lockState (Param::mwDest), 0);
        // OFF is there without being asked for, and each destination named in the lock element is
        // added under its fixed id.
        EXPECT_EQ (t.items (Param::mwDest), juce::StringArray ({ "OFF=1", "RES=3", "LFO RATE=5" }));
        // The refill leaves OFF selected.
        EXPECT_EQ (t.selected (Param::mwDest), 1);
    } },

    { "WithoutAAmp2TheAttackLosesItsNotchAtTwo", "<c><locks aAmpEnv=\"1\"/>" PATCHES_AB "</c>", true,
      [] (IndexTest& t) {
        const auto& notches = t.panel().aAmpEnv->allowedValues;
        EXPECT_FALSE (notches.contains (2.0f));
        // Exactly one notch fewer than the parameter's full set, so removing the one at 2 took no
        // other with it.
        EXPECT_EQ (notches.size(), getParameterNotches (Param::aAmpEnv).size - 1);
    } },

    { "WithAAmp2TheAttackKeepsItsNotches", "<c><locks aAmpEnv=\"1\" aAmp2=\"true\"/>" PATCHES_AB "</c>", true,
      [] (IndexTest& t) {
        EXPECT_EQ (t.panel().aAmpEnv->allowedValues.size(), getParameterNotches (Param::aAmpEnv).size);
    } },

    { "WheelsAndVelocityColours", "<c><locks modWheel=\"1\" velColor=\"1\"/>" PATCHES_AB "</c>", true,
      [] (IndexTest& t) {
        auto& strip = *t.screen->synthHost->controller;
        EXPECT_TRUE (strip.mwSlider->isVisible());
        EXPECT_TRUE (strip.mwLabel->isVisible());
        // The two wheels are independent: showing one leaves the other and its label hidden.
        EXPECT_FALSE (strip.pbSlider->isVisible());
        EXPECT_FALSE (strip.pbLabel->isVisible());

        // The keys follow the velocity destination of each patch.
        auto patch = plainPatch();
        patch[Param::velDest] = 2;
        // Has to be set before applyPatch, which would otherwise take the velocity destination
        // from the old hidden values.
        t.panel().targetValues = patch;     // velDest is locked to the hidden patch here
        t.screen->synthHost->presetLoader->applyPatch (patch);
        EXPECT_TRUE (strip.keyboard->isVelocityColouring());
    } },

    { "WithoutVelocityColoursEveryKeyIsGrey", "<c><locks pitchWheel=\"1\"/>" PATCHES_AB "</c>", true,
      [] (IndexTest& t) {
        auto& keyboard = *t.screen->synthHost->controller->keyboard;
        EXPECT_FALSE (keyboard.isVelocityColouring());
        EXPECT_TRUE (t.screen->synthHost->controller->pbSlider->isVisible());

        // Grey for every key, and for every patch loaded later, whatever its velocity destination.
        for (const auto velocityDestination : { 2.0f, 1.0f })
        {
            // The value 2 turned the colours on in the row before, and 1 is OFF. Both must leave
            // the keys grey here, because velColor is missing.
            auto patch = plainPatch();
            patch[Param::velDest] = velocityDestination;
            t.panel().targetValues = patch;
            t.screen->synthHost->presetLoader->applyPatch (patch);
            EXPECT_FALSE (keyboard.isVelocityColouring());

            for (int note = 0; note < MyKeyboardComponent::kNumKeys; ++note)
                EXPECT_EQ (keyboard.getKeyColour (note).getARGB(), 0xff7f7f7fu) << note;
        }
    } },

    { "SameNamesPlaysThePatchesNames", "<c sameNames=\"true\"><locks cutoff=\"1\"/><presets p0=\"A\" p1=\"B\"/></c>",
      true, [] (IndexTest& t) {
        // There is no list of sequences at all in this row; without sameNames that would make the
        // folder corrupt.
        EXPECT_EQ (t.screen->midiNames, juce::StringArray ({ "A", "B" }));
    } },

    { "CustomResetWithItsList", "<c customReset=\"1\"><locks cutoff=\"1\"/>" PATCHES_AB
      "<resets p0=\"First Reset\" p1=\"Second Reset\"/></c>", true, [] (IndexTest& t) {
        EXPECT_EQ (t.screen->resetNames, juce::StringArray ({ "First Reset", "Second Reset" }));
        // The path starts out at the first entry of the list, inside the challenge's own "Presets"
        // folder.
        EXPECT_EQ (t.screen->synthHost->presetLoader->resetFilePath, t.folderPath() + "Presets/First Reset");
    } },

    { "CustomResetWithoutResets", "<c customReset=\"true\"><locks cutoff=\"1\"/>" PATCHES_AB "</c>", true,
      [] (IndexTest& t) {
        EXPECT_TRUE (t.screen->resetNames.isEmpty());
        // With no list of resets the set-up falls back to one file named "Reset" in the
        // challenge's folder, and an empty list of names is no error.
        EXPECT_EQ (t.screen->synthHost->presetLoader->resetFilePath, t.folderPath() + "Presets/Reset");
    } },

    { "ResetsWithoutCustomResetAreIgnored", "<c><locks cutoff=\"1\"/>" PATCHES_AB "<resets p0=\"R\"/></c>", true,
      [] (IndexTest& t) {
        EXPECT_TRUE (t.screen->resetNames.isEmpty());
        // The list alone changes nothing: the attribute on the root decides whether it is read.
        EXPECT_EQ (t.screen->synthHost->presetLoader->resetFilePath, getResetFilePath());
    } },

    { "MetroOnSwitchesTheClickOn", "<c metroOn=\"yes\"><locks cutoff=\"1\"/>" PATCHES_AB "</c>", true,
      [] (IndexTest& t) {
        EXPECT_TRUE (t.screen->metroButton->getToggleState());
        // The button and the engine are checked separately, since a lit button alone would not
        // make the click sound.
        EXPECT_TRUE (t.engine().metronomeOn.load());
    } },

    { "GroupChallengesShowTheHint", "<c isGroup=\"1\"><locks cutoff=\"1\"/>" PATCHES_AB "</c>", true,
      [] (IndexTest& t) { EXPECT_TRUE (t.screen->hintButton->isVisible()); } },

    // Corrupt folders.
    { "NoLockElement", "<c/>", false, nullptr },
    { "OnlyText", "<c>text</c>", false, nullptr },
    { "PresetsOnlyAsTheLockElement", "<c><presets p0=\"A\"/><midiseqs p0=\"A\"/></c>", false, nullptr },
    { "EmptyPresets", "<c><locks cutoff=\"1\"/><presets/><midiseqs/></c>", false, nullptr },
    { "NoMidiSequences", "<c><locks cutoff=\"1\"/><presets p0=\"A\"/></c>", false, [] (IndexTest& t) {
        // This check runs on a screen whose loading failed: what was set up before the error is
        // left as it is.
        EXPECT_TRUE (t.screen->nextButton->isEnabled());
        EXPECT_TRUE (t.shown ("cutoff"));      // the panel took the lock element before the lists failed
    } },
    { "MidiSequencesOnlyBeforeThePresets", "<c><locks cutoff=\"1\"/><midiseqs p0=\"A\"/><presets p0=\"A\"/></c>",
      false, nullptr },
    { "TooFewMidiSequences", "<c><locks cutoff=\"1\"/><presets p0=\"A\" p1=\"B\"/><midiseqs p0=\"A\"/></c>", false,
      nullptr },
    { "CustomResetWithEmptyResets", "<c customReset=\"1\"><locks cutoff=\"1\"/>" PATCHES_AB "<resets/></c>", false,
      nullptr },
    { "CustomResetWithTooFewResets", "<c customReset=\"1\"><locks cutoff=\"1\"/>" PATCHES_AB "<resets p0=\"R\"/></c>",
      false, nullptr },
    { "APatchNameLeavingTheFolder", "<c><locks cutoff=\"1\"/><presets p0=\"../x\"/><midiseqs p0=\"A\"/></c>", false,
      nullptr },
    { "APatchNameWithASeparator", "<c><locks cutoff=\"1\"/><presets p0=\"sub/x\"/><midiseqs p0=\"A\"/></c>", false,
      nullptr },
    { "AResetNameLeavingTheFolder", "<c customReset=\"1\"><locks cutoff=\"1\"/><presets p0=\"A\"/>"
      "<midiseqs p0=\"A\"/><resets p0=\"..\"/></c>", false, nullptr },
    { "ASequenceNameLeavingTheFolder", "<c><locks cutoff=\"1\"/><presets p0=\"A\"/><midiseqs p0=\"../../A\"/></c>",
      false, nullptr },
    { "NotXml", "<c><locks cutoff=\"1\">", false, nullptr },
};

TEST_P (IndexTest, LoadsAsTheTableSays)
{
    const auto& row = GetParam();
    // The files must exist before the screen is made, since makeScreen reads the folder. Sequences
    // A and B are written for corrupt rows as well, so that those fail through their index and not
    // through a missing file.
    writeIndex (row.xml);
    writeMidi ("A", 120.0);
    writeMidi ("B", 120.0);

    EXPECT_EQ (makeScreen(), row.loads);

    if (row.loads)
    {
        EXPECT_TRUE (shell.aborts.isEmpty());
        EXPECT_TRUE (screen->resetAfterLoad);
    }
    else
    {
        // Exactly one message, the same for each kind of corruption.
        EXPECT_EQ (shell.aborts, juce::StringArray ({ "The Challenge file is corrupt" }));
        EXPECT_FALSE (screen->resetAfterLoad);
        EXPECT_FALSE (screen->challengeLoaded);
    }

    // Also runs for rows that do not load, so such a check may look just at what was set up before
    // the failure.
    if (row.check != nullptr)
        row.check (*this);
}

INSTANTIATE_TEST_SUITE_P (IndexXml, IndexTest, ::testing::ValuesIn (kCases),
                          [] (const ::testing::TestParamInfo<IndexCase>& row) { return std::string (row.param.name); });

//==============================================================================
class ChallengeFolderTest : public ChallengeTest
{
};

// No index is written first, and a missing file ends in the same message as an unreadable one.
TEST_F (ChallengeFolderTest, AMissingIndexIsCorrupt)
{
    EXPECT_FALSE (makeScreen());
    EXPECT_EQ (shell.aborts, juce::StringArray ({ "The Challenge file is corrupt" }));
}

TEST_F (ChallengeFolderTest, TheSameSeedGivesTheSameOrderAndAnotherSeedAnother)
{
    // The sequences take the patches' names, so no second list is needed. Eight patches have 40320
    // orders, which makes equal orders from two seeds unlikely.
    writeIndex ("<c sameNames=\"1\"><locks cutoff=\"1\"/>"
                "<presets p0=\"A\" p1=\"B\" p2=\"C\" p3=\"D\" p4=\"E\" p5=\"F\" p6=\"G\" p7=\"H\"/></c>");
    moduleSwitching = true;     // the sequences are missing; their boxes are not the point here

    const auto orderFor = [this] (unsigned int seed) {
        // An ASSERT would not compile here, because it returns without a value and this lambda
        // returns the order. The order is returned as a copy, so it outlives the screen that the
        // next call replaces.
        EXPECT_TRUE (makeScreen (seed));
        return screen->randInts;
    };

    const auto first = orderFor (7);
    EXPECT_EQ (orderFor (7), first);
    EXPECT_NE (orderFor (8), first);
}

TEST_F (ChallengeFolderTest, AMissingResetFileIsToldOnceAndTheSetUpGoesOn)
{
    // Removes the common reset file, the one used when an index has no customReset.
    juce::File (contentFolder).getChildFile ("Challenges/Reset").deleteFile();
    writeIndex ("<c><locks cutoff=\"1\"/>" PATCHES_AB "</c>");
    writeMidi ("A", 120.0);

    EXPECT_TRUE (makeScreen());
    // Stops here if there is no box, since front on an empty list is undefined. Only the first box
    // is compared: the sequence of B is not written in this test and may bring a box of its own.
    ASSERT_FALSE (boxes.empty());
    EXPECT_EQ (boxes.front().title, "Reset file missing! Tonequill will crash if you proceed.");
    EXPECT_TRUE (boxes.front().twoButtons);
}

TEST (ChallengeIndexNames, OnlyPlainNamesInsideTheFolder)
{
    // A full path with a slash at its end, since a relative folder is refused whatever the name,
    // as the last check shows.
    const juce::String folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getChildFile ("challenge").getFullPathName() + "/";

    // Dots inside a name are fine, as in "a..b", but a name that is empty, is nothing but one or
    // two dots, or contains a slash or backslash is refused. "x/.." is refused although it would
    // lead back to where it started.
    const std::pair<const char*, bool> names[] {
        { "Bright", true }, { "Two Words", true }, { "a..b", true }, { "", false }, { ".", false },
        { "..", false }, { "../x", false }, { "x/..", false }, { "sub/x", false }, { "back\\slash", false },
    };

    for (const auto& [name, safe] : names)
        EXPECT_EQ (ChallengeIndex::isSafeFileName (folder, "Presets", name), safe) << name;

    EXPECT_FALSE (ChallengeIndex::isSafeFileName ("relative/", "Presets", "Bright"));
}

} // namespace
} // namespace tonequill::test
