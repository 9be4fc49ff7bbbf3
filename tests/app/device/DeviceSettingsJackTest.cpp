// The settings dialog on a real output device: the dummy JACK server that the
// test command starts (44100 Hz, 512-sample buffers).

#include <gtest/gtest.h>
#include "../devices/SettingsDialogDriver.h"
#include "../../ui/UiTestHelpers.h"
#include "TemporaryDataFolders.h"
#include "app/devices/MidiInputs.h"
#include "app/devices/MyAudioDeviceComponent.h"
#include "app/devices/StoredDeviceSetup.h"
#include "app/settings/OutsideXml.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"

namespace tonequill
{
namespace
{

// Runs the audio settings panel and dialog against a live JACK output. The fixture prepares
// temporary folders and a settings file, then opens JACK on a manager that both tests share. One
// test compares the panel's boxes with what that manager reports. The other makes a choice in the
// dialog, closes the device and lets a second manager open from the settings document that the
// dialog left in usersMasterXml.
juce::StringArray typeNames (juce::AudioDeviceManager& manager)
{
    juce::StringArray names;
    for (auto* type : manager.getAvailableDeviceTypes())
        names.add (type->getTypeName());
    return names;
}

class JackSettings : public test::TemporaryDataFolders
{
protected:
    SynthLookAndFeel look;
    // Declared before midi, so it is destroyed after it.
    const juce::Array<juce::MidiDeviceInfo> noInputs;
    std::unique_ptr<ScopedMidiInputs> midi;
    juce::AudioDeviceManager manager;

    void SetUp() override
    {
        TemporaryDataFolders::SetUp();
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        midi = std::make_unique<ScopedMidiInputs> (noInputs);
        ASSERT_TRUE (createSettingsFile());

        // JUCE creates its device types lazily, so this listing also fills the list that
        // setCurrentAudioDeviceType searches.
        ASSERT_TRUE (typeNames (manager).contains ("JACK"));
        // With false, JUCE does not treat the type as the user's own choice.
        manager.setCurrentAudioDeviceType ("JACK", false);
        ASSERT_TRUE (initialiseDeviceManager (manager, usersMasterXml.get())) << "no JACK output opened";
        ASSERT_EQ (manager.getCurrentAudioDeviceType(), "JACK");
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even when an ASSERT in SetUp has failed, so each step here must
        // cope with a device that never opened and a midi that is still null.
        manager.closeAudioDevice();
        midi.reset();
        // The default must stop pointing at look before the fixture destroys it.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        TemporaryDataFolders::TearDown();
    }
};

TEST_F (JackSettings, TheSelectorListsEveryTypeAndThePanelTheJackDevice)
{
    MyAudioDeviceComponent selector (manager, 0, 0, 2, 2, true, true, false);
    selector.setSize (500, 325);
    const auto deviceName = manager.getCurrentAudioDevice()->getName();

    // ALSA and JACK both, where the machine has both.
    const auto types = typeNames (manager);
    // SetUp has already proved that JACK is listed, so a second name means another type to choose
    // from.
    if (types.size() > 1)
    {
        ASSERT_NE (selector.deviceTypeBox, nullptr);
        EXPECT_EQ (test::itemTexts (*selector.deviceTypeBox), types);
        EXPECT_EQ (selector.deviceTypeBox->getText(), "JACK");
    }

    ASSERT_NE (selector.settingsPanel, nullptr);
    auto& panel = *selector.settingsPanel;
    EXPECT_TRUE (test::itemTexts (*panel.outputDeviceBox).contains (deviceName));
    EXPECT_EQ (panel.outputDeviceBox->getText(), deviceName);
    EXPECT_TRUE (panel.testButton->isEnabled());
    EXPECT_EQ (panel.outputChannelList, nullptr);       // the server's two outputs are the one pair
    EXPECT_EQ (test::itemTexts (*panel.sampleRateBox), (juce::StringArray { "44100 Hz" }));
    // 512 samples / 44100 Hz = 0.01161 s, shown as 11.6 ms.
    EXPECT_EQ (panel.bufferSizeBox->getText(), "512 samples (11.6 ms)");

    // The server offers one rate; choosing it keeps the device running at it.
    panel.sampleRateBox->setSelectedId (0, juce::dontSendNotification);
    test::choose (*panel.sampleRateBox, "44100 Hz");
    test::pumpMessages();
    // The device is fetched again because applying a set-up can replace the device object.
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (manager.getCurrentAudioDevice()->getCurrentSampleRate(), 44100.0);
    EXPECT_TRUE (manager.getCurrentAudioDevice()->isPlaying());
    EXPECT_EQ (panel.sampleRateBox->getText(), "44100 Hz");
}

TEST_F (JackSettings, TheDialogStoresASetUpThatANewDeviceManagerReopens)
{
    const auto deviceName = manager.getCurrentAudioDevice()->getName();
    // Declared outside the callback so that the picture outlives the window and can be saved once
    // the dialog has closed.
    juce::Image screenshot;

    test::runDialog (manager, [&] (AudioPrefsWindow& window)
    {
        auto& panel = *window.content->deviceComponent->settingsPanel;

        // The user closes the output and opens it again: a chosen set-up.
        test::choose (*panel.outputDeviceBox, "<< none >>");
        // JUCE hands out a device state to save only after an explicit choice, which this makes.
        test::choose (*panel.outputDeviceBox, deviceName);
        panel.advancedHeader->mouseDown (test::makeMouseEvent (*panel.advancedHeader, { 5.0f, 15.0f }));
        screenshot = test::render (*window.content);
        test::pressClose (window);
    });

    test::saveScreenshot (screenshot, "device-settings-jack");
    // Frees the output first, so that the second manager has to open the device itself.
    manager.closeAudioDevice();

    ASSERT_FALSE (readSettingsDocuments().movedAside.exists());
    ASSERT_NE (usersMasterXml, nullptr);
    const auto* stored = findStoredDeviceSetup (*usersMasterXml);
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getStringAttribute ("deviceType"), "JACK");
    EXPECT_EQ (stored->getStringAttribute ("audioOutputDeviceName"), deviceName);

    juce::AudioDeviceManager reopened;
    // Unlike SetUp, nothing selects JACK beforehand; the stored set-up is the only guide given.
    EXPECT_TRUE (initialiseDeviceManager (reopened, usersMasterXml.get()));
    EXPECT_EQ (reopened.getCurrentAudioDeviceType(), "JACK");
    ASSERT_NE (reopened.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (reopened.getCurrentAudioDevice()->getName(), deviceName);
}

} // namespace
} // namespace tonequill
