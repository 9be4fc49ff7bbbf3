// Oscillators rendered offline: pitch, wave shapes, couplings, glide and bend.

#include <cmath>
#include <numeric>
#include <gtest/gtest.h>
#include "DspTestSupport.h"
#include "SignalAnalysis.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    // It follows that key 0 is MIDI note 21, and the expected notes below are key + 21 + tuning.
    constexpr int kA4 = 48;                 // key index of MIDI note 69
    constexpr OscillatorRun kRender = OscillatorRun::render;
    constexpr OscillatorRun kStill = OscillatorRun::still;

    double midiHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

    /** Linear reading of the sine table, as the oscillator reads it. */
    float sineAt (const SynthWavetables& tables, float phase)
    {
        // The phase must lie within 0 and 1024, with 1024 itself excluded. At position 1023 the
        // reading also uses entry 1024, the one after the cycle.
        const float* s = tables.getSine();
        const int n = (int) phase;
        return s[n] + (s[n + 1] - s[n]) * (phase - (float) n);
    }
}

TEST (SynthOscillator, PlaysThePitchOfItsNoteTranspositionAndTuning)
{
    // The expected note is worked out by hand: key 30 with 7 semitones and 30 cents is 30 + 21 +
    // 7.3 = 58.3. For the sub, 48 + 21 - 12 gives 57.
    struct Case { double rate; int number; int key; float semitones; float cents; double expectedNote; };
    const Case cases[] = {
        { 44100.0, 0, kA4, 0.0f, 0.0f, 69.0 },
        { 48000.0, 0, kA4, 0.0f, 0.0f, 69.0 },
        { 0.0, 0, kA4, 0.0f, 0.0f, 69.0 },             // no rate from the device: 44,100 Hz
        { 44100.0, 0, 30, 12.0f, 0.0f, 63.0 },
        { 44100.0, 1, 30, 7.0f, 30.0f, 58.3 },
        { 96000.0, 1, 10, 36.0f, -30.0f, 66.7 },
        { 44100.0, 2, kA4, 0.0f, 0.0f, 57.0 },          // the sub sounds an octave down
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, oscillator " << c.number << ", key " << c.key);
        SlotHarness h (c.rate);
        const double rate = c.rate > 0.0 ? c.rate : 44100.0;

        h.set (c.number, Param::osc1Wave + c.number, SynthOscillator::sine);
        // The mix is one fader seen from both sides: 0 gives oscillator 1 its full level and 1
        // gives it to oscillator 2. Each oscillator is told separately.
        h.set (0, Param::oscMix, c.number == 1 ? 1.0f : 0.0f);
        h.set (1, Param::oscMix, c.number == 1 ? 1.0f : 0.0f);
        h.set (2, Param::subVol, 1.0f);
        h.set (c.number, Param::osc1Semi + c.number, c.semitones);
        // The fine parameter is in semitones, so cents are divided by 100.
        h.set (c.number, Param::osc1Fine + c.number, c.cents / 100.0f);
        h[c.number].setBaseNote (c.key);

        OscillatorRun runs[3] = { kStill, kStill, kStill };
        runs[c.number] = kRender;
        const auto out = h.render ((int) rate, runs[0], runs[1], runs[2]);

        // The tolerance is a hundred-thousandth of the pitch, under 0.02 cents, which takes a full
        // second of sound to measure.
        EXPECT_NEAR (zeroCrossingPitch (out, rate), midiHz (c.expectedNote), midiHz (c.expectedNote) * 1e-5);
        // The increment counts table positions per sample: 440 Hz at 44,100 Hz is 440 x 1024 /
        // 44100, about 10.22.
        EXPECT_NEAR (h[c.number].getIncrement(), midiHz (c.expectedNote) * 1024.0 / rate, 1e-4);
    }
}

