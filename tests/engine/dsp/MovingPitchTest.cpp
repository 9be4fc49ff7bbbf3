// Oscillators whose pitch moves every sample (LFO, modulation envelope,
// glide, bend, pulse-width modulation) rendered in blocks through the
// vector paths, against a plain model that follows the per-sample steps one
// sample at a time: the samples agree to float rounding and the phases
// exactly, for any block size, at 44.1 and 96 kHz, in every copy of the
// loops this processor runs.

#include <cmath>
#include <vector>
#include <gtest/gtest.h>
#include "DspTestSupport.h"
#include "engine/dsp/PitchLaw.h"
#include "engine/dsp/WaveReading.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    using Phase = SynthOscillator::Phase;
    constexpr int kLength = SynthWavetables::kTableLength;

    /** The modulation the voice would hand its oscillators, by sample. */
    struct Modulation
    {
        double rate;

        // The envelope climbs in a line for 10 ms under a decay with a 50 ms time constant, so it
        // peaks at 10 ms with exp (-0.2), about 0.82. It depends only on the absolute sample
        // index, which is why the block loop and the model can each ask for it separately and get
        // the same floats.
        float envelope (int t) const
        {
            const double seconds = t / rate;
            return (float) (std::min (1.0, seconds / 0.01) * std::exp (-seconds / 0.05));
        }

        // At 7 semitones per unit, as the model scales them, the peaks of 0.4 and 0.3 swing the
        // pitch by 2.8 and 2.1 semitones. The voice LFO starts a radian into its cycle, so its
        // cases are already off the plain pitch at sample 0.
        float globalLfo (int t) const { return (float) (0.4 * std::sin (2.0 * M_PI * 3.0 * t / rate)); }
        float voiceLfo (int t) const  { return (float) (0.3 * std::sin (2.0 * M_PI * 5.3 * t / rate + 1.0)); }
    };

    /** What a case sets on the oscillator. */
    struct Setup
    {
        const char* name;
        int number;              // oscillator 1, 2 or the sub
        int wave;
        int key;
        // Fine is in semitones and width is a share of the cycle. An envelope amount of 1 stands
        // for 36 semitones at an envelope of 1.
        float fine, width, envelopeAmount;
        // The route flags decide whether a source is heard at all: the first case sets an envelope
        // amount of 0.2 but no envelope route, so its pitch must ignore the envelope.
        bool envelope, globalLfo, voiceLfo, widthLfo;
        int glideFrom;           // -1: no glide
        float bendTo;            // semitones, 0: no bend
        bool levelRamp;
    };

    /** One oscillator one sample at a time: glide, bend, the modulation
        terms, the pitch law, the wave read at the phase, the level, the
        phase's step. */
    struct ReferenceOscillator
    {
        // Has to describe the same start as setUp does for the real oscillator. A value changed in
        // one, such as the 50 ms glide or the ramp target, must be changed in the other.
        ReferenceOscillator (const Setup& s, const SynthWavetables& tables, double rate)
            : setup (s),
              perHz ((float) (kLength / rate)),
              phase ((Phase) (s.number == 2 ? 0 : 0))
        {
            // There is no pulse bank: a pulse is the difference of two readings of the saw tables,
            // so everything except sine and triangle takes the saw bank.
            bank = s.wave == SynthOscillator::sine ? tables.getSine()
                 : tables.getBank (s.wave == SynthOscillator::triangle ? SynthWavetables::triangleBank : SynthWavetables::sawBank);
            transposition = s.number == 2 ? -12 : 0;
            // The sub ignores the width of its case and stays at half a cycle. For the others a
            // width of 0.3 puts the second reading 307.2 positions ahead.
            pulseBase = s.number == 2 ? 512.0f : 1024.0f * s.width;
            level.setImmediately (1.0f);

            // The ramp starts from the level of 1 set just before, and its target matches the one
            // setUp gives the real oscillator.
            if (s.levelRamp)
                level.start (0.25f);

            baseNote = (float) s.key;

            // Key 0 is a valid start, so only negative values mean no glide. From key 40 to 60 at
            // 44.1 kHz the offset grows by 20 / 2205, about 0.009 semitones a sample; at 96 kHz
            // the glide takes 4800 samples and is still running when the test ends.
            if (s.glideFrom >= 0)
            {
                const float glideSamples = 50.0f * 0.001f * (float) rate;   // porta 50 ms
                baseNote = (float) s.glideFrom;
                glideLeft = (int) glideSamples;
                glideStep = ((float) s.key - baseNote) / glideSamples;
                gliding = true;
            }

            if (s.bendTo != 0.0f)
            {
                // The bend runs from 0 to its target in 1000 equal steps whatever the sample rate,
                // 0.002 semitones each for a bend of 2.
                bendStep = (s.bendTo - bend) * 0.001f;
                bendLeft = 1000;
                bending = true;
            }
        }

        // The order within a sample matters: glide and bend step first, then the wave is read at
        // the current phase, and the phase moves on last. So the first sample already carries one
        // glide step but is read at phase 0.
        float next (float envelope, float globalLfo, float voiceLfo)
        {
            if (gliding)
            {
                glideOffset += glideStep;

                // The summed float steps need not land exactly on the key, so the last one drops
                // the offset and makes the target key the base note. From there on the pitch is
                // exactly that of the key.
                if (--glideLeft <= 0)
                {
                    gliding = false;
                    glideOffset = 0.0f;
                    baseNote = (float) setup.key;
                }
            }

            if (bending)
            {
                bend += bendStep;

                // As with the glide, the last step replaces the summed value by the exact target.
                if (--bendLeft <= 0)
                {
                    bending = false;
                    bend = setup.bendTo;
                }
            }

            // Modulation is summed apart from the note, and in a fixed order, because float sums
            // depend on their grouping and the final phases are compared for equality.
            const float moving = (setup.envelope ? (envelope * setup.envelopeAmount) * 36.0f : 0.0f)
                               + (setup.globalLfo ? globalLfo * 7.0f : 0.0f)
                               + (setup.voiceLfo ? voiceLfo * 7.0f : 0.0f);
            const float standing = (float) transposition + baseNote + setup.fine + glideOffset + bend;
            const auto reading = pitchLaw::readingOf (standing, moving, perHz);

            // Zeroed before the read, so throughout a silent stretch each sample reads position 0,
            // and the wave starts from the top of its cycle when the pitch comes back into range.
            if (reading.silent)
                phase = 0;

            // The width LFO replaces the fixed offset sample by sample. With a width of 0.4 the
            // base is 409.6, and the LFO's 0.3 moves it between 256 and 563.2.
            const float pulseOffset = setup.widthLfo ? std::clamp (512.0f * voiceLfo + pulseBase, 0.0f, 1024.0f) : pulseBase;
            // The phase is an integer whose upper bits are the table position and whose lower
            // bits, scaled to 0 to 1, are the way to the next position. Nothing here reduces it to
            // one cycle, so the read relies on the Phase type to wrap.
            const int n = (int) (phase >> waveReading::kFractionBits);
            const float x = (float) (phase & waveReading::kFractionMask) * waveReading::kPositionsPerStep;
            const float* t = bank + reading.tableOffset;
            const float* u = bank + reading.nextTableOffset;
            const float f = reading.fraction;
            float s;

            if (setup.wave == SynthOscillator::sine)
            {
                // The sine has one table for all keys, so neither the table offsets nor the
                // cross-fade apply.
                s = bank[n] + (bank[n + 1] - bank[n]) * x;
            }
            else if (setup.wave == SynthOscillator::pulse || setup.number == 2)
            {
                // The second reading is offset by whole positions only, so both share the same x.
                // One subtraction is enough to wrap, as offset and n are each at most one cycle:
                // 307.2 + 900 gives 1207, which becomes 183.
                int m = (int) (pulseOffset + (float) n);
                if (m >= kLength)
                    m -= kLength;

                const float s0 = t[n] - t[m];
                s = s0 + ((t[n + 1] - t[m + 1]) - s0) * x;

                // The next key's table is read only when the pitch lies between keys. At a
                // fraction of 0.25 the result is three quarters this table and one quarter the
                // next.
                if (f > 0.0f)
                {
                    const float u0 = u[n] - u[m];
                    s = s * (1.0f - f) + f * (u0 + ((u[n + 1] - u[m + 1]) - u0) * x);
                }
            }
            else
            {
                s = t[n] + (t[n + 1] - t[n]) * x;

                if (f > 0.0f)
                    s = s * (1.0f - f) + f * (u[n] + (u[n + 1] - u[n]) * x);
            }

            // The level steps once a sample on every path, silence included, so its ramp keeps
            // time with the real one.
            const float out = s * level.next();
            phase += waveReading::stepsOf (reading.increment);
            return out;
        }

        const Setup setup;
        const float perHz;
        Phase phase;
        // Points into the harness's tables and owns nothing, so the harness must outlive the
        // model.
        const float* bank = nullptr;
        int transposition = 0;
        float baseNote = 0.0f, pulseBase = 0.0f;
        bool gliding = false, bending = false;
        float glideOffset = 0.0f, glideStep = 0.0f, bend = 0.0f, bendStep = 0.0f;
        int glideLeft = 0, bendLeft = 0;
        ParameterRamp level;
    };

    /** The oscillator of a case in a slot, its partners still. */
    void setUp (SlotHarness& h, const Setup& s)
    {
        const int n = s.number;
        auto& o = h[n];

        if (n < 2)
        {
            // Relies on the parameters of oscillators 1 and 2 lying next to each other, so that
            // adding n picks the right one.
            h.set (n, Param::osc1Wave + n, (float) s.wave);
            h.set (n, Param::osc1PW + n, s.width);
            h.set (n, Param::osc1Fine + n, s.fine);
            h.set (n, Param::oscMix, n == 0 ? 0.0f : 1.0f);
        }
        else
        {
            h.set (n, Param::subWave, (float) SynthOscillator::pulse);
            h.set (n, Param::subVol, 1.0f);
        }

        // The mix fades between the two oscillators, so 0.75 leaves oscillator 1 at 0.25, the same
        // target as for the others. It must follow the immediate setting above, or the ramp would
        // not start from full level.
        if (s.levelRamp)
            h.set (n, n == 2 ? Param::subVol : Param::oscMix, n == 0 ? 0.75f : 0.25f, true);

        h.set (n, Param::mEnvAmt, s.envelopeAmount);
        h.set (n, Param::porta, 50.0f);
        o.setBaseNote (s.key);
        o.setPhase (0.0f);
        o.routeModEnvPitch (s.envelope);

        if (s.globalLfo)
            o.routeLfoPitch (SynthOscillator::globalLfoSource, true);
        if (s.voiceLfo)
            o.routeLfoPitch (SynthOscillator::voiceLfoSource, true);
        if (s.widthLfo)
            o.routeLfoPulseWidth (SynthOscillator::voiceLfoSource, true);
        if (s.glideFrom >= 0)
            o.startGlide (s.key, s.glideFrom);
        if (s.bendTo != 0.0f)
            o.setPitchBend (s.bendTo);
    }

    // The last cases leave the key range on purpose. An envelope amount of 1 adds about 29.5
    // semitones at its peak and takes key 80 to about 109, while a bend of -3 pulls key 0 below
    // the lowest table.
    const Setup kSetups[] = {
        //  name                      osc wave                        key  fine   width env   env    glob   voice  pwm    glide bend  ramp
        { "saw, voice LFO",             0, SynthOscillator::saw,       39, 0.07f, 0.5f, 0.2f, false, false, true,  false, -1,   0.0f, false },
        { "pulse, envelope and LFO",    1, SynthOscillator::pulse,     30, 0.0f,  0.3f, 0.2f, true,  false, true,  false, -1,   0.0f, false },
        { "square sub, voice LFO",      2, SynthOscillator::pulse,     50, 0.0f,  0.5f, 0.2f, false, false, true,  false, -1,   0.0f, true  },
        { "triangle, both LFOs",        0, SynthOscillator::triangle,  20, 0.3f,  0.5f, 0.0f, false, true,  true,  false, -1,   0.0f, false },
        { "sine, envelope",             1, SynthOscillator::sine,      48, 0.0f,  0.5f, 0.5f, true,  false, false, false, -1,   0.0f, true  },
        { "saw glides and bends",       0, SynthOscillator::saw,       60, 0.0f,  0.5f, 0.0f, false, false, true,  false, 40,   2.0f, false },
        { "pulse width from the LFO",   0, SynthOscillator::pulse,     45, 0.0f,  0.4f, 0.3f, true,  false, true,  true,  -1,   0.0f, false },
        { "swept past the top key",     0, SynthOscillator::saw,       80, 0.0f,  0.5f, 1.0f, true,  false, false, false, -1,   0.0f, false },
        { "swept past silence",         1, SynthOscillator::pulse,     70, 0.0f,  0.3f, 1.0f, true,  false, true,  false, -1,   0.0f, false },
        { "below the lowest key",       0, SynthOscillator::triangle,   0, -0.2f, 0.5f, 0.0f, false, true,  false, false, -1,  -3.0f, false },
    };
}

