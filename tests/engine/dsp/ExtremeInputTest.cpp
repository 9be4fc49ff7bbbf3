// Every DSP module driven with silence, full scale, the deepest FM and values
// beyond the parameter ranges: every sample must be a finite number within
// the module's reach (a range check alone would let NaN through).

#include <cmath>
#include <random>
#include <vector>
#include <gtest/gtest.h>
#include "DspTestSupport.h"
#include "engine/dsp/SynthEnvelope.h"
#include "engine/dsp/SynthFilter.h"
#include "engine/dsp/SynthLFO.h"
#include "engine/dsp/SynthNoise.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    /** How a modulation or input buffer is filled. */
    enum class Fill { silence, fullScale, noise, beyondRange };
    constexpr Fill kFills[] = { Fill::silence, Fill::fullScale, Fill::noise, Fill::beyondRange };

    // Full scale is a square wave that flips every 16 samples, a period of 32. Beyond range flips
    // on every sample between plus and minus a million times scale. Only noise draws from the
    // generator, so the other fills leave its sequence where it was.
    void fill (float* buffer, int n, Fill how, std::mt19937& random, float scale = 1.0f)
    {
        std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
        constexpr float kBeyond = 1.0e6f;
        for (int i = 0; i < n; ++i)
        {
            switch (how)
            {
                case Fill::silence:     buffer[i] = 0.0f; break;
                case Fill::fullScale:   buffer[i] = (i / 16) % 2 == 0 ? scale : -scale; break;
                case Fill::noise:       buffer[i] = uniform (random) * scale; break;
                case Fill::beyondRange: buffer[i] = (i % 2 == 0 ? kBeyond : -kBeyond) * scale; break;
            }
        }
    }

    /** Block sizes as the audio source cuts them: anything from 1 to 64. */
    int nextBlockSize (std::mt19937& random)
    {
        // The distribution keeps nothing between calls. All state is in the caller's seeded
        // generator, so a run repeats with the same library.
        return std::uniform_int_distribution<int> (1, kMaxSubBlock) (random);
    }

    ::testing::AssertionResult finiteWithin (const float* samples, int n, float bound)
    {
        // Stops at the first bad sample and reports its index and value. A sample exactly on the
        // bound passes, which lets a bound of 0 demand pure silence.
        for (int i = 0; i < n; ++i)
            if (! std::isfinite (samples[i]) || std::abs (samples[i]) > bound)
                return ::testing::AssertionFailure() << "sample " << i << " is " << samples[i] << ", bound " << bound;
        return ::testing::AssertionSuccess();
    }
}

