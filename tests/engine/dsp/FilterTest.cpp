// The filter's coefficient law and its measured response.

#include <cmath>
#include <vector>
#include <gtest/gtest.h>
#include "DspTestSupport.h"
#include "SignalAnalysis.h"
#include "engine/dsp/SynthFilter.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    constexpr double kRate = 44100.0;

    // Two filter stages with the modulation arrays they read. The tests write into these arrays
    // after construction and the filters see the new values, so a harness must stay where it was
    // built: a copy's filters would still point into the original's arrays.
    struct FilterHarness
    {
        SynthFilter first, second;
        float envelope[kMaxSubBlock] {};
        float globalLfo[kMaxSubBlock] {};
        float voiceLfo[kMaxSubBlock] {};

        explicit FilterHarness (double rate = kRate)
        {
            for (auto* f : { &first, &second })
            {
                f->setSampleRate (rate);
                f->setModulationBuffers (envelope, globalLfo, voiceLfo);
            }
        }

        // Settings other than resonance and type go to both stages, so a two-stage run has one
        // common cutoff. Any value above zero turns key tracking on, the type is cut to an
        // integer, and an index not named here is ignored.
        void set (int index, float value, bool ramped = false)
        {
            // As the voice hands them over: the resonance and the type reach the first stage only.
            for (auto* f : { &first, &second })
            {
                switch (index)
                {
                    case Param::cutoff:  f->setCutoff (value, ramped); break;
                    case Param::fEnvAmt: f->setEnvelopeAmount (value, ramped); break;
                    case Param::key:     f->setKeyTracking (value > 0.0f); break;
                    case Param::sFilEnv: f->setHeldLevel (value); break;
                    default: break;
                }
            }

            if (index == Param::res)        first.setResonance (value);
            if (index == Param::filterType) first.setType ((int) value);
        }

        // Takes the signal by value, filters that copy in place and returns it. The filters keep
        // their state and ramp positions between calls, so successive calls act as one continuous
        // stream: 500 samples and then 512 move a ramp on by 1,012.
        std::vector<float> process (std::vector<float> signal, int stages = 1)
        {
            for (size_t done = 0; done < signal.size(); done += kMaxSubBlock)
            {
                float* channels[] = { signal.data() + done };
                // The last block may be shorter: with blocks of 64, 500 samples run as seven full
                // blocks and one of 52.
                SynthFilter::processStages (first, second, stages, channels,
                                            (int) std::min ((size_t) kMaxSubBlock, signal.size() - done));
            }
            return signal;
        }
    };

    // The phase starts at zero and the step assumes kRate, so the tone has the stated frequency
    // only in a harness built at the default rate.
    std::vector<float> sine (double hz, int n, double level = 0.1)
    {
        std::vector<float> s ((size_t) n);
        for (int i = 0; i < n; ++i)
            s[(size_t) i] = (float) (level * std::sin (2.0 * M_PI * hz * i / kRate));
        return s;
    }

    /** Gain in decibels of the filter at a frequency, once settled. */
    double gainAt (FilterHarness& h, double hz, int stages = 1)
    {
        // A fifth of a second is discarded so that the start of the tone, and whatever an earlier
        // measurement left in the filter, can die away. One full second is then measured.
        constexpr int kSettle = 8820, kMeasure = 44100;
        const auto out = h.process (sine (hz, kSettle + kMeasure), stages);
        // The divisor is the default level of sine(); the two must change together or each gain
        // shifts by a constant.
        return gainToDecibels (amplitudeAt (out.data() + kSettle, kMeasure, hz, kRate) / 0.1);
    }

    /** The cutoff in hertz that a coefficient gives the twice-oversampled state-variable filter. */
    double cutoffHz (float g) { return std::asin ((double) g / 2.0) * 2.0 * kRate / M_PI; }

    /** One block of n samples through every voice's two stages side by side
        (together, over channels) and stage after stage (alone, over
        expected); returns the largest difference between the two. */
    double runSideBySideAndAlone (std::vector<SynthFilter>& together, std::vector<SynthFilter>& alone,
                                  std::vector<std::vector<float>>& channels, std::vector<std::vector<float>>& expected, int n)
    {
        // Filters and channels are both stored in pairs but the pairs differ: entries 2v and 2v +
        // 1 are the first and second stage in the filter vectors, and the two audio channels of
        // voice v in the sample vectors.
        const int numVoices = (int) together.size() / 2;
        std::vector<SynthFilter::Chain> chains;

        for (int v = 0; v < numVoices; ++v)
        {
            // The chain holds raw pointers into the caller's vectors, so those must not be resized
            // before processChains has run. Both channel pointers are passed even for a voice set
            // to one channel.
            chains.push_back ({ &together[(size_t) (2 * v)], &together[(size_t) (2 * v + 1)], 2,
                                { channels[(size_t) (2 * v)].data(), channels[(size_t) (2 * v + 1)].data() } });

            float* voiceChannels[] = { expected[(size_t) (2 * v)].data(), expected[(size_t) (2 * v + 1)].data() };
            // The first stage finishes the whole block in place before the second reads it, which
            // is the plain order that the interleaved version has to reproduce.
            alone[(size_t) (2 * v)].process (voiceChannels, n);
            alone[(size_t) (2 * v + 1)].process (voiceChannels, n);
        }

        SynthFilter::processChains (chains.data(), numVoices, n);
        double worst = 0.0;

        // Second channels of one-channel voices are compared too. Both copies start from the same
        // input, so a write to such a channel by just one of the two paths would show up here.
        for (size_t c = 0; c < channels.size(); ++c)
            for (int i = 0; i < n; ++i)
                worst = std::max (worst, (double) std::abs (channels[c][(size_t) i] - expected[c][(size_t) i]));

        return worst;
    }
}

