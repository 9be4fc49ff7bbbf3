// Favourites: which names may be used, what a favourite holds when controls
// are locked to the target, the refusals and failures, and the dialog with
// its keys and its "Preset saved!" box.

#include "HostTestSupport.h"
#include "ModalDialogDriver.h"
#include "../ui/UiTestHelpers.h"
#include "SynthTestRig.h"
#include "app/settings/ProgramValues.h"
#include "synthpanel/FavoritePreset.h"
#include "synthpanel/FavoriteWindow.h"
#include "synthpanel/PresetCatalogue.h"
#include "synthpanel/PresetDocument.h"
#include "synthpanel/PresetFolders.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/fields/MyTextEditor.h"

namespace tonequill::test
{
namespace
{

/** The reset patch every test starts from: a plain patch with values the panel will not show. */
std::array<float, kNumParameters> resetValues()
{
    auto values = plainPatch();
    values[Param::cutoff] = 0.25f;
    values[Param::res] = 0.125f;
    values[Param::filterType] = 3.0f;
    values[Param::fEnvAmt] = 0.75f;
    values[Param::oscMix] = 0.5f;
    values[Param::reverbMix] = 0.0f;
    return values;
}

juce::String attributeText (const PresetAttributes& attributes, const juce::String& name)
{
    for (const auto& attribute : attributes)
        if (attribute.name == name)
            return attribute.value;

    // Differs from the empty string that getStringAttribute gives for a missing attribute, so a
    // name absent from both sides fails a comparison instead of matching.
    return "(none)";
}

// Tests saving without the dialog: each test gets a fresh panel and a reset patch on disk, changes
// the panel's controls, and reads back the file that save() leaves in the favourites folder.
class Favorites : public PanelDataTest
{
protected:
    std::unique_ptr<SynthComponent> panel;
    juce::File resetFile;
    juce::File folder;

    void SetUp() override
    {
        PanelDataTest::SetUp();
        // The panel keeps to the owner that the base class provides, so the base is set up first.
        panel = std::make_unique<SynthComponent> (&owner);
        resetFile = juce::File (getResetFilePath());
        folder = getFavouritesFolder();
        ASSERT_TRUE (resetFile.getParentDirectory().createDirectory());
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs against a
        // missing reset patch.
        ASSERT_TRUE (writePresetFile (resetFile, makePresetAttributes (toDoubles (resetValues()))));
    }

    void TearDown() override
    {
        // The panel was built on the base's owner and has to go before the base is torn down; as a
        // plain member it would otherwise live until the fixture's destructor.
        panel.reset();
        PanelDataTest::TearDown();
    }

    static std::array<double, kNumParameters> toDoubles (const std::array<float, kNumParameters>& values)
    {
        std::array<double, kNumParameters> result {};
        for (size_t i = 0; i < values.size(); ++i)
            result[i] = values[i];
        return result;
    }

