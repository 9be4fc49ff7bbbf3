/*
 * Builds the settings panel over a device manager with fake devices and checks both directions: a
 * choice in the panel's boxes and lists reaches the manager, and a change of the manager comes
 * back to the panel. The manager announces changes through the message queue, so the tests act,
 * pump messages and then read the panel. A device opened at the start does not count as chosen,
 * and createStateXml stays null until something is; some tests use that to show that the panel
 * chose nothing. The global firstDeviceSetup flag is what makes a new panel ask for a 512-sample
 * buffer.
 */
#include <gtest/gtest.h>
#include "FakeAudioDevices.h"
#include "SettingsDialogDriver.h"
#include "../../ui/UiTestHelpers.h"
#include "app/devices/AudioDeviceSettingsPanel.h"
#include "app/devices/StoredDeviceSetup.h"
#include "ui/alerts/MyAlertWindow.h"

namespace tonequill
{
namespace
{

// Builds a channel mask. Counting pairs from 0, pair n is bits 2n and 2n + 1, so channels ({ 4, 5
// }) is the third pair, "Out 5 + 6".
juce::BigInteger channels (std::initializer_list<int> set)
{
    juce::BigInteger b;
    for (auto i : set)
        b.setBit (i);
    return b;
}

/** A click on a row of a list, at x within the row. */
void clickRow (juce::ListBox& list, int row, float x)
{
    // The row is looked up in the list's coordinates, but the events are sent in the row's own,
    // where x is given by the caller. The two assertions make sure that the component hit is the
    // row meant and not a neighbour or the list itself.
    const auto rowArea = list.getRowPosition (row, true);
    auto* rowComponent = list.getComponentAt (rowArea.getX() + (int) x, rowArea.getCentreY());
    ASSERT_NE (rowComponent, nullptr);
    ASSERT_EQ (list.getRowNumberOfComponent (rowComponent), row);
    const juce::Point<float> at { x, 10.0f };
    rowComponent->mouseDown (test::makeMouseEvent (*rowComponent, at));
    rowComponent->mouseUp (test::makeMouseEvent (*rowComponent, at, {}));
}

class AudioPanel : public ::testing::Test
{
protected:
    juce::AudioDeviceManager manager;

    void SetUp() override
    {
        // The flag is global and outlives a test, so it is cleared on both sides. Left set, it
        // would make the next panel change the buffer size.
        firstDeviceSetup = false;
        test::useFakeType (manager);
        ASSERT_TRUE (initialiseDeviceManager (manager, nullptr));
    }

    void TearDown() override { firstDeviceSetup = false; }

    /** Opens a device the way the start-up does: not as the user's choice. */
    void openDevice (const juce::String& name)
    {
        // Starting from the current set-up changes the device name and leaves the other fields as
        // they are.
        auto setup = manager.getAudioDeviceSetup();
        setup.outputDeviceName = name;
        ASSERT_TRUE (manager.setAudioDeviceSetup (setup, false).isEmpty());
    }

