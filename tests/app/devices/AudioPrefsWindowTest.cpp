/*
 * Opens the real settings dialog through runDialog, acts on it in a callback while it is up, and
 * afterwards reads what it left behind. A chosen set-up travels from the device manager into a
 * DEVICESETUP element of usersMasterXml and from there into the settings file, from which a new
 * manager can open it again. The checks therefore look at the document in memory, the file, or
 * both. The settings document and the list of known MIDI inputs are global, so the fixture
 * prepares them before each test.
 */
#include <gtest/gtest.h>
#include "FakeAudioDevices.h"
#include "SettingsDialogDriver.h"
#include "TemporaryDataFolders.h"
#include "../../ui/UiTestHelpers.h"
#include "app/devices/AudioPrefs.h"
#include "app/devices/AudioPrefsWindow.h"
#include "app/devices/MidiInputs.h"
#include "app/devices/StoredDeviceSetup.h"
#include "app/settings/OutsideXml.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"

namespace tonequill
{
namespace
{

// The tags come in document order, so comparing them checks an element's place as well as its
// presence.
juce::StringArray childTags (const juce::XmlElement& root)
{
    juce::StringArray tags;
    for (auto* child : root.getChildIterator())
        tags.add (child->getTagName());
    return tags;
}

class SettingsDialog : public test::TemporaryDataFolders
{
protected:
    SynthLookAndFeel look;                      // the program's, installed before any widget
    juce::AudioDeviceManager manager;
    const juce::Array<juce::MidiDeviceInfo> noInputs;
    std::unique_ptr<ScopedMidiInputs> midi;

    void SetUp() override
    {
        TemporaryDataFolders::SetUp();
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        ASSERT_TRUE (createSettingsFile());
        // By default no MIDI input is plugged in. Some tests lay a second ScopedMidiInputs over
        // this one; theirs ends with the test body, before TearDown resets this one, so the two
        // come off in reverse order.
        midi = std::make_unique<ScopedMidiInputs> (noInputs);
        knownMidiInputs.clear();
        test::useFakeType (manager);
    }

    void TearDown() override
    {
        midi.reset();
        knownMidiInputs.clear();
        // JUCE keeps a global reference to the default look, which must be cleared before the look
        // member is destroyed.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        TemporaryDataFolders::TearDown();
    }

    void chooseDevice (const juce::String& name)
    {
        auto setup = manager.getAudioDeviceSetup();
        setup.outputDeviceName = name;
        // The true makes this the user's choice. With false the manager would have no state to
        // give, and the dialog would store nothing.
        ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());
    }

