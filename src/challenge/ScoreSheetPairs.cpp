// The shared rules that turn one parameter into points: partial credit by
// tolerance, a parameter's effective weight, a parameter scored with the
// modulation that sweeps it, the cutoff factor and the fine detune.
// Message thread.

#include "ScoreSheet.h"

#include "GradingNumbers.h"

namespace tonequill
{

using namespace grading;

namespace
{
    constexpr int kLfoToOsc2Pitch = 4, kLfoToVolume = 8;
    constexpr int kVelocityToFilterEnvelope = 4;
    constexpr int kLowPass = 1, kHighPass = 3, kBandPass = 4;

    constexpr float kOsc2PitchSweep = 14.0f;       // semitones an LFO on osc 2's pitch reaches at full amount
    constexpr float kSixDecibelGain = 1.9952623f;  // an LFO on the volume swings the gain by up to 6 dB
    constexpr float kFineRange = 60.0f;            // the largest detune between the fine tunes, in cents

    /** The parameters that cost nothing when the user leaves them at neutral (unless primary). */
    constexpr auto kDropsOutAtNeutral = [] {
        std::array<bool, kNumParameters> drops {};

        for (const auto p : { Param::osc2Semi, Param::osc1Fine, Param::osc2Fine, Param::fm, Param::subVol,
                              Param::noise, Param::key, Param::cutoff, Param::res, Param::aFilEnv, Param::sFilEnv,
                              Param::rFilEnv, Param::fEnvAmt, Param::aAmpEnv, Param::sAmpEnv, Param::rAmpEnv,
                              Param::lfoAmt, Param::porta, Param::mwAmt, Param::velAmt, Param::unisonSpread,
                              Param::mainVol, Param::distAmt, Param::phaserMix, Param::chorusMix,
                              Param::delaySpread, Param::delayMix, Param::reverbMix })
            drops[(std::size_t) p] = true;

        return drops;
    }();

