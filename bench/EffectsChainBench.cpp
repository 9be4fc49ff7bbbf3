// The synth-wide effects and the output stage as a heavy patch runs them:
// 10 s of a stereo mix in 64-sample sub-blocks, with all five effects on
// (argument 0) or one of them alone (1 distortion, 2 phaser, 3 chorus,
// 4 delay, 5 reverb), the output stage always.

#include <random>
#include <vector>
#include <benchmark/benchmark.h>
#include "engine/effects/EffectsChain.h"
#include "engine/parameters/SynthParameters.h"

using namespace tonequill;

namespace
{
    // Gives the record the same value as its target and as already applied, so it shows no change
    // under way. The record lives only for this call.
    void setEngineValue (EffectsChain& chain, int index, float engineValue)
    {
        SynthParameter record;
        record.index = index;
        record.target.store (engineValue);
        record.applied = engineValue;
        chain.setParameter (record, false);
    }
}

static void BM_EffectsChain (benchmark::State& state)
{
    constexpr double kSampleRate = 44100.0;
    constexpr int kSeconds = 10, kBlock = 64;
    // 441,000 samples. The loop steps by 64 and so runs 6,891 blocks, the last one passing the end
    // by 24 samples.
    constexpr int kTotal = (int) kSampleRate * kSeconds;

    EffectsChain chain;
    chain.prepare (kSampleRate);

    SynthParameter mainVolume;
    mainVolume.index = Param::mainVol;
    mainVolume.target.store (0.5f);
    chain.setMainVolume (mainVolume, false);

    // Engine units: drive, feedbacks, halved phaser mix, hertz, seconds.
    struct Setting { int effect; int index; float value; };
    // The first field is matched against the benchmark's argument, so a new setting needs the
    // number of its effect.
    const Setting settings[] = {
        { 1, Param::distAmt, 5.0f }, { 2, Param::phaserFeed, 0.7f }, { 2, Param::phaserMix, 0.25f },
        { 3, Param::chorusRate, 1.5f }, { 3, Param::chorusMix, 0.5f }, { 4, Param::delayTime, 0.375f },
        { 4, Param::delayFeed, 0.4f }, { 4, Param::delaySpread, 0.02f }, { 4, Param::delayMix, 0.3f },
        { 5, Param::reverbSize, 0.7f }, { 5, Param::reverbMix, 0.3f },
    };

    // With 3, for instance, only the two chorus settings are sent, and the other effects stay as
    // prepare() left them.
    const int only = (int) state.range (0);

    for (const auto& s : settings)
        if (only == 0 || only == s.effect)
            setEngineValue (chain, s.index, s.value);

    chain.setPanMode (PanMode::globalLfo);

    // A fixed seed, so that every argument is measured on the same noise.
    std::mt19937 random (1);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> source (4096);
    for (auto& s : source)
        s = noise (random);

    std::vector<float> lfo (kBlock, 0.3f);
    juce::AudioBuffer<float> device (2, 512);
    float left[kBlock], right[kBlock];

    for (auto _ : state)
    {
        juce::ScopedNoDenormals noDenormals;

        for (int done = 0; done < kTotal; done += kBlock)
        {
            // Keeps the 64 samples read inside the 4,096 of source: offsets go up to 3,968, and at
            // done = 4,032 the offset wraps to 0.
            const int offset = done % 4096 / kBlock * kBlock % (4096 - kBlock);
            std::copy (source.begin() + offset, source.begin() + offset + kBlock, left);
            // Read from the back, so the two channels differ.
            std::copy (source.rbegin() + offset, source.rbegin() + offset + kBlock, right);
            // The last argument walks the 512-sample device buffer in steps of 64, from 0 to 448,
            // then starts again.
            chain.process (left, right, kBlock, 6, lfo.data(), device, done % 512 / kBlock * kBlock);
        }

        benchmark::DoNotOptimize (device.getReadPointer (0));
    }

    // Ten seconds of audio per iteration, divided by the time taken: 50 ms an iteration gives 200.
    state.counters["x_realtime"] = benchmark::Counter ((double) kSeconds * (double) state.iterations(),
                                                       benchmark::Counter::kIsRate);
}

BENCHMARK (BM_EffectsChain)->DenseRange (0, 5)->Unit (benchmark::kMillisecond);
