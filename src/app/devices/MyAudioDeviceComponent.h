#pragma once

// The content of the MIDI and audio settings dialog below its title: the
// list of MIDI inputs with tick boxes, the audio device type box (only when
// the machine offers more than one type, such as ALSA and JACK), and the
// audio settings panel of the current type.
//
// It works on the program's device manager directly: ticking a MIDI input
// opens or closes it at once (by its identifier; names are for display), and
// the panel applies audio choices at once. While the component exists, the
// device watcher wakes it once a second to re-read the MIDI inputs, so that
// devices plugged in or out appear in or vanish from the list. It offers no
// MIDI output selector.
//
// Message thread only, apart from the watcher (see DeviceWatcher.h).

#include "AudioDeviceSettingsPanel.h"
#include "DeviceWatcher.h"
#include "ui/fields/MyListBox.h"

namespace tonequill
{

class MyAudioDeviceComponent : public juce::Component,
                               public juce::ComboBox::Listener,
                               public juce::ChangeListener,
                               public juce::AsyncUpdater
{
public:
    /** The dialog passes 0, 0 input and 2, 2 output channels, MIDI inputs
        shown, stereo pairs, and whether this is the first set-up (which
        makes the panel ask once for a 512-sample buffer). */
    MyAudioDeviceComponent (juce::AudioDeviceManager& manager,
                            int minInputChannels, int maxInputChannels,
                            int minOutputChannels, int maxOutputChannels,
                            bool showMidiInputs, bool useStereoPairs, bool firstSetup);

    /** Stops listening and stops the watcher before the children go. */
    ~MyAudioDeviceComponent() override;

    /** Rebuilds the panel when the device type changed; refreshes the MIDI list. */
    void refreshControls();

    void resized() override;

    /** The panel sets its own height: lay out again when it does. */
    void childBoundsChanged (juce::Component* child) override;

    /** The device type box: switches the manager to the chosen type. */
    void comboBoxChanged (juce::ComboBox*) override;

    /** The device manager changed. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Woken by the watcher: re-reads the MIDI inputs; opens and closes nothing. */
    void handleAsyncUpdate() override;

    //==============================================================================
    /** The MIDI inputs with tick boxes; a click anywhere on a row, a double
        click or Return opens or closes that input. */
    class MidiInputSelectorComponentListBox : public MyListBox
    {
    public:
        explicit MidiInputSelectorComponentListBox (juce::AudioDeviceManager& manager);
        ~MidiInputSelectorComponentListBox() override;

        /** The rows: one per input, showing its name. */
        void setDevices (const juce::Array<juce::MidiDeviceInfo>& inputs);

        /** Opens a closed input or closes an open one; rows out of range are ignored. */
        void toggle (int row);

        int getNumRows() override;
        void paint (juce::Graphics&) override;
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
        void listBoxItemClicked (int row, const juce::MouseEvent&) override;
        void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
        void returnKeyPressed (int row) override;

        juce::AudioDeviceManager& deviceManager;
        juce::Array<juce::MidiDeviceInfo> devices;     // behind itemNames, in the same order

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiInputSelectorComponentListBox)
    };

    //==============================================================================
    juce::AudioDeviceManager& deviceManager;
    PictureSet boxImages;                       // the type box's face, 202 x 23, in the plain slot
    juce::Font labelFont;
    std::unique_ptr<MyComboBox> deviceTypeBox;  // only with more than one device type
    std::unique_ptr<juce::Label> deviceTypeLabel;
    std::unique_ptr<AudioDeviceSettingsPanel> settingsPanel;
    juce::String settingsPanelTypeName;
    int minOutputChannels, maxOutputChannels, minInputChannels, maxInputChannels;
    bool useStereoPairs;
    std::unique_ptr<MidiInputSelectorComponentListBox> midiInputList;
    std::unique_ptr<juce::Label> midiInputLabel;
    std::unique_ptr<DeviceWatcher> watcher;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyAudioDeviceComponent)
};

} // namespace tonequill
