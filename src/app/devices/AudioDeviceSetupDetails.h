#pragma once

// What the audio settings panel and its channel lists are configured with:
// the device manager they edit and the numbers of input and output channels
// the program wants. The settings dialog asks for no inputs and exactly one
// stereo pair of outputs.

#include <juce_audio_devices/juce_audio_devices.h>

namespace tonequill
{

struct AudioDeviceSetupDetails
{
    juce::AudioDeviceManager* manager = nullptr;    // not owned
    int minInputChannels = 0;
    int maxInputChannels = 0;
    int minOutputChannels = 0;
    int maxOutputChannels = 0;
    bool useStereoPairs = false;
};

} // namespace tonequill
