#pragma once

// The audio settings panel's list of a device's output (or input) channels,
// or of their stereo pairs, each row with a tick box that shows whether the
// channel is active in the device manager's current set-up. A click anywhere
// on a row, a double click and Return toggle the row within the configured
// minimum and maximum, and the new set-up is applied at once as the user's
// choice. Message thread.

#include "AudioDeviceSetupDetails.h"
#include "ui/fields/MyListBox.h"

namespace tonequill
{

class ChannelSelectorListBox : public MyListBox
{
public:
    enum BoxType { audioInputType = 0, audioOutputType = 1 };

    ChannelSelectorListBox (const AudioDeviceSetupDetails& setup, BoxType boxType, const juce::String& noItemsMessage);
    ~ChannelSelectorListBox() override;

    /** Rows from the open device's channel names (pair names with stereo pairs). */
    void refresh();

    /** Toggles a row's channel or pair; rows out of range are ignored. */
    void toggle (int row);

    int getNumRows() override;
    void paint (juce::Graphics&) override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;

    //==============================================================================
    const AudioDeviceSetupDetails setup;
    const BoxType boxType;
    const juce::String noItemsMessage;

private:
    const juce::BigInteger& getChannels (const juce::AudioDeviceManager::AudioDeviceSetup&) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelSelectorListBox)
};

} // namespace tonequill