TEST (SynthFilter, CoefficientFollowsTheCutoffLawAndItsClamps)
{
    struct Case { float cutoff; int type; double rate; int trackedNote; float expected; };
    const Case cases[] = {
        { 0.0f, 1, kRate, 60, 0.00176871f },   // the lower clamp
        { 0.1f, 2, kRate, 60, 0.002818383f },  // s^(5.5 s + 2)
        { 0.25f, 1, kRate, 60, 0.009290681f },
        { 0.5f, 1, kRate, 60, 0.03716272f },   // s^4.75 from 0.5 to 0.8
        { 0.7f, 3, kRate, 60, 0.1837451f },
        { 0.7f, 4, kRate, 60, 0.1837451f },
        { 0.85f, 1, kRate, 60, 0.5878792f },   // the exponent falls toward 0.01 at 0.96
        { 0.85f, 4, kRate, 60, 0.4f },         // band-pass at most 0.4
        { 0.9f, 2, kRate, 60, 0.8283397f },
        { 0.96f, 1, kRate, 60, 0.8407226f },   // low-pass at most 0.8407226
        { 0.96f, 3, kRate, 60, 0.3464f },      // high-pass at most 0.3464
        { 0.7f, 1, 48000.0, 60, 0.1688158f },  // scaled by 44100 / rate
        { 0.7f, 1, 0.0, 60, 0.1837451f },      // no rate: 44,100 Hz
        { 0.6f, 1, kRate, 72, 0.1767048f },    // key tracking 1 an octave up doubles g
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "cutoff " << c.cutoff << ", type " << c.type << ", " << c.rate << " Hz");
        FilterHarness h (c.rate);
        h.set (Param::filterType, (float) c.type);
        h.set (Param::key, 1.0f);
        // Notes are passed less 21, so note 60 becomes 39. That is the reference at which tracking
        // leaves g unchanged; note 72 doubles 0.6^4.75 = 0.08835 to 0.1767.
        h.first.updateKeyTracking (c.trackedNote - 21, 1.0f);
        h.set (Param::cutoff, c.cutoff);
        // The coefficient is read without processing a block, so the setters themselves must bring
        // it up to date. The tolerance is relative because the expected values span from 0.0018 to
        // 0.84.
        EXPECT_NEAR (h.first.getCoefficient(), c.expected, c.expected * 2e-6f);
    }

    // Out of range the cutoff input is clamped to 0.96 and 0.
    EXPECT_EQ (SynthFilter::computeCoefficient (1.5f, 1.0f, 1.0f), SynthFilter::computeCoefficient (0.96f, 1.0f, 1.0f));
    // Both checks pass 1 as the last argument so that no filter type's ceiling hides the input
    // clamp: 0.96^0.01 is about 0.9996, still below 1.
    EXPECT_EQ (SynthFilter::computeCoefficient (-3.0f, 1.0f, 1.0f), SynthFilter::kMinCoefficient);
}

