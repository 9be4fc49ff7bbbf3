/*
 * Polls the synth until its voices are silent or a deadline passes. Silence is tested before the
 * device, so a silent synth reports silent even with no device running.
 */
#include "VoiceSilence.h"

#include "engine/voice/MySynth.h"

namespace tonequill
{

bool isAudioDeviceRunning (juce::AudioDeviceManager& manager)
{
    auto* device = manager.getCurrentAudioDevice();
    return device != nullptr && device->isPlaying();
}

SilenceWait waitForSilentVoices (const MySynth& synth, juce::AudioDeviceManager& manager, int maxMilliseconds)
{
    const auto sounding = [&synth] {
        // Held for one read only, never during the sleep, so that the audio thread can take the
        // lock and finish releasing the voices.
        const juce::ScopedLock sl (synth.getLock());
        return synth.isAnyVoiceSounding();
    };

    if (! sounding())
        return SilenceWait::silent;

    if (! isAudioDeviceRunning (manager))
        return SilenceWait::noDevice;

    const auto deadline = juce::Time::getMillisecondCounterHiRes() + maxMilliseconds;

    while (juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        juce::Thread::sleep (1);

        if (! sounding())
            return SilenceWait::silent;
    }

    return SilenceWait::gaveUp;
}

} // namespace tonequill
