#pragma once

// The content of the "MIDI and Audio Preferences" dialog: the device and
// MIDI settings on a light grey background, a note that some changes take
// effect only when the window closes, and the CLOSE button. Message thread.

#include <functional>
#include "MyAudioDeviceComponent.h"

namespace tonequill
{

class AudioPrefs : public juce::Component,
                   public juce::Button::Listener
{
public:
    /** refreshShownModule: makes the shown screen re-attach its synth to the
        current audio and MIDI set-up; may be empty. */
    AudioPrefs (juce::AudioDeviceManager& manager, std::function<void()> refreshShownModule, bool firstSetup);
    ~AudioPrefs() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** CLOSE: adds newly seen MIDI inputs to the known ones, refreshes the
        shown screen's synth, then closes the dialog (which stores the
        set-up). The title bar's button and Escape only close it. */
    void buttonClicked (juce::Button*) override;

    //==============================================================================
    std::unique_ptr<MyAudioDeviceComponent> deviceComponent;
    juce::AudioDeviceManager& deviceManager;
    std::unique_ptr<MyImageButton> closeButton;
    std::function<void()> refreshShownModule;
    juce::Image closeImage, closeDownImage;     // 57 x 32
    juce::Image backgroundImage;                // 587 x 346, stretched over the whole content
    std::unique_ptr<juce::Label> warningLabel;
    juce::Font warningFont;

    static constexpr int contentWidth = 587;
    static constexpr int contentHeight = 392;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPrefs)
};

} // namespace tonequill