TEST (SynthOscillator, SawOfARenderedNoteKeepsTheTablesHarmonics)
{
    SlotHarness h;
    h.playOscillator1 (SynthOscillator::saw, kA4);
    const auto out = h.render (44100, kRender);

    const double first = amplitudeAt (out, 440.0, 44100.0);
    // The note sits exactly on a key, so no second table is mixed in and the first harmonic must
    // equal that of the key's own table.
    EXPECT_NEAR (first, harmonicAmplitude (h.tables->getTable (SynthWavetables::sawBank, kA4), 1024, 1), 1e-3);
    // A saw's harmonics fall as 1 / k, hence a half and a third. 660 Hz lies between harmonics,
    // where only reading errors would show up; one second holds whole cycles of all these
    // frequencies.
    EXPECT_NEAR (amplitudeAt (out, 880.0, 44100.0) / first, 0.5, 0.01);
    EXPECT_NEAR (amplitudeAt (out, 1320.0, 44100.0) / first, 1.0 / 3.0, 0.01);
    EXPECT_LT (amplitudeAt (out, 660.0, 44100.0) / first, 1e-3);
}

TEST (SynthOscillator, PitchesBetweenKeysCrossFadeTablesAndTooHighOnesFallSilent)
{
    SlotHarness h;
    h.playOscillator1 (SynthOscillator::saw, 80);
    h.set (0, Param::osc1Fine, 0.25f);
    EXPECT_EQ (h[0].getTableKey(), 80);
    EXPECT_FLOAT_EQ (h[0].getKeyFraction(), 0.25f);

    // Above key 87 the key's table is 86's, the fraction stays.
    h[0].setBaseNote (87);
    h.set (0, Param::osc1Fine, 0.5f);
    EXPECT_EQ (h[0].getTableKey(), 86);
    EXPECT_FLOAT_EQ (h[0].getKeyFraction(), 0.5f);
    // Key 87.5 is about 4309 Hz, or 100 positions per sample, well inside the limit and so still
    // heard.
    EXPECT_GT (rms (h.render (4410, kRender)), 0.3);

    // More than 200 table positions per sample: increment and phase 0, silence.
    h.set (0, Param::osc1Semi, 24.0f);
    // Two octaves up makes it about 400 positions per sample, past the limit.
    EXPECT_EQ (h[0].getIncrement(), 0.0f);
    EXPECT_EQ (peak (h.render (4410, kRender).data(), 4410), 0.0);
}

TEST (SynthOscillator, PulseOfHalfWidthIsASymmetricSquare)
{
    // The strength of harmonic k in a pulse of width w follows sin (pi k w) / k. It vanishes for k
    // = 2 at a half and for k = 4 at a quarter, so the sub lacking its second harmonic at a set
    // width of 0.25 shows that it ignores the width.
    struct Case { int number; float width; int missingHarmonic; };
    const Case cases[] = { { 0, 0.5f, 2 }, { 1, 0.5f, 2 }, { 0, 0.25f, 4 }, { 2, 0.25f, 2 } }; // the sub is always square

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "oscillator " << c.number << ", width " << c.width);
        SlotHarness h;
        h.set (c.number, Param::osc1Wave + c.number, SynthOscillator::pulse);
        h.set (c.number, Param::osc1PW + c.number, c.width);
        h.set (0, Param::oscMix, c.number == 1 ? 1.0f : 0.0f);
        h.set (1, Param::oscMix, c.number == 1 ? 1.0f : 0.0f);
        h.set (2, Param::subVol, 1.0f);
        h[c.number].setBaseNote (kA4);

        OscillatorRun runs[3] = { kStill, kStill, kStill };
        runs[c.number] = kRender;
        const auto out = h.render (44100, runs[0], runs[1], runs[2]);
        const double f0 = c.number == 2 ? 220.0 : 440.0;
        const double first = amplitudeAt (out, f0, 44100.0);

        EXPECT_GT (first, 0.5);
        EXPECT_LT (amplitudeAt (out, f0 * c.missingHarmonic, 44100.0) / first, 2e-3);

        if (c.missingHarmonic == 2)
        {
            EXPECT_NEAR (amplitudeAt (out, 3 * f0, 44100.0) / first, 1.0 / 3.0, 0.01);
            // The mean over a second is the offset. Starting the sum from 0.0 keeps it in double.
            EXPECT_LT (std::abs (std::accumulate (out.begin(), out.end(), 0.0)) / (double) out.size(), 1e-3); // no offset
        }
        else
        {
            // A quarter pulse keeps its second harmonic, at about 0.71 of the first.
            EXPECT_GT (amplitudeAt (out, 2 * f0, 44100.0) / first, 0.5);
        }
    }
}