    std::unique_ptr<AudioDeviceSettingsPanel> makePanel()
    {
        // The numbers are the least and most inputs, then the least and most outputs: no inputs
        // and exactly two outputs. The final true groups the channels in stereo pairs.
        auto panel = std::make_unique<AudioDeviceSettingsPanel> (*manager.getCurrentDeviceTypeObject(),
                                                                 AudioDeviceSetupDetails { &manager, 0, 0, 2, 2, true });
        // The panel works out its own height, which is kept; the positions expected in the tests
        // below belong to a width of 500.
        panel->setSize (500, panel->getHeight());
        return panel;
    }
};

TEST_F (AudioPanel, ListsTheDevicesAndShowsPairsOnlyForMoreThanTwoOutputs)
{
    auto panel = makePanel();
    ASSERT_NE (panel->outputDeviceBox, nullptr);
    // "Broken Out" is listed like the others, since a device shows that it cannot open only when
    // it is chosen.
    EXPECT_EQ (test::itemTexts (*panel->outputDeviceBox),
               (juce::StringArray { "Stereo Out", "Eight Out", "Small Buffers", "Broken Out", "<< none >>" }));
    EXPECT_EQ (panel->outputDeviceBox->getText(), "Stereo Out");
    EXPECT_TRUE (panel->testButton->isEnabled());
    EXPECT_EQ (panel->outputChannelList, nullptr);
    EXPECT_EQ (panel->inputDeviceBox, nullptr);     // the dialog wants no inputs

    test::choose (*panel->outputDeviceBox, "Eight Out");
    test::pumpMessages();

    EXPECT_EQ (manager.getCurrentAudioDevice()->getName(), "Eight Out");
    ASSERT_NE (panel->outputChannelList, nullptr);
    EXPECT_EQ (panel->outputChannelList->itemNames, (juce::StringArray { "Out 1 + 2", "Out 3 + 4", "Out 5 + 6", "Out 7 + 8" }));
    // A newly chosen device starts on its first pair.
    EXPECT_EQ (manager.getAudioDeviceSetup().outputChannels, channels ({ 0, 1 }));
}

TEST_F (AudioPanel, AClickOnARowsTickBoxOrNameMovesTheOutputToThatPairAndTheChoiceStays)
{
    openDevice ("Eight Out");
    auto panel = makePanel();
    // The reference is used again after messages have been pumped, so the panel has to keep the
    // same list object through its refreshes while the device stays the same.
    auto& list = *panel->outputChannelList;

    clickRow (list, 2, 8.0f);                   // on the tick box
    EXPECT_EQ (manager.getAudioDeviceSetup().outputChannels, channels ({ 4, 5 }));

    // The refresh that follows re-selects the device in its box; that must
    // not put the outputs back on the first pair.
    test::pumpMessages (100);
    EXPECT_EQ (manager.getAudioDeviceSetup().outputChannels, channels ({ 4, 5 }));
    EXPECT_EQ (manager.getCurrentAudioDevice()->getActiveOutputChannels(), channels ({ 4, 5 }));

    clickRow (list, 1, 120.0f);                 // on the name
    EXPECT_EQ (manager.getAudioDeviceSetup().outputChannels, channels ({ 2, 3 }));

    test::pumpMessages();
    // A click on the active pair must not switch it off, as the configuration needs two outputs.
    clickRow (list, 1, 120.0f);                 // the active pair stays
    test::pumpMessages();
    EXPECT_EQ (manager.getAudioDeviceSetup().outputChannels, channels ({ 2, 3 }));
    // The mask is written in binary with the highest channel first: bits 3 and 2 are set, bits 1
    // and 0 are clear.
    EXPECT_EQ (manager.createStateXml()->getStringAttribute ("audioDeviceOutChans"), "1100");
}

TEST_F (AudioPanel, ChoosingARateReopensTheDeviceAtIt)
{
    auto panel = makePanel();
    ASSERT_NE (panel->sampleRateBox, nullptr);
    EXPECT_EQ (test::itemTexts (*panel->sampleRateBox), (juce::StringArray { "44100 Hz", "48000 Hz" }));
    // The item ids are the rates themselves, so the selected id can be compared with a rate
    // directly. The buffer box does the same with its sizes.
    EXPECT_EQ (panel->sampleRateBox->getSelectedId(), 44100);

    test::choose (*panel->sampleRateBox, "48000 Hz");
    test::pumpMessages();

    EXPECT_EQ (manager.getCurrentAudioDevice()->getCurrentSampleRate(), 48000.0);
    EXPECT_EQ (manager.createStateXml()->getDoubleAttribute ("audioDeviceRate"), 48000.0);
    EXPECT_EQ (panel->sampleRateBox->getSelectedId(), 48000);
    // 256 samples last 256 / 48000 s = 5.3 ms; at 44100 Hz the same entry read 5.8 ms.
    EXPECT_EQ (panel->bufferSizeBox->getText(), "256 samples (5.3 ms)");    // durations at the new rate
}

TEST_F (AudioPanel, TheFirstSetUpAsksOnceForA512SampleBuffer)
{
    // The flag must be set before the panel is made, because building the panel uses it up: it is
    // already false below, before any message has been pumped.
    firstDeviceSetup = true;
    auto panel = makePanel();

    ASSERT_NE (panel->bufferSizeBox, nullptr);
    EXPECT_EQ (test::itemTexts (*panel->bufferSizeBox),
               (juce::StringArray { "256 samples (5.8 ms)", "512 samples (11.6 ms)", "1024 samples (23.2 ms)" }));
    EXPECT_EQ (panel->bufferSizeBox->getSelectedId(), 512);
    EXPECT_FALSE (firstDeviceSetup);

    test::pumpMessages();
    EXPECT_EQ (manager.getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 512);
    ASSERT_NE (manager.createStateXml(), nullptr);      // now a chosen set-up, which the dialog stores

    // A later change to 1024 has to stay. If the request for 512 were repeated on each refresh,
    // the pump below would undo it.
    auto setup = manager.getAudioDeviceSetup();
    setup.bufferSize = 1024;
    manager.setAudioDeviceSetup (setup, true);
    test::pumpMessages();
    EXPECT_EQ (panel->bufferSizeBox->getSelectedId(), 1024);
    EXPECT_EQ (manager.getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 1024);
}

TEST_F (AudioPanel, OnADeviceWithoutA512SampleBufferTheFirstSetUpChangesNothing)
{
    openDevice ("Small Buffers");
    const auto before = manager.getCurrentAudioDevice()->getCurrentBufferSizeSamples();
    firstDeviceSetup = true;
    auto panel = makePanel();

    // Id 0 is a combo box without a selection: 512 was asked for and no entry matches, so the box
    // stays blank and the device keeps its size.
    EXPECT_EQ (panel->bufferSizeBox->getSelectedId(), 0);
    EXPECT_TRUE (panel->bufferSizeBox->getText().isEmpty());

    test::pumpMessages();
    EXPECT_EQ (manager.getCurrentAudioDevice()->getCurrentBufferSizeSamples(), before);
    // Still null, so the failed request did not turn the start-up device into a chosen one.
    EXPECT_EQ (manager.createStateXml(), nullptr);
}

TEST_F (AudioPanel, TheFoldHeaderStartsShutAndTheFoldedBoxesCountForTheHeight)
{
    auto panel = makePanel();
    EXPECT_FALSE (panel->advancedHeader->expanded);
    EXPECT_FALSE (panel->sampleRateBox->isVisible());
    EXPECT_FALSE (panel->bufferSizeBox->isVisible());
    EXPECT_FALSE (panel->bufferSizeLabel->isVisible());

    EXPECT_EQ (panel->advancedHeader->getBounds(), juce::Rectangle<int> (175, 15, 300, 23));
    EXPECT_EQ (panel->bufferSizeBox->getBounds(), juce::Rectangle<int> (175, 72, 202, 24));
    // The buffer box ends at 72 + 24 = 96 and 4 pixels follow. Folded boxes keep their bounds and
    // are merely hidden, so the height is the same after the header is opened.
    EXPECT_EQ (panel->getHeight(), 100);

    panel->advancedHeader->mouseDown (test::makeMouseEvent (*panel->advancedHeader, { 5.0f, 15.0f }));
    EXPECT_TRUE (panel->sampleRateBox->isVisible());
    EXPECT_TRUE (panel->bufferSizeLabel->isVisible());
    EXPECT_EQ (panel->getHeight(), 100);

    // The fold survives the rebuilds that follow every change of the manager.
    test::choose (*panel->outputDeviceBox, "Eight Out");
    test::pumpMessages();
    EXPECT_TRUE (panel->sampleRateBox->isVisible());
    // Without the list the box was at 30 + 42 = 72; the list moves it down by 76, to 148.
    EXPECT_EQ (panel->bufferSizeBox->getY(), 30 + 76 + 42);     // below the channel list now
}

TEST_F (AudioPanel, ADeviceThatFailsToOpenIsReportedAndLeavesNoDeviceOpen)
{
    std::vector<MyAlertWindow::Request> shown;
    // The responder is in place before the device is chosen, because the error box is asked during
    // the choice itself: it is counted below before any message is pumped.
    ScopedAlertResponder responder ([&shown] (const MyAlertWindow::Request& request)
    {
        shown.push_back (request);
        return MyAlertWindow::Answer::yes;
    });

    auto panel = makePanel();
    test::choose (*panel->outputDeviceBox, "Broken Out");

    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].title, "Error when trying to open device");
    EXPECT_EQ (shown[0].yesKeyword, "close");
    EXPECT_FALSE (shown[0].twoButtons);
    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);

    test::pumpMessages();
    EXPECT_EQ (panel->outputDeviceBox->getText(), "<< none >>");
    EXPECT_EQ (panel->sampleRateBox, nullptr);
    EXPECT_EQ (shown.size(), 1u);               // the refresh asks nothing again
}

