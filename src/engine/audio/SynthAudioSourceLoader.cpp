/*
 * Assembles an engine in the order its parts need each other, then hands it over through the
 * target's slot and flag. The source comes first because the synth is built with a reference to
 * it, and setEngine then gives the synth to the source.
 */
#include "SynthAudioSourceLoader.h"

namespace tonequill
{

SynthAudioSourceLoader::SynthAudioSourceLoader (Target targetToFill)
    : juce::Thread ("SynthAudioSouce Loader"),
      target (targetToFill)
{
    jassert (target.engine != nullptr && target.loaded != nullptr);
}

SynthAudioSourceLoader::~SynthAudioSourceLoader()
{
    // A negative timeout waits as long as the build takes; a finite one could end in the thread
    // being killed halfway.
    stopThread (-1);
}

std::unique_ptr<SynthAudioSource> SynthAudioSourceLoader::buildEngine (double sampleRate,
                                                                       juce::MidiKeyboardState* keyboardState,
                                                                       SynthEngineHost* host)
{
    // Source and synth both get this checked rate, as run passes 0 when there is no device
    // manager.
    const double rate = getUsableSampleRate (sampleRate);

    auto source = std::make_unique<SynthAudioSource> (keyboardState, host, rate);
    auto wavetables = SynthWavetables::getShared();
    auto synth = std::make_unique<MySynth> (*source, wavetables, LfoTables::getShared(), rate);
    source->setEngine (std::move (wavetables), std::move (synth));

    // A missing sample leaves the clicks silent; everything else works.
    source->getPlayback().metronome.loadSound (getWoodblockFile());
    return source;
}

void SynthAudioSourceLoader::run()
{
    double rate = 0.0;
    if (target.deviceManager != nullptr)
        rate = target.deviceManager->getAudioDeviceSetup().sampleRate;

    auto engine = buildEngine (rate, target.keyboardState, target.host);

    *target.engine = std::move (engine);
    // Set only after the slot is filled: a thread that reads true with an acquire load also sees
    // the finished engine.
    target.loaded->store (true, std::memory_order_release);
}

} // namespace tonequill