// The expected figures match a two-pole section with damping 1. At twice the cutoff the low-pass
// gives 1 / sqrt(9 + 4) = 0.277, or -11.1 dB, the high-pass four times that, +0.9 dB, and the
// band-pass twice that, -5.1 dB. A second low-pass with damping 1.414 adds 1 / sqrt(9 + 8), about
// -12.3 dB, which makes -23.4 dB in all.
TEST (SynthFilter, AttenuatesASineAnOctaveFromTheCutoffByType)
{
    // s = 0.573 gives g = 0.071: a cutoff near 1 kHz. Resonance 0: damping 1.
    struct Case { int type; int stages; double passbandRatio; double stopRatio; double expectedDb; };
    const Case cases[] = {
        { 2, 1, 0.125, 2.0, -11.1 },   // low-pass, 12 dB per octave
        { 3, 1, 8.0, 0.5, -11.1 },     // high-pass, an octave below
        { 3, 1, 8.0, 2.0, 0.9 },       // high-pass, an octave above: in its pass band, a little raised
        { 4, 1, 1.0, 2.0, -5.1 },      // band-pass against its peak
        { 1, 2, 0.125, 2.0, -23.4 },   // two low-pass stages (the second at damping 1.414)
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << c.type);
        FilterHarness h;
        h.set (Param::filterType, (float) c.type);
        h.set (Param::res, 0.0f);
        h.set (Param::cutoff, 0.573f);
        const double fc = cutoffHz (h.first.getCoefficient());
        EXPECT_NEAR (fc, 997.0, 5.0);

        // Taking the difference of two gains cancels the input gain, which varies with the
        // damping, so that only the shape of the response is tested.
        const double passband = gainAt (h, fc * c.passbandRatio, c.stages);
        const double stop = gainAt (h, fc * c.stopRatio, c.stages);
        EXPECT_NEAR (stop - passband, c.expectedDb, 1.0);
    }
}

TEST (SynthFilter, ResonanceNarrowsTheDampingOfTheFirstStageOnly)
{
    FilterHarness h;
    h.set (Param::filterType, 2.0f);
    h.set (Param::res, 0.9f);
    // Damping is 1 - r^0.6: for 0.9 it is about 0.061, and the input gain is then sqrt(0.161),
    // about 0.40. More resonance therefore also lowers the level going in.
    EXPECT_NEAR (h.first.getDamping(), 1.0f - std::pow (0.9f, 0.6f), 1e-6f);
    EXPECT_NEAR (h.first.getInputGain(), std::sqrt (h.first.getDamping() + 0.1f), 1e-6f);
    // The second stage was never given the resonance, so it keeps its own fixed damping and gain.
    EXPECT_EQ (h.second.getDamping(), 1.4142135f);
    EXPECT_EQ (h.second.getInputGain(), 1.19759f);

    // Without the clamp 5^0.6 = 2.6 would make the damping negative, about -1.6. At 0.954 it is
    // still positive, about 0.028.
    h.set (Param::res, 5.0f);                     // clamped to 0.954
    EXPECT_NEAR (h.first.getDamping(), 1.0f - std::pow (0.954f, 0.6f), 1e-6f);

    // A resonant low-pass rings up at its cutoff.
    h.set (Param::res, 0.9f);
    h.set (Param::cutoff, 0.573f);
    const double fc = cutoffHz (h.first.getCoefficient());
    // A linear section with damping 0.061 would peak at about 16 times, or 24 dB, so 10 dB is a
    // loose lower bound.
    EXPECT_GT (gainAt (h, fc) - gainAt (h, fc / 8.0), 10.0);
}