TEST (SynthOscillator, RingMultipliesByOscillator1OnlyWhileItIsOn)
{
    auto ringed = [] (bool oscillator1On)
    {
        SlotHarness h;
        h.set (0, Param::osc1Wave, SynthOscillator::sine);
        h.set (1, Param::osc2Wave, SynthOscillator::sine);
        h.set (1, Param::osc2Semi, 7.0f);                  // 659 Hz against 440 Hz
        h.set (0, Param::oscMix, 1.0f);                    // oscillator 1 itself unheard
        h.set (1, Param::oscMix, 1.0f);
        h.set (1, Param::ring, 1.0f);
        // Oscillator 2 does the multiplying, so it is the one that has to know whether oscillator
        // 1 is on.
        h.set (1, Param::osc1On, oscillator1On ? 1.0f : 0.0f);
        h[0].setBaseNote (kA4);
        h[1].setBaseNote (kA4);
        return h.render (44100, oscillator1On ? kRender : kStill, kRender);
    };

    // The product of two sines is half of each sideband, here about 219 and 1099 Hz, and nothing
    // at either original pitch. With oscillator 1 off, oscillator 2 must come through at full
    // level rather than be multiplied by silence.
    const double f1 = 440.0, f2 = midiHz (76.0);
    const auto on = ringed (true);
    EXPECT_NEAR (amplitudeAt (on, f2 - f1, 44100.0), 0.5, 0.01);
    EXPECT_NEAR (amplitudeAt (on, f2 + f1, 44100.0), 0.5, 0.01);
    EXPECT_LT (amplitudeAt (on, f2, 44100.0), 0.01);

    const auto off = ringed (false);
    EXPECT_NEAR (amplitudeAt (off, f2, 44100.0), 1.0, 0.01);
    EXPECT_LT (amplitudeAt (off, f2 - f1, 44100.0), 0.01);
}

