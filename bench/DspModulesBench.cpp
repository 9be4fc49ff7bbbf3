// The DSP modules of one voice of a heavy patch, each on its own, in 64-sample
// sub-blocks: four unison slots of oscillators (a saw, a detuned pulse and a
// square sub), the two filter stages in stereo following their envelope with
// an LFO on the cutoff, the three envelopes and the voice LFO.
// items_per_second counts voice samples: divide by 44,100 for the real-time
// factor of one voice.

#include <benchmark/benchmark.h>
#include <array>
#include <memory>
#include "engine/dsp/SynthEnvelope.h"
#include "engine/dsp/SynthFilter.h"
#include "engine/dsp/SynthLFO.h"
#include "engine/dsp/SynthOscillator.h"

namespace
{
    using namespace tonequill;

    // A block is kMaxSubBlock samples, 64 here, so one benchmark iteration covers 690 × 64 =
    // 44,160 samples against the 44,100 of a full second.
    constexpr double kRate = 44100.0;
    constexpr int kBlocks = 690; // about one second

    struct Slots
    {
        // Declared before the slots because the constructor builds each of them from *tables.
        // Members are destroyed in reverse order, so the slots also go while this pointer still
        // holds the tables.
        std::shared_ptr<const SynthWavetables> tables = SynthWavetables::getShared();
        std::array<std::unique_ptr<OscillatorSlot>, 4> slots;
        OscillatorScratch scratch;
        // The {} zeroes all three, and the constructor then fills modEnvelope alone. Both LFO
        // buffers stay at zero, so the envelope is the only moving modulation source here.
        float modEnvelope[kMaxSubBlock] {}, globalLfo[kMaxSubBlock] {}, voiceLfo[kMaxSubBlock] {};

        explicit Slots (bool modulated)
        {
            for (int s = 0; s < 4; ++s)
            {
                slots[(size_t) s] = std::make_unique<OscillatorSlot> (s, *tables);
                auto& slot = *slots[(size_t) s];

                // Oscillator 0 takes the saw and the other two the pulse wave. The sub is left out
                // of setPulseWidth, and oscillator2 alone is detuned by 0.07, so that the two main
                // oscillators do not run in step.
                for (int n = 0; n < 3; ++n)
                {
                    auto& osc = slot[n];
                    osc.setSampleRate (kRate);
                    osc.setModulationBuffers (modEnvelope, globalLfo, voiceLfo);
                    osc.setWave (n == 0 ? SynthOscillator::saw : SynthOscillator::pulse);
                    if (n != SynthOscillator::subOscillator)
                        osc.setPulseWidth (0.5f, false);
                    if (n == SynthOscillator::oscillator2)
                        osc.setFineTuning (0.07f);
                    osc.setLevel (0.5f, false);
                    osc.setEnvelopeAmount (0.2f);
                    osc.setUnisonDetune (0.15f);
                    osc.setBaseNote (39);
                    osc.setUnisonOn (true);
                    // Called last, once the detune amount, the base note and the unison switch are
                    // all in place for it to work from.
                    osc.updateUnisonDetune();
                }

                // The one setting that separates the steady benchmark from the modulated one: both
                // get the same envelope ramp and amounts, but only the latter routes it to the
                // pitch of the second oscillator in each slot.
                slot[1].routeModEnvPitch (modulated);
            }

            // A ramp from 0.5 to 0.563 over 64 samples, so the value differs at every sample
            // instead of holding still. Each block reads the same ramp again.
            for (int i = 0; i < kMaxSubBlock; ++i)
                modEnvelope[i] = 0.5f + 0.001f * (float) i;
        }

        // The slots run one after another, which lets all four share a single scratch and a single
        // output buffer.
        void render (float* out)
        {
            for (auto& slot : slots)
                slot->render (out, kMaxSubBlock, scratch, OscillatorRun::render, OscillatorRun::render, OscillatorRun::render);
        }
    };

    void oscillatorSlots (benchmark::State& state, bool modulated)
    {
        // Built outside the timed loop, so allocation and set-up stay out of the figure. The
        // oscillators keep running from one iteration to the next.
        Slots slots (modulated);
        float out[kMaxSubBlock] {};

        for (auto _ : state)
        {
            for (int b = 0; b < kBlocks; ++b)
                slots.render (out);

            benchmark::DoNotOptimize (out);
        }

        // The four slots together count as one voice, so the total is not multiplied by four. At
        // 4,410,000 items per second, for example, a voice's oscillators run 100 times faster than
        // real time.
        state.SetItemsProcessed (state.iterations() * kBlocks * kMaxSubBlock);
    }
}

static void BM_OscillatorSlotsSteady (benchmark::State& state)    { oscillatorSlots (state, false); }
static void BM_OscillatorSlotsModulated (benchmark::State& state) { oscillatorSlots (state, true); }

BENCHMARK (BM_OscillatorSlotsSteady)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_OscillatorSlotsModulated)->Unit (benchmark::kMillisecond);

