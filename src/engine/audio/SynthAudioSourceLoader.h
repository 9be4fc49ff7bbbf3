#pragma once

// Builds a synth host's engine on a thread of its own, so that no screen waits
// for the tables and voices: the audio source, the synth with its voices and
// effects, and the metronome with its sample. When the engine is stored in the
// host's slot, the loaded flag is set (release); the screens poll it (acquire)
// and only then touch the engine.
//
// The owner stops the loader with stopThread (-1): the build is never cut
// short, so a loader never writes into a host that is being destroyed.

#include <atomic>
#include <memory>
#include <juce_audio_devices/juce_audio_devices.h>
#include "SynthAudioSource.h"

namespace tonequill
{

class SynthAudioSourceLoader : public juce::Thread
{
public:
    /** Where the engine goes, and what it is built for. deviceManager may be
        null (the engine then starts at 44,100 Hz); keyboardState and host may
        be null. Everything must outlive the loader. */
    struct Target
    {
        juce::AudioDeviceManager* deviceManager = nullptr;
        juce::MidiKeyboardState* keyboardState = nullptr;
        SynthEngineHost* host = nullptr;
        std::unique_ptr<SynthAudioSource>* engine = nullptr;
        std::atomic<bool>* loaded = nullptr;
    };

    explicit SynthAudioSourceLoader (Target target);
    ~SynthAudioSourceLoader() override;

    void run() override;

    /** Builds an engine on the calling thread (the loader's work, also for tests and tools). */
    static std::unique_ptr<SynthAudioSource> buildEngine (double sampleRate, juce::MidiKeyboardState* keyboardState,
                                                          SynthEngineHost* host);

private:
    Target target;

    JUCE_DECLARE_NON_COPYABLE (SynthAudioSourceLoader)
};

} // namespace tonequill