TEST (SynthOscillator, SyncRestartsOscillator2AndFadesOutItsOldWaveOverFourSamples)
{
    SlotHarness h;
    const auto& tables = *h.tables;
    h.set (0, Param::osc1Wave, SynthOscillator::saw);
    h.set (1, Param::osc2Wave, SynthOscillator::sine);
    // Nineteen semitones make the slave run almost three times as fast as the master, so nearly
    // every restart cuts its sine in mid-cycle.
    h.set (1, Param::osc2Semi, 19.0f);
    h.set (0, Param::oscMix, 1.0f);                          // only oscillator 2 heard
    h.set (1, Param::oscMix, 1.0f);
    h.set (0, Param::sync, 1.0f);
    h.set (1, Param::sync, 1.0f);
    h[0].setBaseNote (40);
    h[1].setBaseNote (40);

    // One sample per block, so that phases can be watched.
    std::vector<float> out, phase1, phase2;
    for (int i = 0; i < 6000; ++i)
    {
        // The phases are taken after the render, so entry i is where sample i + 1 will be read.
        out.push_back (h.render (1, kRender, kRender)[0]);
        phase1.push_back (h[0].getPhase());
        phase2.push_back (h[1].getPhase());
    }

    // No pitch moves in this test, so one reading of the increments holds for the whole run.
    const float increment1 = h[0].getIncrement(), increment2 = h[1].getIncrement();
    int resets = 0;

    // The loop looks back two samples for the wrap and forward four for the fade, hence its
    // bounds.
    for (int i = 2; i + 4 < (int) out.size(); ++i)
    {
        if (phase1[(size_t) i - 2] <= phase1[(size_t) i - 1])
            continue; // the master wrapped on sample i - 1: the slave restarts on sample i

        ++resets;
        // If the master is one and a half of its steps into the cycle, the slave restarts one and
        // a half of its own steps in, and stands at two and a half once the sample is done.
        const float restart = (phase1[(size_t) i] / increment1) * increment2; // the master's cycle, at the slave's speed
        EXPECT_NEAR (phase2[(size_t) i], restart + increment2, 1e-3);

        // Shares of the old wave, from the restart sample on. The first sample is still the old
        // wave alone and the fifth the new one alone, which shows that the fade is over by then.
        const float weights[] = { 1.0f, 0.75f, 0.5f, 0.25f, 0.0f };
        float oldPhase = phase2[(size_t) i - 1];

        for (int k = 0; k < 5; ++k)
        {
            // At the restart sample the new wave has no weight, so 0 stands in for it. After that,
            // the phase left by the previous sample is where this one is read.
            const float newWave = k == 0 ? 0.0f : sineAt (tables, phase2[(size_t) (i + k - 1)]);
            const float expected = (1.0f - weights[k]) * newWave + weights[k] * sineAt (tables, oldPhase);
            EXPECT_NEAR (out[(size_t) (i + k)], expected, 1e-5) << "sample " << k << " after a restart";
            // The old wave runs on at its own speed as if there had been no restart, wrapping at
            // the end of its cycle.
            oldPhase = std::fmod (oldPhase + increment2, 1024.0f);
        }
    }

    // At key 40 the master makes about 37 cycles in 6000 samples. The count keeps the test from
    // passing when no restart was found.
    EXPECT_GE (resets, 30);
}

TEST (SynthOscillator, SyncAndFmStayInsideTheTablesWithAStillMaster)
{
    // Oscillator 1 pitched out of range stands still (increment 0) while FM
    // keeps moving its phase; FM from the modulation envelope alone too.
    struct Case { float fm; bool envelopeFm; };
    // Covers FM from the parameter alone, from the envelope alone and from both.
    const Case cases[] = { { 1700.0f, false }, { 0.0f, true }, { 1700.0f, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "fm " << c.fm << (c.envelopeFm ? ", envelope" : ""));
        SlotHarness h;
        h.set (0, Param::osc1Wave, SynthOscillator::pulse);
        h.set (1, Param::osc2Wave, SynthOscillator::pulse);
        h.set (0, Param::osc1PW, 0.3f);
        h.set (1, Param::osc2PW, 0.2f);
        h.set (1, Param::oscMix, 0.5f);
        h.set (0, Param::oscMix, 0.5f);
        h.set (0, Param::fm, c.fm);
        h.set (0, Param::mEnvAmt, 1.0f);
        h.set (0, Param::sync, 1.0f);
        h.set (1, Param::sync, 1.0f);
        // Key 87 and 36 semitones is far past the highest playable pitch, which brings the
        // master's increment to 0. A restart worked out as phase over increment would then divide
        // by zero, and the assertion below makes sure this state is really reached.
        h.set (0, Param::osc1Semi, 36.0f);
        h[0].setBaseNote (87);
        h[1].setBaseNote (40);
        h[0].routeModEnvFm (c.envelopeFm);
        std::fill (std::begin (h.modEnvelope), std::end (h.modEnvelope), 1.0f);
        ASSERT_EQ (h[0].getIncrement(), 0.0f);

        for (int block = 0; block < 200; ++block)
        {
            const auto out = h.render (kMaxSubBlock, kRender, kRender);

            // A phase outside the table would show up as wild or non-finite samples. The
            // assertions end the test at the first one, before thousands more are printed.
            for (float y : out)
                ASSERT_TRUE (std::isfinite (y) && std::abs (y) <= 2.5f) << y;

            // The phase picks the table entry, so it must stay within one cycle however far FM
            // pushes it.
            for (int n = 0; n < 2; ++n)
                ASSERT_TRUE (h[n].getPhase() >= 0.0f && h[n].getPhase() < 1024.0f) << h[n].getPhase();
        }
    }
}