    // Calls the saving function directly, so a refusal comes back as a result to compare and not
    // as a message box.
    FavoriteResult save (const juce::String& name)
    {
        return saveFavorite (*panel, resetFile.getFullPathName(), folder, name);
    }
};

// Runs all the names against one folder, so the files of the accepted ones add up for the count at
// the end.
TEST_F (Favorites, ANameStaysAPlainNameInsideTheFolder)
{
    struct Case { const char* name; FavoriteResult result; };
    const Case cases[] {
        { "Bright Lead",        FavoriteResult::saved },
        { "   ",                FavoriteResult::saved },          // spaces only are a name
        { " padded ",           FavoriteResult::saved },          // kept as typed
        { "a..b",               FavoriteResult::saved },
        { "",                   FavoriteResult::emptyName },
        { "..",                 FavoriteResult::notAPlainName },
        { ".",                  FavoriteResult::notAPlainName },
        { "../User Presets/x",  FavoriteResult::notAPlainName },
        { "/tmp/escaped",       FavoriteResult::notAPlainName },
        { "sub/name",           FavoriteResult::notAPlainName },
        { "back\\slash",        FavoriteResult::notAPlainName },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (save (c.name), c.result) << "\"" << c.name << "\"";
        // getChildFile resolves ".." and takes an absolute path as it is, so this looks where an
        // unchecked name would have landed: for "/tmp/escaped" that is the path itself. For the
        // empty name it is the folder, which is not a file.
        EXPECT_EQ (folder.getChildFile (c.name).existsAsFile(), c.result == FavoriteResult::saved) << "\"" << c.name << "\"";
    }

    // Nothing was written anywhere else.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 4);
    EXPECT_FALSE (getUserPresetFolder().exists());
    EXPECT_FALSE (juce::File ("/tmp/escaped").exists());
}

// Gives the panel values that differ from the reset patch, so that each saved attribute shows
// which side it came from. Cutoff, for example, is 0.9 on the panel and 0.25 in the reset patch.
TEST_F (Favorites, ControlsLockedToTheTargetKeepTheResetValuesAndEveryOtherTakesThePanels)
{
    // No listener hears of these changes, so the new values can reach the saved file only if they
    // are read from the controls themselves.
    panel->getSlider (Param::cutoff)->setValue (0.9, juce::dontSendNotification);
    panel->getSlider (Param::res)->setValue (0.8, juce::dontSendNotification);
    panel->getSlider (Param::fEnvAmt)->setValue (0.1, juce::dontSendNotification);
    panel->getComboBox (Param::filterType)->setSelectedId (1, juce::dontSendNotification);
    panel->getSlider (Param::oscMix)->setValue (0.38, juce::dontSendNotification);
    panel->getSlider (Param::reverbMix)->setValue (0.3, juce::dontSendNotification);
    panel->getToggle (Param::osc2On)->setToggleState (false, juce::dontSendNotification);

    // The filter section is locked to the target; the oscillator mix only
    // disabled for this step, which does not hide its value.
    for (const auto index : { Param::filterType, Param::key, Param::cutoff, Param::res, Param::aFilEnv,
                              Param::dFilEnv, Param::sFilEnv, Param::rFilEnv, Param::fEnvAmt })
    {
        // The list mixes sliders and combo boxes, so both getters are asked and a null answer is
        // passed over. State 2 makes the file take the reset value.
        if (auto* slider = panel->getSlider (index)) slider->lockState = 2;
        if (auto* box = panel->getComboBox (index)) box->lockState = 2;
    }
    // State 1 must still save the panel's value: about 0.38 is expected for the mix, not the 0.5
    // of the reset patch.
    panel->getSlider (Param::oscMix)->lockState = 1;

    ASSERT_EQ (save ("Locked Filter"), FavoriteResult::saved);
    const auto saved = readPresetFile (folder.getChildFile ("Locked Filter"));
    ASSERT_NE (saved, nullptr);

    // Built by the same function that wrote the reset file, so the number texts can be compared
    // exactly, without a tolerance.
    const auto reset = makePresetAttributes (toDoubles (resetValues()));
    struct Expect { int index; juce::String value; };
    // The unlocked sliders are read back instead of repeating 0.38 and 0.3, because a slider may
    // snap a value to its interval when it is set.
    const Expect expected[] {
        { Param::cutoff,     attributeText (reset, "cutoff") },
        { Param::res,        attributeText (reset, "res") },
        { Param::fEnvAmt,    attributeText (reset, "fEnvAmt") },
        { Param::filterType, "3" },
        { Param::oscMix,     formatPresetNumber (panel->getSlider (Param::oscMix)->getValue()) },
        { Param::reverbMix,  formatPresetNumber (panel->getSlider (Param::reverbMix)->getValue()) },
        { Param::osc2On,     "0" },
    };

    for (const auto& e : expected)
        EXPECT_EQ (saved->getStringAttribute (parameterIds[(size_t) e.index]), e.value) << parameterIds[(size_t) e.index];

    // The file is a preset document in the reset patch's order, which the
    // standalone synth's browser lists under Favorites.
    EXPECT_EQ (saved->getNumAttributes(), kNumPanelControls);
    // Compares position by position: a file with the right attributes in another order fails.
    for (int i = 0; i < saved->getNumAttributes(); ++i)
        EXPECT_EQ (saved->getAttributeName (i), reset[(size_t) i].name);

    // The first root is left empty, so the single entry found must come from the user's presets.
    const auto catalogue = scanPresetFolders ({}, getUserPresetRoot());
    ASSERT_EQ (catalogue.list.size(), 1u);
    EXPECT_EQ (catalogue.list[0].name, "Locked Filter");
}

TEST_F (Favorites, AResetPatchWithOtherAttributesKeepsItsOwnOrderAndGetsTheMissingOnesAfter)
{
    // Holds two attributes that the panel knows, out of their usual order, and one that it does
    // not know.
    ASSERT_TRUE (resetFile.replaceWithText ("<Tonequill reverbMix=\"0.5\" futureKnob=\"7\" cutoff=\"0.25\"/>"));

    ASSERT_EQ (save ("Short Reset"), FavoriteResult::saved);
    const auto saved = readPresetFile (folder.getChildFile ("Short Reset"));
    ASSERT_NE (saved, nullptr);

    EXPECT_EQ (saved->getAttributeName (0), "reverbMix");
    EXPECT_EQ (saved->getAttributeName (1), "futureKnob");
    // No control supplies a value for this name, so the text of the reset patch must pass through
    // unchanged.
    EXPECT_EQ (saved->getStringAttribute ("futureKnob"), "7");
    EXPECT_EQ (saved->getAttributeName (2), "cutoff");
    // reverbMix and cutoff are among the panel's controls and are not written twice; the one extra
    // attribute is futureKnob.
    EXPECT_EQ (saved->getNumAttributes(), kNumPanelControls + 1);
}

// Checks two things for each failure: the result that names the cause, and that the disk looks as
// it did before the attempt.
TEST_F (Favorites, NothingIsWrittenWithoutAReadableResetPatchOverAnExistingNameOrWhereTheFolderCannotBe)
{
    struct Case
    {
        const char* why;
        const char* resetText;      // nullptr: the reset file is missing
        bool nameTaken;             // a file of that name exists already
        bool folderIsAFile;
        FavoriteResult result;
    };

    // The second text is cut off before its tag closes, so it does not parse; the third parses but
    // has another root tag. Both count as unreadable, unlike a file that is not there.
    const Case cases[] {
        { "reset file missing",    nullptr,                         false, false, FavoriteResult::resetFileMissing },
        { "reset file not XML",    "<Tonequill cutoff=\"0.5\"",     false, false, FavoriteResult::resetFileUnreadable },
        { "reset file other root", "<props cutoff=\"0.5\"/>",       false, false, FavoriteResult::resetFileUnreadable },
        { "name taken",            "<Tonequill cutoff=\"0.5\"/>",   true,  false, FavoriteResult::nameTaken },
        { "folder cannot be made", "<Tonequill cutoff=\"0.5\"/>",   false, true,  FavoriteResult::writeFailed },
    };

    for (const auto& c : cases)
    {
        // Each case starts without a favourites folder and without a reset file. SetUp wrote a
        // valid one, which would otherwise spoil the first case.
        folder.deleteRecursively();
        resetFile.deleteFile();
        if (c.resetText != nullptr)
        {
            ASSERT_TRUE (resetFile.replaceWithText (c.resetText));
        }
        if (c.nameTaken)
        {
            ASSERT_TRUE (folder.createDirectory());
            ASSERT_TRUE (folder.getChildFile ("Pad").replaceWithText ("mine"));
        }
        if (c.folderIsAFile)
        {
            // replaceWithText does not create parent folders. The case before this one does so
            // through createDirectory, and only the folder itself is deleted in between, so the
            // order of the cases matters here.
            ASSERT_TRUE (folder.replaceWithText ("in the way"));
        }

        EXPECT_EQ (save ("Pad"), c.result) << c.why;

        if (c.nameTaken)
        {
            EXPECT_EQ (folder.getChildFile ("Pad").loadFileAsString(), "mine") << c.why;
        }
        else if (c.folderIsAFile)
        {
            EXPECT_EQ (folder.loadFileAsString(), "in the way") << c.why;
        }
        else
        {
            // A refusal has to come before the folder is made: even an empty favourites folder
            // left behind fails this check.
            EXPECT_FALSE (folder.exists()) << c.why;
        }
    }

    // A folder of that name is taken too.
    folder.deleteRecursively();
    // With a readable reset patch, the name is the only reason left to refuse.
    ASSERT_TRUE (resetFile.replaceWithText ("<Tonequill cutoff=\"0.5\"/>"));
    ASSERT_TRUE (folder.getChildFile ("Pad").createDirectory());
    EXPECT_EQ (save ("Pad"), FavoriteResult::nameTaken);
    EXPECT_TRUE (folder.getChildFile ("Pad").isDirectory());
}

//==============================================================================
/** The dialog on a real host, under the program's message boxes. */
class FavoriteDialog : public HostTest
{
protected:
    // A copy of each message box request, in the order in which they came up.
    std::vector<MyAlertWindow::Request> boxes;
    std::unique_ptr<ScopedAlertResponder> responder;
    // One entry for each dialog run, taken while the dialog is open; a check after it has closed
    // could not tell that the focus was ever given up.
    juce::Array<bool> keyboardWantsFocusInside;