// 5 couplings x 4 pitches x 4 fills x 4 waves give 320 slots of 24 blocks each. The fill drives
// all three modulation buffers alike.
TEST (DspExtremeInput, OscillatorSlots)
{
    struct Coupling { float fm; bool envelopeFm; bool sync; bool ring; };
    const Coupling couplings[] = { { 0, false, false, false }, { 1700, true, false, false }, { 0, true, true, false },
                                   { 1700, false, true, true }, { 1.0e6f, true, true, true } };
    struct Pitch { int key; float semitones; float fine; float bend; };
    // Keys 0 and 87 are the ends of an 88-key keyboard, MIDI notes 21 and 108. The last two rows
    // lie far outside it, with tunings and a bend to match.
    const Pitch pitches[] = { { 0, 0, -0.3f, -24 }, { 87, 36, 0.3f, 24 }, { 300, 1000, 50, 0 }, { -300, -1000, -50, -1.0e4f } };
    const int waves[] = { SynthOscillator::saw, SynthOscillator::pulse, SynthOscillator::triangle, SynthOscillator::sine };
    std::mt19937 random (1);

    for (const auto& coupling : couplings)
    for (const auto& pitch : pitches)
    for (Fill modulation : kFills)
    for (int wave : waves)
    {
        // A sample rate of 0 is included on purpose: it must not let a division turn the phase or
        // the output into NaN or infinity.
        SlotHarness h (random() % 2 == 0 ? 0.0 : 192000.0, (int) (random() % 4));
        const int other = waves[random() % 4];

        // Each setting is offered to all three oscillators, and set drops the ones that do not
        // reach the oscillator. The sub, for instance, takes its level from subVol and ignores
        // oscMix.
        for (int n = 0; n < 3; ++n)
        {
            h.set (n, Param::osc1Wave + n, (float) (n == 1 ? other : wave));
            h.set (n, Param::osc1PW + n, n == 0 ? -3.0f : 7.0f);
            h.set (n, Param::mEnvAmt, 1.0f);
            h.set (n, Param::porta, n == 0 ? 1.0e9f : -5.0f);
            h.set (n, Param::unisonDetune, 100.0f);
            h.set (n, Param::osc1Semi + n, pitch.semitones);
            h.set (n, Param::osc1Fine + n, pitch.fine);
            // Reaches oscillator 1 as 1 - 0.5 and oscillator 2 as 0.5, so both play at the same
            // level.
            h.set (n, Param::oscMix, 0.5f);
            h.set (n, Param::subVol, 2.0f);             // +6 dB
            h.set (n, Param::fm, coupling.fm);
            h.set (n, Param::sync, coupling.sync ? 1.0f : 0.0f);
            h.set (n, Param::ring, coupling.ring ? 1.0f : 0.0f);
            h[n].setBaseNote (pitch.key);
            h[n].setUnisonOn (true);
            h[n].updateUnisonDetune();
            h[n].routeModEnvFm (coupling.envelopeFm);
            h[n].routeModEnvPitch (true);
            h[n].routeLfoPitch (SynthOscillator::globalLfoSource, true);
            h[n].routeLfoPulseWidth (SynthOscillator::voiceLfoSource, true);
            h[n].startGlide (pitch.key + 12, pitch.key);
            h[n].setPitchBend (pitch.bend);
        }

        SCOPED_TRACE (testing::Message() << "wave " << wave << "/" << other << ", key " << pitch.key << ", fm " << coupling.fm
                                         << ", fill " << (int) modulation);

        for (int block = 0; block < 24; ++block)
        {
            // Whole buffers are refilled even when the block is shorter, so the slot never reads
            // modulation left over from the block before.
            fill (h.modEnvelope, kMaxSubBlock, modulation, random);
            fill (h.globalLfo, kMaxSubBlock, modulation, random);
            fill (h.voiceLfo, kMaxSubBlock, modulation, random);

            constexpr OscillatorRun kRuns[] = { OscillatorRun::render, OscillatorRun::advance, OscillatorRun::still };
            // The first 16 blocks render all three oscillators. In the last 8 each one draws its
            // own mode, so oscillators start and stop against each other in mid-sound.
            const auto run = [&] { return block < 16 ? OscillatorRun::render : kRuns[random() % 3]; };
            float out[kMaxSubBlock] {};
            const int n = nextBlockSize (random);
            // The bound checked next is 0.5 x 2 + 0.5 x 2 + 2 x 2 = 6, all three peaks falling on
            // one sample.
            h.slot.render (out, n, h.scratch, run(), run(), run());

            // Levels 0.5, 0.5 and 2 of waves that peak at 2 (a pulse) at most.
            ASSERT_TRUE (finiteWithin (out, n, 6.0f)) << "block " << block;

            // The phase must stay inside the 1,024-step cycle in every run mode, as it carries
            // over into the next block. NaN fails as well, because both comparisons are then
            // false.
            for (int osc = 0; osc < 3; ++osc)
                ASSERT_TRUE (h[osc].getPhase() >= 0.0f && h[osc].getPhase() < 1024.0f) << h[osc].getPhase();
        }
    }
}