TEST (SynthOscillator, GlideAndBendTakeTheirTime)
{
    SlotHarness h;
    h.playOscillator1 (SynthOscillator::sine, 36);
    h.set (0, Param::porta, 100.0f);                         // 4,410 samples at 44,100 Hz

    // The target key comes first and the starting key second.
    h[0].startGlide (kA4, 36);
    h.render (2205, kRender);
    // Half of the 4,410 samples have passed, so the pitch is halfway between 36 and 48.
    EXPECT_NEAR (h[0].getPitch(), 42.0f, 0.01f);
    EXPECT_TRUE (h[0].isGliding());
    h.render (2205, kRender);
    EXPECT_FALSE (h[0].isGliding());
    // Equal rather than near: the glide has to end on the key itself, not on a sum of rounded
    // steps.
    EXPECT_EQ (h[0].getPitch(), (float) kA4);
    EXPECT_NEAR (zeroCrossingPitch (h.render (44100, kRender), 44100.0), 440.0, 0.01);

    // A new glide from where a running one has got to.
    h[0].startGlide (36, kA4);
    h.render (2205, kRender);
    // The running glide has got to about 42 at this point. Only the end is checked: after a full
    // glide time the pitch stands on the new key.
    h[0].startGlide (kA4, 36);
    h.render (4410, kRender);
    EXPECT_EQ (h[0].getPitch(), (float) kA4);

    // A bend reaches its target 1,000 samples after the wheel moved.
    h[0].setPitchBend (2.0f);
    // Blocks of 50 check that the bend carries on from block to block. Halfway through it has
    // covered one of its two semitones.
    h.render (500, kRender, kStill, kStill, 50);
    EXPECT_NEAR (h[0].getPitch(), kA4 + 1.0f, 1e-3f);
    h.render (500, kRender, kStill, kStill, 50);
    EXPECT_FALSE (h[0].isBending());
    EXPECT_EQ (h[0].getPitch(), kA4 + 2.0f);
    EXPECT_NEAR (zeroCrossingPitch (h.render (44100, kRender), 44100.0), midiHz (71.0), 0.01);
}

TEST (SynthOscillator, ModulationMovesPitchAndPulseWidthSampleBySample)
{
    SlotHarness h;
    h.playOscillator1 (SynthOscillator::sine, kA4);
    h.set (0, Param::mEnvAmt, 0.5f);
    h[0].routeModEnvPitch (true);
    h[0].routeLfoPitch (SynthOscillator::globalLfoSource, true);

    for (int i = 0; i < kMaxSubBlock; ++i)
    {
        // The envelope rises through the block and ends on 63/64, so the pitch read afterwards can
        // only match if it followed the last sample, not the first or an average.
        h.modEnvelope[i] = (float) i / kMaxSubBlock;
        h.globalLfo[i] = -0.5f;
    }

    h.render (kMaxSubBlock, kRender);
    // The envelope adds 63/64 x 0.5 x 36, about 17.72 semitones, and the LFO takes off 0.5 x 7 =
    // 3.5, giving about 62.22.
    EXPECT_NEAR (h[0].getPitch(), kA4 + 63.0f / 64.0f * 0.5f * 36.0f - 3.5f, 1e-4f);

    h[0].routeModEnvPitch (false);
    h[0].routeLfoPitch (SynthOscillator::globalLfoSource, false);
    // With the routes gone the pitch is back on the note at once, without a render in between.
    EXPECT_EQ (h[0].getPitch(), (float) kA4);

    // Pulse width from the voice LFO: 512 x lfo + base, clamped to the cycle.
    h.set (0, Param::osc1Wave, SynthOscillator::pulse);
    h.set (0, Param::osc1PW, 0.25f);
    h[0].routeLfoPulseWidth (SynthOscillator::voiceLfoSource, true);
    std::fill (std::begin (h.voiceLfo), std::end (h.voiceLfo), 0.5f);
    h.render (kMaxSubBlock, kRender);
    // The base is 0.25 x 1024 = 256, and the LFO adds 512 x 0.5 = 256. An LFO of 2 would give
    // 1280, which the clamp cuts to one full cycle.
    EXPECT_EQ (h[0].getPulseOffset(), 512.0f);
    std::fill (std::begin (h.voiceLfo), std::end (h.voiceLfo), 2.0f);
    h.render (kMaxSubBlock, kRender);
    EXPECT_EQ (h[0].getPulseOffset(), 1024.0f);
    h[0].routeLfoPulseWidth (SynthOscillator::voiceLfoSource, false);
    EXPECT_EQ (h[0].getPulseOffset(), 256.0f);
}

