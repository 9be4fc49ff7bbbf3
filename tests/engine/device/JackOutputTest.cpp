/*
 * Opens a stereo JACK output, plays one note for a second through an engine built at the device's
 * rate, and counts the callbacks and loud blocks that a listener sees on the way.
 */
#include <gtest/gtest.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include "ListeningPlayer.h"
#include "SynthTestRig.h"
#include "engine/audio/SynthAudioSourceLoader.h"

using namespace tonequill;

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

    test::ListeningPlayer listener;
    listener.player.setSource (engine.get());
    manager.addAudioCallback (&listener);

    keyboard.noteOn (1, 60, 0.8f);
    juce::Thread::sleep (1000);
    keyboard.noteOff (1, 60, 0.0f);

    // The callback is removed before the source is detached, and both happen before the engine is
    // destroyed, so the audio thread can't call into a dead engine.
    manager.removeAudioCallback (&listener);
    listener.player.setSource (nullptr);

    EXPECT_GT (listener.callbacks.load(), 40);   // 44100 / 512 blocks a second
    EXPECT_GT (listener.loudBlocks.load(), 30);
}