TEST (SynthFilter, FollowsTheEnvelopeUpToTheTopOfTheRangeAndFreezesWhenItsAmountGoesToZero)
{
    FilterHarness h;
    h.set (Param::filterType, 2.0f);
    h.set (Param::cutoff, 0.9f);
    h.set (Param::fEnvAmt, 0.5f);
    // Following has to be switched on as well as given an amount; only the first stage does so
    // here, and it is the one inspected.
    h.first.followEnvelope();
    EXPECT_TRUE (h.first.isUpdatingEverySample());

    std::fill (std::begin (h.envelope), std::end (h.envelope), 1.0f);
    // The input is silence because only the coefficient matters. After a block, the getters show
    // the state at its last sample.
    h.process (std::vector<float> (kMaxSubBlock));
    EXPECT_NEAR (h.first.getEnvelopeContribution(), 0.06f, 1e-6f);   // 0.9 + 0.06 = 0.96 at most
    EXPECT_EQ (h.first.getCoefficient(), 0.8407226f);

    // The envelope moves the coefficient sample by sample.
    h.set (Param::cutoff, 0.5f);
    for (int i = 0; i < kMaxSubBlock; ++i)
        h.envelope[i] = 0.4f * (float) i / (kMaxSubBlock - 1);
    h.process (std::vector<float> (kMaxSubBlock));
    // The amount is limited to the room above the cutoff, 0.96 - 0.5 = 0.46, before it multiplies
    // the envelope. The last sample is thus at 0.5 + 0.4 * 0.46 = 0.684; the full amount of 0.5
    // would have given 0.7.
    EXPECT_NEAR (h.first.getCoefficient(), SynthFilter::computeCoefficient (0.5f + 0.4f * 0.46f, 1.0f, 0.8407226f), 1e-6f);

    // fEnvAmt 0 while the note sounds: the filter stops following and holds
    // the envelope's last level, which then contributes nothing.
    h.set (Param::fEnvAmt, 0.0f);
    // The envelope array still ends at 0.4, which becomes the held level. With the amount at zero
    // the cutoff is 0.5 again, and 0.5^4.75 = 0.0372.
    h.process (std::vector<float> (kMaxSubBlock));
    EXPECT_FALSE (h.first.isFollowingEnvelope());
    EXPECT_FLOAT_EQ (h.first.getHeldLevel(), 0.4f);
    EXPECT_EQ (h.first.getEnvelopeContribution(), 0.0f);
    EXPECT_FALSE (h.first.isUpdatingEverySample());
    EXPECT_NEAR (h.first.getCoefficient(), 0.03716272f, 1e-7f);
}

TEST (SynthFilter, LfoRoutesModulateTheCutoffAndLeaveNothingBehind)
{
    FilterHarness h;
    h.set (Param::filterType, 2.0f);
    h.set (Param::cutoff, 0.6f);
    const float still = h.first.getCoefficient();

    h.first.routeVoiceLfo (true);
    std::fill (std::begin (h.voiceLfo), std::end (h.voiceLfo), 0.1f);
    h.process (std::vector<float> (kMaxSubBlock));
    // The LFO is added to the cutoff unscaled: 0.6 + 0.1 = 0.7.
    EXPECT_NEAR (h.first.getCoefficient(), SynthFilter::computeCoefficient (0.7f, 1.0f, 0.8407226f), 1e-7f);

    h.first.routeVoiceLfo (false);
    // No block runs between unrouting and this check, and the array still holds 0.1. Unrouting
    // must therefore recompute the coefficient at once, and the comparison is exact.
    EXPECT_EQ (h.first.getCoefficient(), still);
}