TEST (MovingPitch, BlocksInVectorsEqualThePerSampleSteps)
{
    // Long enough for the envelope's peak and the 1000-sample bends and ramps to finish at both
    // rates, and for the 50 ms glide to finish at 44.1 kHz.
    constexpr int kSamples = 3000;
    std::vector<DspCopy> copies { DspCopy::portable };

    if (chosenDspCopy() == DspCopy::wide)
        copies.push_back (DspCopy::wide);

    // Fixed block sizes and a run of sizes from 1 to 64 that changes every block.
    const std::vector<std::vector<int>> blockRuns { { 1 }, { 3 }, { 17 }, { kMaxSubBlock }, { 5, 64, 1, 33, 8, 62, 2, 47 } };

    for (double rate : { 44100.0, 96000.0 })
    {
        const Modulation modulation { rate };

        for (const auto& setup : kSetups)
        {
            for (const auto& sizes : blockRuns)
            {
                for (DspCopy copy : copies)
                {
                    SCOPED_TRACE (testing::Message() << setup.name << " at " << rate << " Hz, blocks of " << sizes[0]
                                                     << (sizes.size() > 1 ? " and more" : "")
                                                     << (copy == DspCopy::wide ? ", wide copy" : ", portable copy"));
                    // Phase, glide, bend and ramps all carry on from block to block, so each
                    // combination needs a fresh harness and a fresh model.
                    SlotHarness h (rate);
                    setUp (h, setup);
                    ReferenceOscillator reference (setup, *h.tables, rate);

                    OscillatorRun runs[3] = { OscillatorRun::still, OscillatorRun::still, OscillatorRun::still };
                    runs[setup.number] = OscillatorRun::render;
                    std::vector<float> out ((size_t) kSamples, 0.0f);
                    size_t run = 0;

                    for (int done = 0; done < kSamples; )
                    {
                        // The sizes repeat in a circle and the last block is cut to fit: blocks of
                        // 17 cover 2992 samples and leave one of 8.
                        const int n = std::min (sizes[run++ % sizes.size()], kSamples - done);

                        for (int i = 0; i < n; ++i)
                        {
                            // The buffers are indexed from the start of the block, the modulation
                            // from the start of the run. They are refilled before every render,
                            // and no block may be longer than kMaxSubBlock.
                            h.modEnvelope[i] = modulation.envelope (done + i);
                            h.globalLfo[i] = modulation.globalLfo (done + i);
                            h.voiceLfo[i] = modulation.voiceLfo (done + i);
                        }

                        h.slot.render (out.data() + done, n, h.scratch, runs[0], runs[1], runs[2], copy);
                        done += n;
                    }

                    double worst = 0.0, loudest = 0.0;

                    for (int t = 0; t < kSamples; ++t)
                    {
                        const float expected = reference.next (modulation.envelope (t), modulation.globalLfo (t), modulation.voiceLfo (t));
                        // The error is absolute for samples up to 1 and relative above that, since
                        // float rounding grows with the value.
                        worst = std::max (worst, std::abs ((double) out[(size_t) t] - (double) expected) / std::max (1.0, (double) std::abs (expected)));
                        loudest = std::max (loudest, (double) std::abs (expected));
                    }

                    EXPECT_LT (worst, 1e-5);
                    // Without this, two silent outputs would pass the comparison.
                    EXPECT_GT (loudest, 0.1);
                    EXPECT_EQ (h[setup.number].getPhase(), waveReading::positionOf (reference.phase));
                }
            }
        }
    }
}