// Runs 144 combinations through random note events. The bound is 1.07 for sustains of 0 and 0.5,
// and 5 x 1.07 = 5.35 for the two out-of-range ones.
TEST (DspExtremeInput, Envelopes)
{
    const double times[] = { -5.0, 0.0, 3.0, 1.0e9 };
    const float sustains[] = { -5.0f, 0.0f, 0.5f, 5.0f };
    const float velocities[] = { -10.0f, 0.0f, 10.0f };
    std::mt19937 random (2);

    for (int kind = 0; kind < 3; ++kind)
    for (double time : times)
    for (float sustain : sustains)
    for (float velocity : velocities)
    {
        SCOPED_TRACE (testing::Message() << "kind " << kind << ", " << time << " ms, sustain " << sustain << ", velocity " << velocity);
        SynthEnvelope e ((SynthEnvelope::Kind) kind);
        e.setSampleRate (random() % 2 == 0 ? 0.0 : 192000.0);
        e.setAttackTime (time);
        e.setDecayTime (time * 0.5);
        e.setReleaseTime (time);
        e.setSustain (sustain, random() % 2 == 0);
        e.setVelocityTimeOffset (random() % 2 == 0 ? SynthEnvelope::attackStage : SynthEnvelope::decayStage, velocity);
        // An attack time changed halfway finishes its rise up to 6% above the top.
        const float bound = std::max (1.0f, std::abs (sustain)) * 1.07f;

        for (int block = 0; block < 40; ++block)
        {
            // Three draws in eight change nothing, so segments also get to run on. Events come in
            // any order, such as a note-off before the first note-on or a quick release during a
            // release.
            switch (random() % 8)
            {
                case 0: e.noteOn(); break;
                case 1: e.noteOff(); break;
                case 2: e.quickRelease(); break;
                // Four times the decay set above, for example 1.5 ms to 6 ms, and possibly in the
                // middle of the segment.
                case 3: e.setDecayTime (time * 2.0); break;
                case 4: e.setAttackTime (1.0); break;
                default: break;
            }

            // Left uninitialised, so the check also depends on render writing every one of the n
            // samples.
            float out[kMaxSubBlock];
            const int n = nextBlockSize (random);
            e.render (out, n);
            ASSERT_TRUE (finiteWithin (out, n, bound)) << "block " << block;
        }
    }
}

// 6 types x 5 cutoffs x 4 resonances x 2 levels x 3 inputs x 4 modulations make 2,880 cases of 60
// blocks. The filters keep their state from block to block, so a slow build-up has time to show.
TEST (DspExtremeInput, FilterStages)
{
    const int types[] = { 0, 1, 2, 3, 4, 9 };
    const float cutoffs[] = { -5.0f, 0.0f, 0.5f, 0.96f, 5.0f };
    const float resonances[] = { -1.0f, 0.0f, 0.951f, 5.0f };
    const float inputLevels[] = { 1.0f, 18.0f };   // full scale; the loudest voice the panel can make
    std::mt19937 random (3);

    for (int type : types)
    for (float cutoff : cutoffs)
    for (float res : resonances)
    for (float level : inputLevels)
    for (Fill input : kFills)
    {
        if (input == Fill::beyondRange)
            continue; // the voice never feeds more than full scale times its level

        // Unlike the input, the modulation does include the values beyond range.
        for (Fill modulation : kFills)
        {
            SCOPED_TRACE (testing::Message() << "type " << type << ", cutoff " << cutoff << ", res " << res << ", level " << level
                                             << ", input " << (int) input << ", modulation " << (int) modulation);
            float envelope[kMaxSubBlock], globalLfo[kMaxSubBlock], voiceLfo[kMaxSubBlock];
            SynthFilter first, second;
            const int channels = 1 + (int) (random() % 2);

            // Both filters get the same routings, but each draws its own values, so the two stages
            // may differ in rate, cutoff ramp and envelope amount.
            for (auto* f : { &first, &second })
            {
                f->setSampleRate (random() % 2 == 0 ? 0.0 : 22050.0);
                f->setModulationBuffers (envelope, globalLfo, voiceLfo);
                f->setNumChannels (channels);
                f->setCutoff (cutoff, random() % 2 == 0);
                f->setEnvelopeAmount (random() % 2 == 0 ? 3.0f : -2.0f, false);
                f->setKeyTracking (true);
                // Keys from -50 to 149, well past both ends of the keyboard.
                f->updateKeyTracking ((int) (random() % 200) - 50, 1.0f);
                f->setVelocityCutoff (random() % 2 == 0 ? 10.0f : -10.0f);
                f->setVelocityEnvelopeAmount (5.0f);
                f->setWheelCutoff (10.0f, true);
                f->routeGlobalLfo (true);
                f->routeVoiceLfo (true);
                f->followEnvelope();
            }

            // Type and resonance are set on the first filter only. The second keeps the ones it
            // was built with.
            first.setType (type);
            first.setResonance (res);
            first.setWheelResonance (-10.0f, true);

            std::vector<float> left (kMaxSubBlock), right (kMaxSubBlock);
            float* buffers[] = { left.data(), right.data() };

            for (int block = 0; block < 60; ++block)
            {
                fill (envelope, kMaxSubBlock, modulation, random);
                fill (globalLfo, kMaxSubBlock, modulation, random);
                fill (voiceLfo, kMaxSubBlock, modulation, random);
                fill (left.data(), kMaxSubBlock, input, random, level);
                fill (right.data(), kMaxSubBlock, input, random, level);

                const int n = nextBlockSize (random);
                // The stage count is drawn anew for each block, so the second filter joins and
                // leaves while the first keeps running. Filtering is done in place: the buffers
                // filled above hold the output afterwards.
                SynthFilter::processStages (first, second, 1 + (int) (random() % 2), buffers, n);

                // The right buffer is filled in every case but only checked when the filters were
                // set to two channels.
                for (int c = 0; c < channels; ++c)
                    ASSERT_TRUE (finiteWithin (buffers[c], n, 200.0f)) << "block " << block << ", channel " << c;
            }
        }
    }
}