TEST (SynthOscillator, UnisonSlotsDetuneByHalfAndWholeAmounts)
{
    // An amount of 0.5 semitones moves slots 0 and 1 by half of it, up and down, and slots 2 and 3
    // by all of it.
    const float expected[] = { 0.25f, -0.25f, 0.5f, -0.5f };

    for (int slot = 0; slot < 4; ++slot)
    {
        SlotHarness h (44100.0, slot);
        // The slots start a quarter of a cycle apart, so unison voices do not all begin on the
        // same point of the wave.
        EXPECT_EQ (h[0].getPhase(), 256.0f * (float) slot);
        h.set (0, Param::unisonDetune, 0.5f);
        h[0].setBaseNote (kA4);
        h[0].setUnisonOn (true);
        h[0].updateUnisonDetune();
        EXPECT_FLOAT_EQ (h[0].getPitch(), kA4 + expected[slot]);
        h[0].setUnisonOn (false);
        // The detune is worked out anew after each switch, and with unison off the pitch returns
        // to the exact note.
        h[0].updateUnisonDetune();
        EXPECT_EQ (h[0].getPitch(), (float) kA4);
    }
}

TEST (SynthOscillator, LevelsRampOverAThousandSamplesAndSilentOscillatorsOnlyMoveOn)
{
    SlotHarness h;
    h.playOscillator1 (SynthOscillator::sine, kA4);
    h.set (0, Param::oscMix, 1.0f, true);                    // oscillator 1 fades to 0

    // After 64 of the 1,000 samples the level is still about 0.94, so a level that jumped straight
    // to 0 would fail here.
    EXPECT_GT (rms (h.render (kMaxSubBlock, kRender)), 0.5);
    // Completes the 1,000 samples, after which the level has to be exactly 0.
    h.render (1000 - kMaxSubBlock, kRender);
    EXPECT_EQ (h[0].getLevel(), 0.0f);

    const float phase = h[0].getPhase();
    const float increment = h[0].getIncrement();
    // Advancing writes silence but moves the phase by ten increments, which keeps an unheard
    // oscillator in step. Standing still, tested next, leaves the phase where it was.
    EXPECT_EQ (peak (h.render (10, OscillatorRun::advance).data(), 10), 0.0);
    EXPECT_NEAR (h[0].getPhase(), std::fmod (phase + 10.0f * increment, 1024.0f), 1e-3f);

    h.render (10, kStill);
    EXPECT_NEAR (h[0].getPhase(), std::fmod (phase + 10.0f * increment, 1024.0f), 1e-3f);
}

