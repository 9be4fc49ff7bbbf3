// Rendering cost of the whole synth: voices, global LFO and effects, in the
// 64-sample sub-blocks the audio source uses. x_realtime is seconds of audio
// rendered per second of CPU.
//
// Each iteration renders TONEQUILL_BENCH_SECONDS seconds (10 unless the
// environment says otherwise). For an instruction count per second of audio
// that leaves the set-up out, run one iteration under callgrind
// (--benchmark_min_time=0) at two lengths and divide the difference of the
// counts by the difference of the lengths.

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/parameters/SynthOwner.h"
#include "engine/voice/MySynth.h"

namespace
{
    using namespace tonequill;

    // The synth must be given an owner, but render() sets parameters and sends notes to the synth
    // directly, so these calls have nothing to do. Only the tempo needs an answer, and a constant
    // one keeps runs alike.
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

    // The base of all three patches: one mono voice, with whatever is not named left at zero,
    // including osc2On, unisonOn, lfoAmt and the effects' mixes.
    std::array<float, kNumParameters> lightPatch()
    {
        std::array<float, kNumParameters> p {};
        p[Param::osc1On] = 1.0f;      p[Param::osc1Wave] = 1.0f;  p[Param::osc2Wave] = 1.0f; p[Param::subWave] = 2.0f;
        // subVol and noise are written out because the zero they would otherwise keep lies above
        // even the -6 and -20 that heavyPatch gives them.
        p[Param::osc1PW] = 0.5f;      p[Param::osc2PW] = 0.5f;    p[Param::subVol] = -82.0f;  p[Param::noise] = -82.0f;
        p[Param::filterType] = 2.0f;  p[Param::cutoff] = 0.6f;    p[Param::sFilEnv] = 1.0f;
        p[Param::sAmpEnv] = 1.0f;     p[Param::rAmpEnv] = 200.0f; p[Param::mEnvDest] = 1.0f;
        p[Param::lfoMono] = 1.0f;     p[Param::lfoWave] = 2.0f;   p[Param::lfoRate] = 2.0f;  p[Param::lfoDest] = 1.0f;
        p[Param::mono] = 1.0f;        p[Param::mwDest] = 1.0f;    p[Param::velDest] = 1.0f;  p[Param::pbRange] = 3.0f;
        p[Param::unisonVoice] = 1.0f; p[Param::unisonDetune] = 0.1f; p[Param::mainVol] = 0.0f;
        p[Param::voiceCount] = 1.0f;  p[Param::delayTime] = 2.0f;
        return p;
    }