TEST_F (AudioPanel, ChoosingNoneClosesTheDevice)
{
    auto panel = makePanel();
    test::choose (*panel->outputDeviceBox, "<< none >>");
    test::pumpMessages();

    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_FALSE (panel->testButton->isEnabled());
    EXPECT_EQ (panel->sampleRateBox, nullptr);
    EXPECT_EQ (panel->bufferSizeBox, nullptr);
    // The header ends at 15 + 23 = 38.
    EXPECT_EQ (panel->getHeight(), 38 + 4);     // the fold header is the lowest child left
}

TEST_F (AudioPanel, AConfigurationWithInputsAddsTheInputBoxAndItsLevelMeter)
{
    // At least one and at most two inputs are wanted here, which is what brings in the input row.
    AudioDeviceSettingsPanel panel (*manager.getCurrentDeviceTypeObject(), { &manager, 1, 2, 2, 2, true });
    panel.setSize (500, panel.getHeight());

    ASSERT_NE (panel.inputDeviceBox, nullptr);
    EXPECT_EQ (panel.inputDeviceLabel->getText(), "Audio Input:");
    EXPECT_EQ (panel.inputDeviceBox->getBounds(), juce::Rectangle<int> (175, 30, 202, 24));
    ASSERT_NE (panel.inputLevelMeter, nullptr);
    // The meter begins 8 pixels after the box, at 175 + 202 + 8 = 385, and ends at 475, as the
    // fold header does.
    EXPECT_EQ (panel.inputLevelMeter->getBounds(), juce::Rectangle<int> (385, 30, 90, 24));
    EXPECT_EQ (panel.sampleRateBox->getY(), 60 + 12);
}