TEST (SynthOscillator, SampleBySamplePitchSoundsLikeASteadyOneWhenNothingMoves)
{
    // The same note with a modulation route whose buffer holds 0, against no route at all.
    for (int wave : { SynthOscillator::saw, SynthOscillator::pulse, SynthOscillator::triangle, SynthOscillator::sine })
    {
        for (int key : { 5, 48, 80 })
        {
            SCOPED_TRACE (testing::Message() << "wave " << wave << ", key " << key);
            SlotHarness steady, modulated;

            for (auto* h : { &steady, &modulated })
            {
                h->set (0, Param::osc1Wave, (float) wave);
                h->set (0, Param::osc1PW, 0.3f);
                h->set (0, Param::osc1Fine, 0.27f);
                h->set (0, Param::mEnvAmt, 1.0f);
                (*h)[0].setBaseNote (key);
            }

            // This route is the only difference between the two: it makes the pitch be worked out
            // for each sample although the envelope adds nothing.
            modulated[0].routeModEnvPitch (true);
            const auto a = steady.render (3000, kRender, kStill, kStill, 37);
            const auto b = modulated.render (3000, kRender, kStill, kStill, 37);

            // The two keep their phases with different roundings: a steep saw edge shows them.
            double worst = 0.0;
            for (size_t i = 0; i < a.size(); ++i)
                worst = std::max (worst, (double) std::abs (a[i] - b[i]));
            EXPECT_LT (worst, 0.01);
            // Rules out that the two agree only because both are silent.
            EXPECT_GT (rms (a), 0.3);
        }
    }
}

TEST (SynthOscillator, AStandingOscillatorFollowsEachChangeAtOnce)
{
    // Oscillator 1 stands on one table between changes. After each change it
    // must sound exactly like an oscillator set up afresh with everything so
    // far, started from its phase. A key of -1 plays the key given as value;
    // a ramped width is heard once its ramp has run.
    struct Change { int index; float value; bool ramped; };
    const Change changes[] = {
        { Param::osc1Fine, 0.4f, false },
        { Param::osc1PW, 0.3f, false },
        { -1, 52.0f, false },
        { Param::osc1PW, 0.7f, true },
        { Param::osc1Wave, (float) SynthOscillator::saw, false },
        { Param::osc1Semi, 5.0f, false },
        { Param::osc1Wave, (float) SynthOscillator::pulse, false },
        { Param::osc1Fine, 0.0f, false },
    };

    // Changes go through one function for both harnesses, so they receive them in the same way and
    // order.
    const auto apply = [] (SlotHarness& h, const Change& c)
    {
        if (c.index < 0)
            h[0].setBaseNote ((int) c.value);
        else
            h.set (0, c.index, c.value, c.ramped);
    };

    const Change start[] = { { Param::osc1Wave, (float) SynthOscillator::pulse, false }, { Param::osc1PW, 0.5f, false },
                             { Param::osc1Fine, 0.13f, false }, { -1, 40.0f, false } };
    SlotHarness changing;
    std::vector<Change> applied (std::begin (start), std::end (start));

    for (const auto& c : applied)
        apply (changing, c);

    // Moves the oscillator off its starting phase and settles it on its table before the first
    // change.
    changing.render (500, kRender);

    for (const auto& change : changes)
    {
        SCOPED_TRACE (testing::Message() << "parameter " << change.index << " to " << change.value);
        apply (changing, change);
        // Recorded as not ramped, so the fresh oscillator takes the final value at once instead of
        // beginning a ramp of its own.
        applied.push_back ({ change.index, change.value, false });

        // Runs the ramp to its end and a little beyond, since the fresh oscillator has no ramp to
        // compare with.
        if (change.ramped)
            changing.render (kRampLengthSamples + 64, kRender);

        SlotHarness fresh;
        for (const auto& c : applied)
            apply (fresh, c);

        // Taken before either side renders again; a phase read after the next 300 samples would
        // start the fresh oscillator too far on.
        fresh[0].setPhase (changing[0].getPhase());
        // The samples must be identical, so anything kept from before the change, such as an old
        // table or width, shows up. The changed oscillator then carries on into the next change.
        EXPECT_EQ (changing.render (300, kRender), fresh.render (300, kRender));
    }
}