TEST (SynthFilter, CutoffRampsOverAThousandSamplesAndTheWheelRampsToo)
{
    FilterHarness h;
    h.set (Param::filterType, 2.0f);
    // Set without a ramp first, so that the ramp has a known start. From 0.3 to 0.7 in 1,000
    // samples is 0.0004 per sample, hence 0.5 after 500.
    h.set (Param::cutoff, 0.3f);
    h.set (Param::cutoff, 0.7f, true);
    EXPECT_TRUE (h.first.isUpdatingEverySample());

    h.process (std::vector<float> (500));
    EXPECT_NEAR (h.first.getCutoff(), 0.5f, 1e-3f);
    h.process (std::vector<float> (512));
    // After 1,012 samples the ramp is over. Exact equality requires it to land on its target
    // instead of on the sum of its steps.
    EXPECT_EQ (h.first.getCutoff(), 0.7f);
    EXPECT_FALSE (h.first.isUpdatingEverySample());
    EXPECT_NEAR (h.first.getCoefficient(), 0.1837451f, 1e-6f);

    h.first.setWheelCutoff (0.1f, true);
    h.process (std::vector<float> (1024));
    // The wheel's contribution is added to the cutoff, 0.7 + 0.1, and 1,024 samples are enough to
    // finish its ramp.
    EXPECT_NEAR (h.first.getCoefficient(), SynthFilter::computeCoefficient (0.8f, 1.0f, 0.8407226f), 1e-7f);
    h.first.setWheelResonance (0.5f, false);
    EXPECT_NEAR (h.first.getDamping(), 1.0f - std::pow (0.5f, 0.6f), 1e-6f);
}

TEST (SynthFilter, MatchesThePlainRecurrenceAtModerateLevelsAndStaysBoundedWhenLoud)
{
    for (int type : { 2, 3, 4 })
    {
        SCOPED_TRACE (type);
        FilterHarness h;
        h.set (Param::filterType, (float) type);
        h.set (Param::res, 0.9f);
        h.set (Param::cutoff, 0.85f);
        // These are taken from the filter itself, so this test checks the recurrence alone and not
        // the laws behind its constants.
        const float g = h.first.getCoefficient(), d = h.first.getDamping(), gain = h.first.getInputGain();

        // A full-scale square: the state-variable recurrence as written, twice per sample.
        std::vector<float> input (8192);
        for (size_t i = 0; i < input.size(); ++i)
            input[i] = (i / 40) % 2 == 0 ? 1.0f : -1.0f;

        const auto out = h.process (input);
        float lp = 0.0f, bp = 0.0f, hp = 0.0f;
        double worst = 0.0;

        for (size_t i = 0; i < input.size(); ++i)
        {
            // Each input sample is used for two passes, which is the double oversampling. The
            // order matters: the cubic term first shrinks bp, lp takes the shrunken bp, hp uses
            // both new values, and bp is updated last.
            for (int pass = 0; pass < 2; ++pass)
            {
                bp = bp - bp * bp * bp * g;
                lp = lp + g * bp;
                // The input is scaled by 0.1 here and the output by 10 below, so the cubic term
                // works on a tenth of the signal level. At bp = 0.5, an output of 5, it removes
                // 0.125 g.
                hp = input[i] * 0.1f * gain - lp - bp * d;
                bp = g * hp + bp;
            }

            const float expected = 10.0f * (type == 3 ? hp : type == 4 ? bp : lp);
            worst = std::max (worst, (double) std::abs (out[i] - expected));
        }

        EXPECT_LT (worst, 1e-4);
    }

    // A loud voice (four unison slots of saws, 12 times full scale) into a wide open filter.
    FilterHarness loud;
    // A saw of 100 samples per cycle, or 441 Hz, between -12 and 12. Its own rms is about 6.9, so
    // the last check rules out a filter that stays bounded by muting the sound.
    loud.set (Param::filterType, 2.0f);
    loud.set (Param::cutoff, 0.96f);
    std::vector<float> voice (44100);
    for (size_t i = 0; i < voice.size(); ++i)
        voice[i] = 12.0f * (2.0f * std::fmod ((float) i * 0.01f, 1.0f) - 1.0f);

    const auto out = loud.process (voice);
    for (float y : out)
        ASSERT_TRUE (std::isfinite (y) && std::abs (y) < 20.0f) << y;
    EXPECT_GT (rms (out), 5.0);
}

