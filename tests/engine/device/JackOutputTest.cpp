#include <atomic>
#include <gtest/gtest.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include "SynthTestRig.h"
#include "engine/audio/SynthAudioSourceLoader.h"

using namespace tonequill;

namespace
{
    // Plays the engine into the device and remembers what the device was given.
    struct ListeningPlayer : juce::AudioIODeviceCallback
    {
        juce::AudioSourcePlayer player;
        std::atomic<int> callbacks { 0 };
        std::atomic<int> loudBlocks { 0 };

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

            if (loudest > 0.01f)
                ++loudBlocks;
        }

        void audioDeviceAboutToStart (juce::AudioIODevice* device) override { player.audioDeviceAboutToStart (device); }
        void audioDeviceStopped() override { player.audioDeviceStopped(); }
    };
}

TEST (JackOutput, TheEnginePlaysANoteThroughARealDevice)
{
    juce::AudioDeviceManager manager;
    manager.setCurrentAudioDeviceType ("JACK", true);
    const auto error = manager.initialise (0, 2, nullptr, true);
    ASSERT_TRUE (error.isEmpty()) << error;
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr) << "no JACK output opened";

    juce::MidiKeyboardState keyboard;
    auto engine = SynthAudioSourceLoader::buildEngine (manager.getAudioDeviceSetup().sampleRate, &keyboard, nullptr);
    engine->setAllParameters (test::plainPatch());
    engine->renderOn = true;

    ListeningPlayer listener;
    listener.player.setSource (engine.get());
    manager.addAudioCallback (&listener);

    keyboard.noteOn (1, 60, 0.8f);
    juce::Thread::sleep (1000);
    keyboard.noteOff (1, 60, 0.0f);

    manager.removeAudioCallback (&listener);
    listener.player.setSource (nullptr);

    EXPECT_GT (listener.callbacks.load(), 40);   // 44100 / 512 blocks a second
    EXPECT_GT (listener.loudBlocks.load(), 30);
}