    void SetUp() override
    {
        HostTest::SetUp();
        // Records each box and answers it at once, so that no test waits for somebody to click.
        responder = std::make_unique<ScopedAlertResponder> ([this] (const MyAlertWindow::Request& request)
        {
            boxes.push_back (request);
            return MyAlertWindow::Answer::yes;
        });

        const juce::File resetFile (getResetFilePath());
        ASSERT_TRUE (resetFile.getParentDirectory().createDirectory());
        ASSERT_TRUE (writePresetFile (resetFile, makeNumberFormAttributes (plainPatch())));
        makeHost();
    }

    void TearDown() override
    {
        // The responder's lambda writes to this fixture's boxes, so it is taken away before the
        // base starts to take the host down.
        responder.reset();
        HostTest::TearDown();
    }

    juce::StringArray titles() const
    {
        juce::StringArray result;
        for (const auto& box : boxes)
            result.add (box.title);
        return result;
    }

    /** Runs the favourite button's action with what the test does inside the dialog. */
    bool runDialog (std::function<void (FavoriteWindow&)> action)
    {
        // Has to be in place before openFavoriteDialog, which returns only when the dialog is
        // over. The action must therefore end by closing the window, through a successful save,
        // Escape or the close button.
        WhileDialogOpen<FavoriteWindow> driver ([this, action] (FavoriteWindow& window)
        {
            keyboardWantsFocusInside.add (host->controller->keyboard->getWantsKeyboardFocus());
            action (window);
        });

        const auto saved = openFavoriteDialog (*host);
        // If the dialog never came up, the expectations inside the action would be skipped without
        // a word; this makes that a failure.
        EXPECT_TRUE (driver.ran());
        return saved;
    }