TEST (SynthFilter, ChainsOfTwoLowPassStagesSideBySideMatchTheirStagesRunOneAfterTheOther)
{
    // Seven voices (a group of six and one more), some one-channel, each its
    // own cutoff and modulation; one ramps, one's second stage has its own cutoff.
    constexpr int kVoices = 7;
    // The filters receive these addresses before the arrays hold anything; each block fills its
    // samples before processing.
    float envelope[kMaxSubBlock], lfo[kMaxSubBlock];
    std::vector<SynthFilter> together (2 * kVoices), alone (2 * kVoices);

    for (auto* filters : { &together, &alone })
    {
        for (int v = 0; v < kVoices; ++v)
        {
            for (int s = 0; s < 2; ++s)
            {
                SynthFilter& f = (*filters)[(size_t) (2 * v + s)];
                f.setSampleRate (kRate);
                f.setModulationBuffers (envelope, lfo, nullptr);
                f.setNumChannels (v % 3 == 1 ? 1 : 2);
                // Cutoffs run from 0.3 to 0.78. In voice 5 the first stage is at 0.70 and the
                // second at 0.75, so a chain cannot pass by using one coefficient for both stages.
                f.setCutoff (0.3f + 0.08f * (float) v + (v == 5 ? 0.05f * (float) s : 0.0f), false);
                f.setEnvelopeAmount (0.3f, false);
                f.routeGlobalLfo (v % 2 == 0);
                f.followEnvelope();

                // This must follow the unramped cutoff, which sets the start at 0.62. The blocks
                // add up to 1,305 samples, so the run covers the ramp and the time after it.
                if (v == 4)
                    f.setCutoff (0.9f, true);
            }

            (*filters)[(size_t) (2 * v)].setResonance (0.6f);
        }
    }

    std::vector<std::vector<float>> channels (2 * kVoices, std::vector<float> (kMaxSubBlock));
    auto expected = channels;
    // Odd and very short blocks exercise the remainders of any grouped processing. The nine sizes
    // repeat, and the last of the 60 blocks has 64 samples.
    const int blockSizes[] = { 64, 13, 1, 2, 3, 64, 37, 4, 5 };
    int time = 0;
    double worst = 0.0;

    for (int block = 0; block < 60; ++block)
    {
        const int n = blockSizes[block % (int) std::size (blockSizes)];

        for (int i = 0; i < n; ++i)
        {
            envelope[i] = 0.5f + 0.5f * (float) std::sin (0.001 * (time + i));
            lfo[i] = 0.2f * (float) std::sin (0.0037 * (time + i));
        }

        // Processing overwrites its input, so both copies are refilled from the same formula for
        // each block. Every channel has its own frequency, which would expose swapped channels.
        for (size_t c = 0; c < channels.size(); ++c)
            for (int i = 0; i < n; ++i)
                channels[c][(size_t) i] = expected[c][(size_t) i]
                    = 0.8f * (float) std::sin (0.01 * (double) (c + 3) * (time + i)) + ((time + i) % 50 < 25 ? 0.3f : -0.3f);

        worst = std::max (worst, runSideBySideAndAlone (together, alone, channels, expected, n));
        time += n;
    }

    EXPECT_LT (worst, 1e-5);
    EXPECT_GT (rms (expected[0]), 0.05);   // the comparison is of sound, not silence
}

TEST (SynthFilter, EverySampleOfABlockTakesTheCoefficientOfItsCutoff)
{
    // Blocks of 1 to 64 samples: each block's last sample shows the value computed at that place.
    FilterHarness h;
    h.set (Param::filterType, 2.0f);
    h.set (Param::cutoff, 0.2f);
    h.set (Param::fEnvAmt, 0.7f);
    h.first.followEnvelope();
    h.first.routeVoiceLfo (true);

    for (int i = 0; i < kMaxSubBlock; ++i)
    {
        // Since 29 and 64 share no factor, the 64 levels are all different and jump about: 0,
        // 29/64, 58/64, 23/64. A value taken from a neighbouring sample would be noticed.
        h.envelope[i] = (float) ((i * 29) % kMaxSubBlock) / kMaxSubBlock;
        h.voiceLfo[i] = 0.1f * (float) std::sin (i * 0.7);
    }

    for (int n = 1; n <= kMaxSubBlock; ++n)
    {
        h.process (std::vector<float> ((size_t) n, 0.1f));
        // Each block starts reading the modulation arrays at index 0, so its last sample uses
        // entry n - 1. For n = 2, s = 0.2 + 0.453 * 0.7 + 0.064, about 0.582.
        const float s = 0.2f + h.envelope[n - 1] * 0.7f + h.voiceLfo[n - 1];
        EXPECT_FLOAT_EQ (h.first.getCoefficient(), SynthFilter::computeCoefficient (s, 1.0f, 0.8407226f)) << n;
    }
}