TEST (MovingPitch, OscillatorsSharingAVoicesKeyPairsReadWhatTheirOwnWouldGive)
{
    // More oscillators on different keys and waves than the voice keeps
    // pairs for, all reading through one scratch, sound as each does with a
    // scratch of its own: a pair made for one and then reused or replaced
    // never reaches another that needs a different one.
    constexpr int kOscillators = KeyPairs::kEntries + 4;
    constexpr int kSamples = 1500;
    const Modulation modulation { 44100.0 };
    std::vector<std::unique_ptr<SlotHarness>> shared, alone;

    // Keys repeat every four oscillators and waves every three, so number 0 plays key 20 as a saw
    // and number 4 plays key 20 as a pulse. Both groups get identical settings, leaving the
    // scratch as the only difference.
    for (int o = 0; o < kOscillators; ++o)
        for (auto* group : { &shared, &alone })
        {
            auto h = std::make_unique<SlotHarness>();
            // Keys that come back with another wave or width: the same key, a different pair.
            const ::Setup s { "", o % 2, o % 3 == 0 ? SynthOscillator::saw : SynthOscillator::pulse, 20 + 9 * (o % 4),
                              0.0f, 0.3f + 0.03f * (float) o, 0.0f, false, false, true, false, -1, 0.0f, false };
            setUp (*h, s);
            group->push_back (std::move (h));
        }

    OscillatorScratch& voiceScratch = shared[0]->scratch;
    std::vector<std::vector<float>> outShared ((size_t) kOscillators, std::vector<float> ((size_t) kSamples)),
                                    outAlone = outShared;

    for (int done = 0; done < kSamples; done += kMaxSubBlock)
    {
        const int n = std::min (kMaxSubBlock, kSamples - done);

        // All oscillators take a turn within each block, so they compete for the shared entries
        // over and over. Rendering one to its end before the next would hardly test reuse.
        for (int o = 0; o < kOscillators; ++o)
        {
            const auto run = o % 2 == 0 ? OscillatorRun::render : OscillatorRun::still;
            const auto run2 = o % 2 == 1 ? OscillatorRun::render : OscillatorRun::still;

            for (auto* h : { shared[(size_t) o].get(), alone[(size_t) o].get() })
                for (int i = 0; i < n; ++i)
                    h->voiceLfo[i] = modulation.voiceLfo (done + i + 97 * o);

            shared[(size_t) o]->slot.render (outShared[(size_t) o].data() + done, n, voiceScratch, run, run2, OscillatorRun::still);
            alone[(size_t) o]->slot.render (outAlone[(size_t) o].data() + done, n, alone[(size_t) o]->scratch, run, run2, OscillatorRun::still);
        }
    }

    // Both sides run the same loops on the same input, so the samples must be equal to the last
    // bit and no tolerance is given.
    for (int o = 0; o < kOscillators; ++o)
        EXPECT_EQ (outShared[(size_t) o], outAlone[(size_t) o]) << "oscillator " << o;
}
