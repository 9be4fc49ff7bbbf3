#include <atomic>
#include <gtest/gtest.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>

namespace
{
    // Counts callbacks and remembers the loudest sample the device was given.
    struct CountingCallback : juce::AudioIODeviceCallback
    {
        std::atomic<int> callbacks { 0 };
        std::atomic<float> loudest { 0.0f };
        juce::ToneGeneratorAudioSource tone;

        void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs,
                                               int numSamples, const juce::AudioIODeviceCallbackContext&) override
        {
            juce::AudioBuffer<float> buffer (outputs, numOutputs, numSamples);
            tone.getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));
            loudest = std::max (loudest.load(), buffer.getMagnitude (0, numSamples));
            ++callbacks;
        }

        void audioDeviceAboutToStart (juce::AudioIODevice* device) override
        {
            tone.setFrequency (440.0);
            tone.setAmplitude (0.5f);
            tone.prepareToPlay (device->getCurrentBufferSizeSamples(), device->getCurrentSampleRate());
        }

        void audioDeviceStopped() override { tone.releaseResources(); }
    };
}

TEST (JackOutput, TheDummyServerRunsOurCallbacks)
{
    juce::AudioDeviceManager manager;
    manager.setCurrentAudioDeviceType ("JACK", true);
    const auto error = manager.initialise (0, 2, nullptr, true);
    ASSERT_TRUE (error.isEmpty()) << error;
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr) << "no JACK output opened";

    CountingCallback callback;
    manager.addAudioCallback (&callback);
    juce::Thread::sleep (1000);
    manager.removeAudioCallback (&callback);

    EXPECT_GT (callback.callbacks.load(), 20);  // 44100 / 512 blocks a second
    EXPECT_NEAR (callback.loudest.load(), 0.5f, 0.01f);
}
