#pragma once

// The audio half of the MIDI and audio settings dialog, for one device type:
// the output device box with its Test button, the output channel list (only
// for devices with more channels than the program wants), and the folding
// "Advanced Audio Settings" part with the sample-rate and buffer-size boxes.
// Input controls exist only when the configuration asks for inputs.
//
// The panel edits the device manager directly: every choice is applied at
// once as the user's own (setAudioDeviceSetup with chosen-by-the-user set),
// and every change message of the manager rebuilds the controls' contents.
// The panel sets its own height to hold all its controls, folded ones
// included; its owner lays itself out again when that height changes.
//
// Message thread only. The boxes' change notifications arrive
// asynchronously, after the refresh that caused them has finished.

#include "AudioDeviceSetupDetails.h"
#include "ChannelSelectorListBox.h"
#include "SimpleDeviceManagerInputLevelMeter.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/combos/MyComboBox.h"
#include "ui/panels/AdvancedSettingsComponent.h"

namespace tonequill
{

/** Set when the first-run sequence opens the settings dialog; the panel's
    next buffer-size refresh then asks once for a 512-sample buffer and
    clears it. Message thread. */
extern bool firstDeviceSetup;

/** The buffer size asked for at the first set-up. */
constexpr int kFirstSetupBufferSize = 512;

/** The font of the device settings' captions: the embedded sans at 14. */
juce::Font getDeviceLabelFont();

/** A caption of the device settings in that font, attached to the left of its control. */
std::unique_ptr<juce::Label> makeDeviceLabel (const juce::String& text, const juce::Font& font, juce::Component& control);

class AudioDeviceSettingsPanel : public juce::Component,
                                 public juce::ChangeListener,
                                 public juce::ComboBox::Listener,
                                 public juce::Button::Listener
{
public:
    AudioDeviceSettingsPanel (juce::AudioIODeviceType& type, const AudioDeviceSetupDetails& setup);
    ~AudioDeviceSettingsPanel() override;

    /** Builds, fills and lays out every control from the manager's state. */
    void refreshControls();

    /** Lays out the controls; also asked for by the fold header. */
    void resized() override;

    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    //==============================================================================
    juce::AudioIODeviceType& type;
    const AudioDeviceSetupDetails setup;

    juce::Image testImage, testDownImage;       // 51 x 28
    PictureSet boxImages;                       // the face of every box: 202 x 23, in the plain slot
    juce::Font labelFont;

    std::unique_ptr<MyComboBox> outputDeviceBox, inputDeviceBox, sampleRateBox, bufferSizeBox;
    std::unique_ptr<juce::Label> outputDeviceLabel, inputDeviceLabel, sampleRateLabel, bufferSizeLabel,
                                 inputChannelLabel, outputChannelLabel;
    std::unique_ptr<MyImageButton> testButton;
    std::unique_ptr<SimpleDeviceManagerInputLevelMeter> inputLevelMeter;
    std::unique_ptr<AdvancedSettingsComponent> controlPanelHeader;     // only while the device has a control panel
    std::unique_ptr<AdvancedSettingsComponent> advancedHeader;
    std::unique_ptr<ChannelSelectorListBox> inputChannelList, outputChannelList;

private:
    std::unique_ptr<MyComboBox> makeBox (const juce::String& name, juce::Colour textColour);

    void refreshDeviceBox (bool inputs);
    void fillDeviceBox (MyComboBox& box, bool inputs);
    void selectCurrentDevice (MyComboBox* box, bool inputs);
    void updateControlPanelSlot();
    void refreshChannelList (ChannelSelectorListBox::BoxType, int minimum, int maximum);
    void refreshSampleRateBox (juce::AudioIODevice&);
    void refreshBufferSizeBox (juce::AudioIODevice&);

    /** The device boxes' choice, applied when it names other devices. */
    juce::String applyDeviceChoice (bool inputBoxChanged);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceSettingsPanel)
};

} // namespace tonequill