    static void type (FavoriteWindow& window, const juce::String& name)
    {
        // With false no change message is sent, so the dialog must read the box when it saves and
        // cannot rely on having followed the typing.
        window.content->nameTextBox->setText (name, false);
    }

    static void pressReturn (FavoriteWindow& window)
    {
        // The key goes straight to the name box, so the test does not depend on the display giving
        // the window the focus.
        window.content->nameTextBox->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }
};

TEST_F (FavoriteDialog, ReturnSavesAndThePresetSavedBoxSaysWhereToFindIt)
{
    const auto saved = runDialog ([] (FavoriteWindow& window)
    {
        saveScreenshot (render (*window.content), "FavoriteDialog");
        type (window, "Warm Pad");
        pressReturn (window);
    });

    EXPECT_TRUE (saved);
    EXPECT_TRUE (getFavouritesFolder().getChildFile ("Warm Pad").existsAsFile());
    // An ASSERT, because boxes[0] must not be read when no box came up.
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Preset saved!");
    EXPECT_EQ (boxes[0].message, "Your Favorites can be found in the Synth's preset menu (Options -> Launch Standalone Synth).");
    EXPECT_EQ (boxes[0].yesKeyword, "close");

    // The keyboard let go of the focus while the dialog was up, and wants it back.
    EXPECT_EQ (keyboardWantsFocusInside, (juce::Array<bool> { false }));
    EXPECT_TRUE (host->controller->keyboard->getWantsKeyboardFocus());
}

TEST_F (FavoriteDialog, ARefusedNameKeepsTheDialogOpenWithTheTypedName)
{
    // create() makes an empty file together with its parent folders; the size of 0 is checked at
    // the end to show that the save did not overwrite it.
    ASSERT_TRUE (getFavouritesFolder().getChildFile ("Taken").create());

    juce::StringArray textsAfterRefusal;
    const auto saved = runDialog ([&textsAfterRefusal] (FavoriteWindow& window)
    {
        for (const auto* name : { "", "Taken", "../Escaped" })
        {
            type (window, name);
            window.content->saveButton->triggerClick();
            // triggerClick only posts the click, so the message loop must run for a moment before
            // the refusal and its box can happen.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            // A dialog that closed by mistake leaves "(closed)" in the list, and the comparison
            // below then shows at which name it happened.
            textsAfterRefusal.add (window.isVisible() ? window.content->nameTextBox->getText() : "(closed)");
        }

        pressEscape (window);
    });

    EXPECT_FALSE (saved);
    EXPECT_EQ (textsAfterRefusal, (juce::StringArray { "", "Taken", "../Escaped" }));
    // One box for each name, in the order typed: empty, already taken, not a plain name.
    EXPECT_EQ (titles(), (juce::StringArray { "Please enter a name", "Preset with that name already exists",
                                              "That name cannot be used" }));
    EXPECT_EQ (getFavouritesFolder().getChildFile ("Taken").getSize(), 0);
    EXPECT_FALSE (getUserPresetRoot().getChildFile ("Escaped").exists());
}

TEST_F (FavoriteDialog, EscapeInTheNameBoxClosesWithoutSaving)
{
    const auto saved = runDialog ([] (FavoriteWindow& window)
    {
        type (window, "Not Kept");

        // The name box passes Escape on to the window (which needs the
        // display's focus to be seen end to end, so both steps are made).
        EXPECT_FALSE (window.content->nameTextBox->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        window.content->nameTextBox->grabKeyboardFocus();
        pressEscape (window);
    });

    EXPECT_FALSE (saved);
    EXPECT_TRUE (boxes.empty());
    EXPECT_FALSE (getFavouritesFolder().getChildFile ("Not Kept").exists());
    EXPECT_TRUE (host->controller->keyboard->getWantsKeyboardFocus());
}

TEST_F (FavoriteDialog, AFailedWriteIsToldInsteadOfPresetSaved)
{
    ASSERT_TRUE (getFavouritesFolder().getParentDirectory().createDirectory());
    ASSERT_TRUE (getFavouritesFolder().replaceWithText ("a file where the folder belongs"));

    const auto saved = runDialog ([] (FavoriteWindow& window)
    {
        type (window, "Lost");
        pressReturn (window);
        // Lets pending messages through before the window is closed, so that the box about the
        // failed write is not cut short.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        window.closeButtonPressed();
    });

    EXPECT_FALSE (saved);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "The preset could not be saved");
    // The message has to give the full path, so that the user can see which place could not be
    // written.
    EXPECT_TRUE (boxes[0].message.contains (getFavouritesFolder().getChildFile ("Lost").getFullPathName()));
}

} // namespace
} // namespace tonequill::test