    // Starts from the light patch, so a change there reaches this one too unless it is overridden
    // here: the cutoff of 0.6 and the rAmpEnv of 200, for example, carry over.
    std::array<float, kNumParameters> heavyPatch()
    {
        auto p = lightPatch();
        // mono and poly are separate entries, so switching one on means clearing the other.
        // modulatedPatch does the same with lfoMono and lfoPoly.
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

    /** Heavy, with each voice's own LFO on every oscillator's pitch: nothing stands still. */
    std::array<float, kNumParameters> modulatedPatch()
    {
        auto p = heavyPatch();
        p[Param::lfoMono] = 0.0f;     p[Param::lfoPoly] = 1.0f;   p[Param::lfoDest] = 2.0f;  p[Param::lfoAmt] = 0.2f;
        return p;
    }

    // Unset, non-numeric, zero and negative values all give 10, as atoi returns 0 for text that
    // does not start with a number. "2.5" gives 2.
    int benchSeconds()
    {
        const char* const text = std::getenv ("TONEQUILL_BENCH_SECONDS");
        const int seconds = text != nullptr ? std::atoi (text) : 0;
        return seconds > 0 ? seconds : 10;
    }

    /** Plays the first chord, then every second releases the chord that
        sounds and plays the next one, round the list. */
    void render (benchmark::State& state, const std::array<float, kNumParameters>& patch,
                 const std::vector<std::vector<int>>& chords)
    {
        constexpr double kRate = 44100.0;
        constexpr int kBlock = 512;
        const int seconds = benchSeconds();

        // Declared before the synth, which takes it by reference, so that it is destroyed after
        // it.
        QuietOwner owner;
        MySynth synth (owner, SynthWavetables::getShared(), LfoTables::getShared(), kRate);
        // The patch is set and applied before any note is sent, so the first chord already starts
        // with it.
        synth.setAllParameters (patch);
        synth.applyParameterChanges();

        size_t chord = 0;
        // The order matters: the note-offs go to the chord that chord still names, and only then
        // does the index move on. Changed earlier, it would release the new notes and leave the
        // old ones held.
        const auto play = [&] (size_t next)
        {
            for (int note : chords[chord])
                synth.handleMidiEvent (juce::MidiMessage::noteOff (1, note));

            chord = next;

            for (int note : chords[chord])
                synth.handleMidiEvent (juce::MidiMessage::noteOn (1, note, 0.8f));
        };

        // The first chord is sent by hand because play() begins with note-offs, and nothing sounds
        // yet.
        for (int note : chords[chord])
            synth.handleMidiEvent (juce::MidiMessage::noteOn (1, note, 0.8f));

        juce::AudioBuffer<float> buffer (2, kBlock);
        // Rounds down to whole blocks: 10 seconds give 861 blocks, or 440,832 of the 441,000
        // samples.
        const int blocks = (int) (kRate * seconds) / kBlock;
        const int samplesPerChord = (int) kRate;
        // Kept outside the timed loop, like the synth and the chord index, so chord changes keep
        // their spacing across iterations.
        int sinceChord = 0;

        for (auto _ : state)
        {
            juce::ScopedNoDenormals noDenormals;

            for (int b = 0; b < blocks; ++b)
            {
                // Eight sub-blocks of 64 fill a block. kBlock has to stay a multiple of
                // kMaxSubBlock, or the last one would run past the buffer.
                for (int start = 0; start < kBlock; start += kMaxSubBlock)
                {
                    // A list with one chord is never played again; its notes are held for the
                    // whole run.
                    if (chords.size() > 1 && sinceChord >= samplesPerChord)
                    {
                        play ((chord + 1) % chords.size());
                        // Subtracting keeps the overshoot, where a reset to zero would let the
                        // changes drift late. The first comes after 690 sub-blocks, at 44,160
                        // samples, and the 60 left over make the next come after 689.
                        sinceChord -= samplesPerChord;
                    }

                    synth.applyParameterChanges();
                    synth.renderSubBlock (buffer, start, kMaxSubBlock);
                    sinceChord += kMaxSubBlock;
                }
            }

            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        // Seconds of audio over all iterations, divided by the time they took, so higher is
        // faster.
        state.counters["x_realtime"] = benchmark::Counter ((double) seconds * (double) state.iterations(),
                                                           benchmark::Counter::kIsRate);
    }
}

static void BM_RenderHeavyPatch (benchmark::State& state)
{
    // Six notes for a voiceCount of 6, so the chord can occupy every voice.
    render (state, heavyPatch(), { { 48, 55, 60, 64, 67, 72 } });
}

static void BM_RenderLightPatch (benchmark::State& state)
{
    render (state, lightPatch(), { { 60 } });
}

// The modulation envelope starts again with every chord, so that the pitches never settle.
static void BM_RenderModulatedPatch (benchmark::State& state)
{
    // The two chords have no note in common, so each change releases six pitches and starts six
    // others.
    render (state, modulatedPatch(), { { 48, 55, 60, 64, 67, 72 }, { 50, 57, 62, 65, 69, 74 } });
}

BENCHMARK (BM_RenderHeavyPatch)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RenderLightPatch)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RenderModulatedPatch)->Unit (benchmark::kMillisecond);