TEST (SynthFilter, PairsOfVoicesModulatedInDifferentWaysMatchTheirStagesRunOneAfterTheOther)
{
    // Voices side by side whose values reach the lanes in different ways:
    // following the modulation, standing still, ramping resonance or cutoff.
    enum Kind { modulated, still, resonanceRamp, cutoffRamp };
    // The order puts different kinds next to each other. Voice 3 is also the one with the voice
    // LFO routed.
    const Kind kinds[] = { modulated, still, resonanceRamp, modulated, cutoffRamp, still, modulated };
    constexpr int kVoices = (int) std::size (kinds);
    float envelope[kMaxSubBlock], lfo[kMaxSubBlock];
    std::vector<SynthFilter> together (2 * kVoices), alone (2 * kVoices);

    for (auto* filters : { &together, &alone })
    {
        for (int v = 0; v < kVoices; ++v)
        {
            for (int s = 0; s < 2; ++s)
            {
                SynthFilter& f = (*filters)[(size_t) (2 * v + s)];
                f.setSampleRate (kRate);
                f.setModulationBuffers (envelope, nullptr, lfo);
                f.setNumChannels (2);
                f.setCutoff (0.35f + 0.07f * (float) v, false);
                f.setEnvelopeAmount (kinds[v] == still ? 0.0f : 0.3f, false);
                f.routeVoiceLfo (v == 3);

                if (kinds[v] != still)
                    f.followEnvelope();

                if (kinds[v] == resonanceRamp)
                    f.setWheelResonance (0.8f, true);

                if (kinds[v] == cutoffRamp)
                    f.setWheelCutoff (0.3f, true);
            }

            (*filters)[(size_t) (2 * v)].setResonance (0.4f);
        }
    }

    std::vector<std::vector<float>> channels (2 * kVoices, std::vector<float> (kMaxSubBlock));
    auto expected = channels;
    const int blockSizes[] = { 64, 7, 64, 1, 30 };
    int time = 0;
    double worst = 0.0;

    for (int block = 0; block < 40; ++block)
    {
        const int n = blockSizes[block % (int) std::size (blockSizes)];

        // The arrays are filled to their full length although only n entries belong to this block.
        // The time moves on by n, so the next fill continues the curves without a jump.
        for (int i = 0; i < kMaxSubBlock; ++i)
        {
            envelope[i] = 0.5f + 0.5f * (float) std::sin (0.002 * (time + i));
            lfo[i] = 0.1f * (float) std::sin (0.005 * (time + i));
        }

        for (size_t c = 0; c < channels.size(); ++c)
            for (int i = 0; i < n; ++i)
                channels[c][(size_t) i] = expected[c][(size_t) i] = 0.7f * (float) std::sin (0.013 * (double) (c + 2) * (time + i));

        worst = std::max (worst, runSideBySideAndAlone (together, alone, channels, expected, n));
        time += n;

        // The coefficients must agree exactly, while the audio is allowed a small difference.
        // Checking after each block stops the test where they first diverge.
        for (size_t f = 0; f < together.size(); ++f)
            ASSERT_EQ (together[f].getCoefficient(), alone[f].getCoefficient()) << f;
    }

    EXPECT_LT (worst, 1e-5);
    // Entry 4 is the first channel of voice 2, whose resonance ramps. The final block writes 30
    // samples; the rest of the vector is output from earlier blocks.
    EXPECT_GT (rms (expected[4]), 0.05);
}