TEST (DspExtremeInput, LfosAndNoise)
{
    // Held for the whole test because each LFO is built on a reference to these tables.
    const auto tables = LfoTables::getShared();
    const int waves[] = { -1, 0, 2, 3, 4, 5, 6, 9 };
    const float amounts[] = { -3.0f, 0.0f, 0.5f, 5.0f };
    const float rates[] = { -10.0f, 0.0f, 20.0f, 1.0e6f };
    std::mt19937 random (4);

    for (int wave : waves)
    for (float amount : amounts)
    for (float rate : rates)
    {
        SCOPED_TRACE (testing::Message() << "wave " << wave << ", amount " << amount << ", rate " << rate);
        SynthLFO lfo (*tables, (std::uint32_t) random());
        lfo.setSampleRate (random() % 2 == 0 ? 0.0 : 8000.0);
        lfo.setWave (wave);
        lfo.setAmount (amount, random() % 2 == 0);
        lfo.setRate (rate);

        for (int block = 0; block < 60; ++block)
        {
            // Wheel moves, skipped stretches and phase resets fall between rendered blocks, and
            // two draws in six leave the LFO alone.
            switch (random() % 6)
            {
                case 0: lfo.setWheelAmount (random() % 2 == 0 ? 10.0f : -10.0f, random() % 2 == 0); break;
                case 1: lfo.setWheelRate (random() % 2 == 0 ? 10.0f : -10.0f, random() % 2 == 0); break;
                case 2: lfo.advance (nextBlockSize (random)); break;
                case 3: lfo.resetPhase(); break;
                default: break;
            }

            float out[kMaxSubBlock];
            const int n = nextBlockSize (random);
            lfo.render (out, n);
            // The bound is 1 even for amounts of 5 and -3 and wheel values of 10, so the LFO has
            // to limit its total depth itself.
            ASSERT_TRUE (finiteWithin (out, n, 1.0f)) << "block " << block;
        }
    }

    // Level is also the bound: at 0 every sample must be exactly zero, and at 1.5 none may exceed
    // 1.5, ramped or not.
    for (float level : { 0.0f, 1.5f })      // noise at -82 dB (nothing) and at +6 dB
    {
        SynthNoise noise ((std::uint32_t) random());
        noise.setLevel (level, random() % 2 == 0);

        // The same noise object serves both passes, so it goes from mono to stereo with its state
        // intact.
        for (int channels : { 1, 2 })
        {
            noise.setNumChannels (channels);
            noise.setPanGains (0.0f, 1.0f);
            // New zeroed vectors for each pass, because addInto adds to what is there and the
            // check is meant for the noise alone.
            std::vector<float> left (kMaxSubBlock), right (kMaxSubBlock);
            float* buffers[] = { left.data(), right.data() };
            noise.addInto (buffers, kMaxSubBlock, channels == 2);

            for (int c = 0; c < channels; ++c)
                ASSERT_TRUE (finiteWithin (buffers[c], kMaxSubBlock, level));
        }
    }
}
