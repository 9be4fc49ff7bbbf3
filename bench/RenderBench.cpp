// Rendering cost of the whole synth: voices, global LFO and effects, in the
// 64-sample sub-blocks the audio source uses. x_realtime is seconds of audio
// rendered per second of CPU.

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/audio/SynthOwner.h"
#include "engine/voice/MySynth.h"

namespace
{
    using namespace tonequill;

    struct QuietOwner : SynthOwner
    {
        void setParameter (int, float) override {}
        void applyParameterChanges() override {}
        double getTempo() override { return 120.0; }
        void showControllerValue (const juce::String&, int) override {}
        void handleMidiController (int, int) override {}
        void allSoundOff() override {}
        void restartAudioDevice() override {}
        void setAllParameters (const std::array<float, kNumParameters>&) override {}
        void setLfoRateDivision (float) override {}
        void setDelayDivision (float) override {}
        void setVelocityColouring (bool) override {}
        void emptyOperation() override {}
        void showStatusMessage (const juce::String&) override {}
        void clearStatusMessage() override {}
    };

    std::array<float, kNumParameters> lightPatch()
    {
        std::array<float, kNumParameters> p {};
        p[Param::osc1On] = 1.0f;      p[Param::osc1Wave] = 1.0f;  p[Param::osc2Wave] = 1.0f; p[Param::subWave] = 2.0f;
        p[Param::osc1PW] = 0.5f;      p[Param::osc2PW] = 0.5f;    p[Param::subVol] = -82.0f;  p[Param::noise] = -82.0f;
        p[Param::filterType] = 2.0f;  p[Param::cutoff] = 0.6f;    p[Param::sFilEnv] = 1.0f;
        p[Param::sAmpEnv] = 1.0f;     p[Param::rAmpEnv] = 200.0f; p[Param::mEnvDest] = 1.0f;
        p[Param::lfoMono] = 1.0f;     p[Param::lfoWave] = 2.0f;   p[Param::lfoRate] = 2.0f;  p[Param::lfoDest] = 1.0f;
        p[Param::mono] = 1.0f;        p[Param::mwDest] = 1.0f;    p[Param::velDest] = 1.0f;  p[Param::pbRange] = 3.0f;
        p[Param::unisonVoice] = 1.0f; p[Param::unisonDetune] = 0.1f; p[Param::mainVol] = 0.0f;
        p[Param::voiceCount] = 1.0f;  p[Param::delayTime] = 2.0f;
        return p;
    }

    std::array<float, kNumParameters> heavyPatch()
    {
        auto p = lightPatch();
        p[Param::mono] = 0.0f;        p[Param::poly] = 1.0f;      p[Param::voiceCount] = 6.0f;
        p[Param::osc2On] = 1.0f;      p[Param::osc2Wave] = 2.0f;  p[Param::oscMix] = 0.5f;   p[Param::osc2Fine] = 7.0f;
        p[Param::subVol] = -6.0f;     p[Param::noise] = -20.0f;
        p[Param::filterType] = 1.0f;  p[Param::res] = 0.5f;       p[Param::fEnvAmt] = 0.4f;
        p[Param::aFilEnv] = 20.0f;    p[Param::dFilEnv] = 800.0f; p[Param::sFilEnv] = 0.4f;  p[Param::rFilEnv] = 300.0f;
        p[Param::aModEnv] = 10.0f;    p[Param::dModEnv] = 500.0f; p[Param::mEnvAmt] = 0.2f;  p[Param::mEnvDest] = 3.0f;
        p[Param::lfoAmt] = 0.5f;      p[Param::lfoDest] = 9.0f;
        p[Param::unisonOn] = 1.0f;    p[Param::unisonVoice] = 2.0f; p[Param::unisonDetune] = 0.15f; p[Param::unisonSpread] = 0.7f;
        p[Param::distAmt] = 5.0f;     p[Param::phaserFeed] = 0.5f; p[Param::phaserMix] = 0.5f;
        p[Param::chorusRate] = 1.0f;  p[Param::chorusMix] = 0.5f;
        p[Param::delayFeed] = 0.4f;   p[Param::delaySpread] = 20.0f; p[Param::delayMix] = 0.3f;
        p[Param::reverbSize] = 0.6f;  p[Param::reverbMix] = 0.3f;
        return p;
    }

    void renderTenSeconds (benchmark::State& state, const std::array<float, kNumParameters>& patch,
                           std::initializer_list<int> notes)
    {
        constexpr double kRate = 44100.0;
        constexpr int kSeconds = 10;
        constexpr int kBlock = 512;

        QuietOwner owner;
        MySynth synth (owner, SynthWavetables::getShared(), LfoTables::getShared(), kRate);
        synth.setAllParameters (patch);
        synth.applyParameterChanges();

        for (int note : notes)
            synth.handleMidiEvent (juce::MidiMessage::noteOn (1, note, 0.8f));

        juce::AudioBuffer<float> buffer (2, kBlock);
        const int blocks = (int) (kRate * kSeconds) / kBlock;

        for (auto _ : state)
        {
            juce::ScopedNoDenormals noDenormals;

            for (int b = 0; b < blocks; ++b)
            {
                for (int start = 0; start < kBlock; start += kMaxSubBlock)
                {
                    synth.applyParameterChanges();
                    synth.renderSubBlock (buffer, start, kMaxSubBlock);
                }
            }

            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        state.counters["x_realtime"] = benchmark::Counter ((double) kSeconds * (double) state.iterations(),
                                                           benchmark::Counter::kIsRate);
    }
}

static void BM_RenderHeavyPatch (benchmark::State& state)
{
    renderTenSeconds (state, heavyPatch(), { 48, 55, 60, 64, 67, 72 });
}

static void BM_RenderLightPatch (benchmark::State& state)
{
    renderTenSeconds (state, lightPatch(), { 60 });
}

BENCHMARK (BM_RenderHeavyPatch)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RenderLightPatch)->Unit (benchmark::kMillisecond);
