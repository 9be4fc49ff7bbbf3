#pragma once

// The level of the device manager's audio input, shown beside the input
// device box of an audio settings panel configured with inputs (the
// program's own dialog asks for none). A timer reads the manager's input
// level twenty times a second while the meter is showing and repaints when
// it has moved. Message thread.

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class SimpleDeviceManagerInputLevelMeter : public juce::Component,
                                           private juce::Timer
{
public:
    explicit SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager& manager);
    ~SimpleDeviceManagerInputLevelMeter() override;

    void paint (juce::Graphics&) override;

    float level = 0.0f;

private:
    void timerCallback() override;

    juce::AudioDeviceManager::LevelMeter::Ptr inputLevel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleDeviceManagerInputLevelMeter)
};

} // namespace tonequill