// A plain test without the fixture, whose SetUp insists that a device opens. The fake type exists
// but lists no devices, so there is a current type object to build the panel from while
// initialising reports failure.
TEST (AudioPanelWithoutDevices, ShowsNoneWithTestOffAndChoosesNothing)
{
    juce::AudioDeviceManager manager;
    test::useFakeType (manager, {});
    EXPECT_FALSE (initialiseDeviceManager (manager, nullptr));

    AudioDeviceSettingsPanel panel (*manager.getCurrentDeviceTypeObject(), { &manager, 0, 0, 2, 2, true });
    EXPECT_EQ (test::itemTexts (*panel.outputDeviceBox), (juce::StringArray { "<< none >>" }));
    EXPECT_EQ (panel.outputDeviceBox->getText(), "<< none >>");
    EXPECT_FALSE (panel.testButton->isEnabled());
    EXPECT_EQ (panel.sampleRateBox, nullptr);
    EXPECT_EQ (panel.bufferSizeBox, nullptr);
    EXPECT_EQ (panel.outputChannelList, nullptr);

    // The box's notification of that refresh must not store an empty choice,
    // which would keep the next start silent.
    test::pumpMessages();
    EXPECT_EQ (manager.createStateXml(), nullptr);
}

} // namespace
} // namespace tonequill
