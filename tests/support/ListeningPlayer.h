#pragma once

// An audio device callback that plays a source into the device, as the
// program's source player does, and remembers what the device was given:
// the device tests' tap on a real output.

#include <atomic>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>

namespace tonequill::test
{

struct ListeningPlayer : juce::AudioIODeviceCallback
{
    juce::AudioSourcePlayer player;
    std::atomic<int> callbacks { 0 };
    std::atomic<int> loudBlocks { 0 };      // blocks whose peak passed kLoud

    static constexpr float kLoud = 0.01f;

    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override
    {
        player.audioDeviceIOCallbackWithContext (inputs, numInputs, outputs, numOutputs, numSamples, context);
        ++callbacks;

        float loudest = 0.0f;
        for (int c = 0; c < numOutputs; ++c)
            for (int i = 0; i < numSamples; ++i)
                loudest = std::max (loudest, std::abs (outputs[c][i]));

        if (loudest > kLoud)
            ++loudBlocks;
    }

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override { player.audioDeviceAboutToStart (device); }
    void audioDeviceStopped() override { player.audioDeviceStopped(); }
};

} // namespace tonequill::test
