#pragma once

// Synth hosts for the tests, with an owner that keeps a device manager and a
// mixer of its own, over temporary data folders and the program's
// look-and-feel.

#include "PanelTestSupport.h"
#include "synthpanel/SynthHostComponent.h"

namespace tonequill::test
{

/** The content component's part that a synth host uses. */
struct TestHostOwner : SynthHostOwner
{
    juce::AudioDeviceManager deviceManager;
    juce::MixerAudioSource mixer;
    int statusClears = 0;

    juce::AudioDeviceManager& getDeviceManager() override { return deviceManager; }
    juce::MixerAudioSource& getMixer() override { return mixer; }
    void clearStatusMessage() override { ++statusClears; }
};

class HostTest : public PanelDataTest
{
protected:
    TestHostOwner hostOwner;
    std::unique_ptr<SynthHostComponent> host;

    void TearDown() override
    {
        host.reset();
        PanelDataTest::TearDown();
    }

    /** As a screen does: builds the host, waits for its engine, makes its panel. */
    void makeHost (bool playbackOnly = false)
    {
        host = std::make_unique<SynthHostComponent> (hostOwner, playbackOnly);
        ASSERT_TRUE (waitUntilLoaded());
        host->createSynthPanel();
        host->setBounds (0, 0, SynthHostComponent::kWidth, SynthHostComponent::kHeight);
    }

    bool waitUntilLoaded()
    {
        for (int tries = 0; tries < 500 && ! host->loaded.load (std::memory_order_acquire); ++tries)
            pump (20);

        return host->loaded.load (std::memory_order_acquire);
    }

    static void pump (int milliseconds = 40)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    MySynth& synth() { return *host->engine->getSynth(); }
};

} // namespace tonequill::test
