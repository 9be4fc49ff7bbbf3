#pragma once

// An audio device callback that plays a source into the device, as the
// program's source player does, and remembers what the device was given:
// the device tests' tap on a real output. Asked to, it also keeps the first
// channel's samples from the start, and it knows the device's rate.

#include <algorithm>
#include <atomic>
#include <vector>
#include <juce_audio_devices/juce_audio_devices.h>

namespace tonequill::test
{

struct ListeningPlayer : juce::AudioIODeviceCallback
{
    /** samplesToRecord of the first channel are kept (none by default). */
    explicit ListeningPlayer (int samplesToRecord = 0) : recording ((size_t) samplesToRecord) {}

    juce::AudioSourcePlayer player;
    std::atomic<int> callbacks { 0 };
    std::atomic<int> loudBlocks { 0 };      // blocks whose peak passed kLoud
    std::atomic<double> sampleRate { 0.0 };
    std::vector<float> recording;           // read once `recorded` says how far it is written
    std::atomic<int> recorded { 0 };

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

        const int at = recorded.load();
        const int count = std::min (numSamples, (int) recording.size() - at);
        if (numOutputs > 0 && count > 0)
        {
            std::copy_n (outputs[0], count, recording.data() + at);
            recorded = at + count;
        }
    }

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override
    {
        sampleRate = device->getCurrentSampleRate();
        player.audioDeviceAboutToStart (device);
    }

    void audioDeviceStopped() override { player.audioDeviceStopped(); }
};

} // namespace tonequill::test