    /** w - (d / r) x w with the distance capped at the range: never below 0. */
    float creditWithin (float w, float distance, float range)
    {
        return w - (std::fmin (range, distance) / range) * w;
    }
}

ScorePair ScoreSheet::scoreByTolerance (int s, int p, ScorePair incoming, float a, float b) const
{
    if (kDropsOutAtNeutral[(std::size_t) p] && same (b, getNeutralValue (p, s)) && ! isPrimary (p))
        return {};

    const auto w = incoming.maximum;
    const auto d = std::abs (a - b) / gradedParameters[(std::size_t) p].tolerance;
    return { creditWithin (w, d, getParameterTolerance (p)), w };
}

float ScoreSheet::scoreParameter (int s, int p, float a, float b) const
{
    const auto& t = targetValues;
    const auto& u = userValues;

    switch (p)
    {
        case Param::aFilEnv: case Param::dFilEnv: case Param::rFilEnv:
        case Param::aAmpEnv: case Param::dAmpEnv: case Param::rAmpEnv:
        case Param::aModEnv: case Param::dModEnv:
        {
            // An envelope time weighs by how far it lies from neutral; a decay
            // into a sustain the hidden patch lacks, or a filter release cut
            // short by the amp's, counts nothing.
            auto x = getParameterAmount (p, s);

            if (p == Param::dFilEnv && whole (at (u, Param::sFilEnv)) != 0 && whole (at (t, Param::sFilEnv)) == 0)
                x = 0.0f;

            if (p == Param::dAmpEnv && whole (at (u, Param::sAmpEnv)) != 0 && whole (at (t, Param::sAmpEnv)) == 0)
                x = 0.0f;

            if (p == Param::rFilEnv && whole (at (t, Param::rAmpEnv)) < 16)
                x = 0.0f;

            return x * w0 (p);
        }

        case Param::lfoRate:
        case Param::chorusRate:
        case Param::delayTime:
            return w0 (p);

        default:
            break;
    }

    const auto n = getNeutralValue (p, s);
    auto m = std::fmax (std::abs (a - n), std::abs (b - n)) / getParameterTolerance (p);

    if (p == Param::delaySpread || p == Param::unisonSpread)
        m = std::fmin (1.0f, m / gradedParameters[(std::size_t) p].tolerance);

    if (p == Param::phaserFeed || p == Param::delayFeed || p == Param::reverbSize)
        return m * (w0 (p) - 1.0f) + 1.0f;

    return m * w0 (p);
}

ModulationRange ScoreSheet::getModulationRange (int q, int p, const Patch& patch) const
{
    const auto value = at (patch, p);

    if (q == Param::lfoAmt)
    {
        // The hidden patch's destination decides, for either patch.
        const auto d = whole (at (targetValues, Param::lfoDest));
        const auto c = d == kLfoToOsc2Pitch ? kOsc2PitchSweep : d == kLfoToVolume ? kSixDecibelGain : parameterSpan (p);
        const auto h = c * at (patch, Param::lfoAmt) * 0.5f;

        if (d == kLfoToVolume)
        {
            const auto gain = (float) std::pow (10.0, (double) value / 20.0);
            return { gain - h, gain + h };
        }

        return { value - h, h + value };
    }

    if (q == Param::mEnvAmt)
        return { value, at (patch, Param::mEnvAmt) * parameterMaximum (p) + value };

    if (q == Param::fEnvAmt)
    {
        auto high = value + at (patch, Param::fEnvAmt);

        if (whole (at (patch, Param::velDest)) == kVelocityToFilterEnvelope)
            high += at (patch, Param::velAmt);

        return { value, std::fmin (high, parameterMaximum (p)) };
    }

    return {};
}

float ScoreSheet::scoreCutoff (float a, float b) const
{
    // How far each end lies above closed (lo) and below fully open (hi), 0 to 1.
    const auto lo = [] (float x) { return std::abs (x) / kOpenCutoff; };
    const auto hi = [] (float x) { return std::abs (x - kOpenCutoff) / kOpenCutoff; };

    const auto& t = targetValues;
    const auto sameType = same (at (userValues, Param::filterType), at (t, Param::filterType));
    const auto h = sameType ? std::fmax (hi (a), hi (b)) : hi (a);
    const auto l = sameType ? std::fmax (lo (a), lo (b)) : lo (a);
    const auto d = (float) std::pow ((double) l, 1.0 / (double) gradedParameters[Param::cutoff].tolerance);

    const auto type = at (t, Param::filterType);

    if (type == (float) kLowPass)
        return h;

    if (type == (float) kHighPass)
        return d;

    return (h + d) * 0.5f;
}

ScorePair ScoreSheet::scoreModulatedParameter (int s, int p)
{
    const auto& t = targetValues;
    const auto& u = userValues;
    const auto q = getModulationPartner (p);

    if (q < 0)
        return {};

    const auto a = getModulationRange (q, p, t);
    const auto b = getModulationRange (q, p, u);
    auto r = parameterSpan (p);
    auto& wp = weight (0, p);
    auto& wq = weight (0, q);
    float weights[2] {};

    if (q == Param::lfoAmt)
    {
        const auto d = whole (at (t, Param::lfoDest));
        r = d == kLfoToOsc2Pitch ? kOsc2PitchSweep : d == kLfoToVolume ? kSixDecibelGain : r;
        wq = wp;

        auto m = std::fmax (std::abs (at (t, Param::lfoAmt)), std::abs (at (u, Param::lfoAmt)));

        if (p == Param::cutoff && whole (at (t, Param::filterType)) == kBandPass)
            m = 1.0f;

        weights[0] = weights[1] = m * wp;
    }
    else if (q == Param::mEnvAmt || q == Param::fEnvAmt)
    {
        const auto envelope = q == Param::fEnvAmt ? Section::fEnvSec : Section::mEnvSec;
        wq = wp;
        wp *= envelopeWeightOrNothing (envelope);
        wq *= getEnvelopeAudibility (envelope);

        if (p == Param::cutoff)
        {
            const auto highEnds = at (t, Param::filterType) == (float) kHighPass;
            const auto c = highEnds ? scoreCutoff (a.high, b.high) : scoreCutoff (a.low, b.low);
            weights[0] = c * wp;
            weights[1] = c * wq;
        }
        else if (p == Param::fm)
        {
            weights[0] = wp;
            weights[1] = wq;
        }
        else if (p == Param::osc2Semi)
        {
            const auto n = getNeutralValue (p, s);
            weights[0] = std::fmax (std::abs (a.low - n), std::abs (b.low - n)) / r * wp;
            weights[1] = std::fmax (std::abs (a.high - a.low), std::abs (b.high - b.low)) / r * wq;
        }
    }

    float distances[2] { std::abs (a.low - b.low), std::abs (a.high - b.high) };

    // The filter envelope's start is the cutoff itself, judged by the slider's steps.
    if (p == Param::cutoff && q == Param::fEnvAmt)
        distances[0] = (float) std::abs (getSliderStepIndex (Param::cutoff, a.low) - getSliderStepIndex (Param::cutoff, b.low))
                         * 0.125f * r;

    if (q == Param::mEnvAmt && at (u, Param::mEnvDest) != at (t, Param::mEnvDest))
        distances[1] = r;

    if (q == Param::lfoAmt && at (u, Param::lfoDest) != at (t, Param::lfoDest))
        distances[0] = distances[1] = r;

    ScorePair pair;

    for (int i = 0; i < 2; ++i)
    {
        auto d = distances[i];

        if (q != Param::lfoAmt && p != Param::osc2Semi)
            d /= gradedParameters[(std::size_t) p].tolerance;

        pair.score += creditWithin (weights[i], d, r);
        pair.maximum += weights[i];
    }

    return pair;
}

ScorePair ScoreSheet::scoreFineDetune (int, int p) const
{
    const auto detune = [] (const Patch& patch) {
        return std::abs (toPerceptualScale (Param::osc1Fine, at (patch, Param::osc1Fine))
                         - toPerceptualScale (Param::osc2Fine, at (patch, Param::osc2Fine)));
    };

    const auto dt = detune (targetValues);
    const auto du = detune (userValues);

    if (whole (dt) <= 0 && whole (du) <= 0)
        return {};  // neither patch is detuned by a whole cent

    const auto tolerance = gradedParameters[Param::osc1Fine].tolerance;
    const auto f = std::fmin (1.0f, std::fmax (dt, du) / kFineRange / tolerance);
    const auto w = (w0 (p) - 1.0f) * f + 1.0f;

    if (whole (du) == 0)
        return { 0.0f, w };

    return { w - std::fmin (kFineRange, std::abs (dt - du) / tolerance) / kFineRange * w, w };
}

} // namespace tonequill