static void BM_FilterTwoStagesStereo (benchmark::State& state)
{
    SynthFilter first, second;
    float envelope[kMaxSubBlock], globalLfo[kMaxSubBlock] {}, voiceLfo[kMaxSubBlock];
    float left[kMaxSubBlock], right[kMaxSubBlock];
    float* channels[] = { left, right };

    // The envelope climbs from 0.5 to 0.626 while the LFO falls from 0.1 to -0.089, changing sign
    // between samples 33 and 34, so the cutoff modulation covers both directions within a block.
    for (int i = 0; i < kMaxSubBlock; ++i)
    {
        envelope[i] = 0.5f + 0.002f * (float) i;
        voiceLfo[i] = 0.1f - 0.003f * (float) i;
    }

    for (auto* f : { &first, &second })
    {
        f->setSampleRate (kRate);
        f->setModulationBuffers (envelope, globalLfo, voiceLfo);
        f->setNumChannels (2);
        f->setCutoff (0.6f, false);
        f->setEnvelopeAmount (0.4f, false);
        f->routeVoiceLfo (true);
        f->followEnvelope();
    }

    first.setResonance (0.5f);

    for (auto _ : state)
    {
        for (int b = 0; b < kBlocks; ++b)
        {
            // The stages work in place, so the input is written afresh for each block; otherwise
            // the filters would be fed their own output. As 37 is odd, i * 37 % 64 visits each
            // value from 0 to 63 once, giving levels from -1.0 to 0.89 in a jagged order: -1.0,
            // 0.11, -0.7. This refill is part of the measured time.
            for (int i = 0; i < kMaxSubBlock; ++i)
                left[i] = right[i] = (float) ((i * 37) % 64) * 0.03f - 1.0f;

            SynthFilter::processStages (first, second, 2, channels, kMaxSubBlock);
        }

        benchmark::DoNotOptimize (left);
    }

    // A stereo pair counts as one sample, not two.
    state.SetItemsProcessed (state.iterations() * kBlocks * kMaxSubBlock);
}

BENCHMARK (BM_FilterTwoStagesStereo)->Unit (benchmark::kMillisecond);

// Six voices' filters in one pass, as the synth runs a held chord: each voice
// its own cutoff, all following the envelope with an LFO on the cutoff.
static void BM_FilterSixVoiceChains (benchmark::State& state)
{
    constexpr int kVoices = 6;
    // Voice v owns filters 2v and 2v + 1, so voice 3 has 6 and 7. The chains point into this
    // array, which therefore has to stay in place while they are used.
    std::array<SynthFilter, 2 * kVoices> filters;
    std::array<SynthFilter::Chain, kVoices> chains;
    // Here the global LFO moves and the voice LFO is zero, the reverse of the two-stage benchmark;
    // the routing below matches.
    float envelope[kMaxSubBlock], globalLfo[kMaxSubBlock], voiceLfo[kMaxSubBlock] {};
    float channels[kVoices][2][kMaxSubBlock];

    for (int i = 0; i < kMaxSubBlock; ++i)
    {
        envelope[i] = 0.5f + 0.002f * (float) i;
        globalLfo[i] = 0.1f - 0.003f * (float) i;
    }

    for (int v = 0; v < kVoices; ++v)
    {
        for (int s = 0; s < 2; ++s)
        {
            auto& f = filters[(size_t) (2 * v + s)];
            f.setSampleRate (kRate);
            f.setModulationBuffers (envelope, globalLfo, voiceLfo);
            f.setNumChannels (2);
            // Cutoffs run from 0.5 for voice 0 to 0.65 for voice 5, the same for both stages of a
            // voice.
            f.setCutoff (0.5f + 0.03f * (float) v, false);
            f.setEnvelopeAmount (0.4f, false);
            f.routeGlobalLfo (true);
            f.followEnvelope();
        }

        filters[(size_t) (2 * v)].setResonance (0.5f);
        chains[(size_t) v] = { &filters[(size_t) (2 * v)], &filters[(size_t) (2 * v + 1)], 2,
                               { channels[v][0], channels[v][1] } };
    }

    for (auto _ : state)
    {
        for (int b = 0; b < kBlocks; ++b)
        {
            // The v * 11 term shifts the pattern, so the voices differ: voice 0 starts at -1.0 and
            // voice 1 at -0.67.
            for (int v = 0; v < kVoices; ++v)
                for (int i = 0; i < kMaxSubBlock; ++i)
                    channels[v][0][i] = channels[v][1][i] = (float) ((i * 37 + v * 11) % 64) * 0.03f - 1.0f;

            SynthFilter::processChains (chains.data(), kVoices, kMaxSubBlock);
        }

        benchmark::DoNotOptimize (channels);
    }

    // Multiplied by the voices, so the figure is per voice and can be set beside the two-stage
    // one.
    state.SetItemsProcessed (state.iterations() * kBlocks * kMaxSubBlock * kVoices);
}

BENCHMARK (BM_FilterSixVoiceChains)->Unit (benchmark::kMillisecond);

static void BM_EnvelopesAndLfo (benchmark::State& state)
{
    SynthEnvelope amp (SynthEnvelope::amp), filter (SynthEnvelope::filter), modulation (SynthEnvelope::modulation);
    SynthLFO lfo (*LfoTables::getShared(), 1);
    lfo.setSampleRate (kRate);
    lfo.setWave (2);
    lfo.setRate (3.0f);
    lfo.setAmount (0.5f, false);

    // The notes start once, before timing, and are never released. Envelope state carries over, so
    // each iteration renders a later stretch of the same note.
    for (auto* e : { &amp, &filter, &modulation })
    {
        e->setSampleRate (kRate);
        e->setAttackTime (20.0);
        e->setDecayTime (60000.0);
        e->setSustain (0.4f, false);
        e->noteOn();
    }

    float out[kMaxSubBlock];

    for (auto _ : state)
    {
        for (int b = 0; b < kBlocks; ++b)
        {
            amp.render (out, kMaxSubBlock);
            filter.render (out, kMaxSubBlock);
            modulation.render (out, kMaxSubBlock);
            lfo.render (out, kMaxSubBlock);
        }

        benchmark::DoNotOptimize (out);
    }

    // One item is a sample of all four modulators together.
    state.SetItemsProcessed (state.iterations() * kBlocks * kMaxSubBlock);
}

BENCHMARK (BM_EnvelopesAndLfo)->Unit (benchmark::kMillisecond);