    std::unique_ptr<juce::XmlElement> readBackFile() const { return readOutsideXmlFile (usersMasterFile).root; }
};

TEST_F (SettingsDialog, CloseStoresTheChosenSetUpInTheOldOnesPlaceAndRewritesTheFile)
{
    // The old set-up stands between two other elements, so a new one that was appended or put in
    // front would show in the order of the tags.
    usersMasterXml->createNewChildElement ("first");
    usersMasterXml->createNewChildElement ("DEVICESETUP");
    usersMasterXml->createNewChildElement ("second");
    ASSERT_TRUE (writeSettingsFile());

    initialiseDeviceManager (manager, nullptr);
    chooseDevice ("Eight Out");

    // The first pass replaces the empty element, the second the one that the first stored. Both
    // must leave a single set-up at index 1.
    for (int opening = 0; opening < 2; ++opening)
    {
        test::runDialog (manager, test::pressClose);

        const auto file = readBackFile();
        ASSERT_NE (file, nullptr);

        for (auto* settings : { usersMasterXml.get(), file.get() })
        {
            EXPECT_EQ (childTags (*settings), (juce::StringArray { "first", "DEVICESETUP", "second" }));
            EXPECT_EQ (settings->getChildElement (1)->getStringAttribute ("audioOutputDeviceName"), "Eight Out");
        }
    }

    // A new manager opens what the dialog stored.
    juce::AudioDeviceManager reopened;
    // "Eight Out" is not what a start without a stored set-up opens, so finding it open shows that
    // the stored element was used.
    test::useFakeType (reopened);
    EXPECT_TRUE (initialiseDeviceManager (reopened, readBackFile().get()));
    EXPECT_EQ (reopened.getCurrentAudioDevice()->getName(), "Eight Out");
}

TEST_F (SettingsDialog, WithNothingChosenNoEmptySetUpIsStoredButTheFileIsStillRewritten)
{
    initialiseDeviceManager (manager, nullptr);
    // With the file gone, finding it again after the dialog proves that closing wrote it.
    ASSERT_TRUE (usersMasterFile.deleteFile());

    test::runDialog (manager, test::pressClose);

    EXPECT_EQ (usersMasterXml->getNumChildElements(), 0);
    ASSERT_TRUE (usersMasterFile.existsAsFile());
    EXPECT_EQ (readBackFile()->getNumChildElements(), 0);
}

TEST_F (SettingsDialog, EscapeAndTheTitleBarStoreTheSetUpButOnlyCloseLearnsMidiInputsAndRefreshesTheScreen)
{
    const juce::Array<juce::MidiDeviceInfo> inputs { juce::MidiDeviceInfo ("Old Keys", "midi-old"), juce::MidiDeviceInfo ("New Keys", "midi-new") };
    ScopedMidiInputs plugged (inputs);
    // One name is known and plugged in, one is known but absent, and "New Keys" is plugged in but
    // not known. Learning keeps the first two, the absent one included, and adds the third at the
    // end.
    knownMidiInputs = { "Old Keys", "Unplugged Pads" };
    int refreshes = 0;
    const auto refresh = [&refreshes] { ++refreshes; };

    initialiseDeviceManager (manager, nullptr);
    chooseDevice ("Eight Out");

    test::runDialog (manager, test::pressEscape, refresh);
    ASSERT_NE (findStoredDeviceSetup (*readBackFile()), nullptr);

    // Empties the document in memory, so that the set-up written by the next way of closing has to
    // be stored anew.
    usersMasterXml->deleteAllChildElements();
    test::runDialog (manager, [] (AudioPrefsWindow& window) { window.closeButtonPressed(); }, refresh);
    ASSERT_NE (findStoredDeviceSetup (*readBackFile()), nullptr);

    EXPECT_EQ (knownMidiInputs, (juce::StringArray { "Old Keys", "Unplugged Pads" }));
    EXPECT_EQ (refreshes, 0);

    test::runDialog (manager, test::pressClose, refresh);
    EXPECT_EQ (knownMidiInputs, (juce::StringArray { "Old Keys", "Unplugged Pads", "New Keys" }));
    EXPECT_EQ (refreshes, 1);
}

TEST_F (SettingsDialog, AtTheFirstRunAManagerWithoutASetUpGetsOneAndA512SampleBuffer)
{
    // Two types: without a current type the dialog would show no audio panel.
    manager.addAudioDeviceType (std::make_unique<test::FakeDeviceType> ("Other", std::vector<test::FakeDeviceInfo> { { "Other Out", 2 } }));

    bool panelShown = false;
    // The manager has its device types but was never initialised, so the set-up found afterwards
    // comes from the dialog. The last argument, true, makes this the first run.
    test::runDialog (manager, [&panelShown] (AudioPrefsWindow& window)
    {
        const auto& selector = *window.content->deviceComponent;
        // Worked out while the dialog is open, as its components are gone afterwards. The null
        // checks come first, so a missing box or panel gives false and the test fails at the
        // expectation instead of crashing.
        panelShown = selector.deviceTypeBox != nullptr && selector.settingsPanel != nullptr
                  && selector.settingsPanel->outputDeviceBox->getText() == "Stereo Out";
        test::pressClose (window);
    }, {}, true);

    EXPECT_TRUE (panelShown);
    EXPECT_FALSE (firstDeviceSetup);
    const auto file = readBackFile();
    const auto* stored = findStoredDeviceSetup (*file);
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getStringAttribute ("audioOutputDeviceName"), "Stereo Out");
    EXPECT_EQ (stored->getIntAttribute ("audioDeviceBufferSize"), 512);
}

TEST_F (SettingsDialog, OnAMachineWithoutDevicesItShowsNoneAsksNothingAndStoresNothing)
{
    // A manager of its own, because the fixture's already lists devices.
    juce::AudioDeviceManager silent;
    test::useFakeType (silent, {});
    int boxes = 0;
    ScopedAlertResponder responder ([&boxes] (const MyAlertWindow::Request&) { ++boxes; return MyAlertWindow::Answer::yes; });

    juce::String shown;
    // Starts as true, so the check below also fails if the callback never runs.
    bool testEnabled = true;
    test::runDialog (silent, [&] (AudioPrefsWindow& window)
    {
        const auto& panel = *window.content->deviceComponent->settingsPanel;
        shown = panel.outputDeviceBox->getText();
        testEnabled = panel.testButton->isEnabled();
        test::pressClose (window);
    }, {}, true);

    EXPECT_EQ (shown, "<< none >>");
    EXPECT_FALSE (testEnabled);
    EXPECT_EQ (boxes, 0);
    EXPECT_EQ (usersMasterXml->getNumChildElements(), 0);
}

TEST_F (SettingsDialog, Screenshot)
{
    const juce::Array<juce::MidiDeviceInfo> inputs { juce::MidiDeviceInfo ("Keystation 49", "midi-1"), juce::MidiDeviceInfo ("Pad Controller", "midi-2") };
    ScopedMidiInputs plugged (inputs);
    initialiseDeviceManager (manager, nullptr);
    chooseDevice ("Eight Out");

    // Both pictures come from one opening of the dialog, before and after the header is pressed.
    // The images hold their own pixels and can be saved after the window has closed.
    juce::Image folded, open;
    test::runDialog (manager, [&] (AudioPrefsWindow& window)
    {
        auto& panel = *window.content->deviceComponent->settingsPanel;
        folded = test::render (*window.content);
        panel.advancedHeader->mouseDown (test::makeMouseEvent (*panel.advancedHeader, { 5.0f, 15.0f }));
        open = test::render (*window.content);
        test::pressClose (window);
    });

    EXPECT_EQ (open.getWidth(), 587);
    EXPECT_EQ (open.getHeight(), 392);
    test::saveScreenshot (folded, "device-settings-folded");
    test::saveScreenshot (open, "device-settings");
}

} // namespace
} // namespace tonequill
