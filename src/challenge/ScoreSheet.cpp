#include "ScoreSheet.h"

namespace tonequill
{

namespace
{
    // Thresholds are decimal numbers compared with the widened float value.
    using Rule = bool (*) (const Patch&);

    int whole (const Patch& p, int index) { return (int) p[(size_t) index]; }
    double value (const Patch& p, int index) { return (double) p[(size_t) index]; }

    bool filterEnvelopeActs (const Patch& p)
    {
        return value (p, Param::fEnvAmt) >= 0.01 || whole (p, Param::velDest) == 4;
    }

    bool osc2Heard (const Patch& p)  { return ! (value (p, Param::oscMix) < 0.01 && value (p, Param::fm) < 0.01); }
    bool modEnvActs (const Patch& p) { return value (p, Param::mEnvAmt) >= 0.01 && value (p, Param::mEnvDest) > 1.0; }
    bool lfoRouted (const Patch& p)  { return value (p, Param::lfoDest) > 1.0; }
    bool unisonOn (const Patch& p)   { return whole (p, Param::unisonOn) != 0; }
    bool delayHeard (const Patch& p) { return value (p, Param::delayMix) >= 0.01; }

    // One rule per parameter; parameters without a rule always count.
    const std::array<Rule, kNumParameters> relevanceRules = [] {
        std::array<Rule, kNumParameters> r {};

        r[Param::osc1Wave] = [] (const Patch& p) {
            return whole (p, Param::sync) == 0 && ! (value (p, Param::oscMix) > 0.99 && whole (p, Param::ring) == 0);
        };
        r[Param::osc2Wave] = osc2Heard;
        r[Param::osc2Semi] = osc2Heard;
        r[Param::subWave]  = [] (const Patch& p) { return ! (value (p, Param::subVol) < -81.0); };
        r[Param::osc1Fine] = [] (const Patch& p) { return ! (value (p, Param::oscMix) > 0.99); };
        r[Param::osc2Fine] = [] (const Patch& p) { return ! (value (p, Param::oscMix) < 0.01); };
        r[Param::osc1PW]   = [] (const Patch& p) { return whole (p, Param::osc1Wave) == 2 && ! (value (p, Param::oscMix) > 0.99); };
        r[Param::osc2PW]   = [] (const Patch& p) { return whole (p, Param::osc2Wave) == 2 && ! (value (p, Param::oscMix) < 0.01); };
        r[Param::aFilEnv]  = filterEnvelopeActs;
        r[Param::sFilEnv]  = filterEnvelopeActs;
        r[Param::dFilEnv]  = [] (const Patch& p) { return filterEnvelopeActs (p) && ! (value (p, Param::sFilEnv) > 0.9); };
        r[Param::rFilEnv]  = [] (const Patch& p) { return filterEnvelopeActs (p) && whole (p, Param::rAmpEnv) > 15; };
        r[Param::dAmpEnv]  = [] (const Patch& p) { return ! (value (p, Param::sAmpEnv) > 0.9); };
        r[Param::aModEnv]  = modEnvActs;
        r[Param::dModEnv]  = modEnvActs;
        r[Param::mEnvAmt]  = modEnvActs;

        const Rule lfoModeHeard = [] (const Patch& p) {
            return value (p, Param::lfoAmt) >= 0.01 && lfoRouted (p)
                && whole (p, Param::lfoTrig) != 0 && whole (p, Param::poly) != 0;
        };
        r[Param::lfoMono]  = lfoModeHeard;
        r[Param::lfoPoly]  = lfoModeHeard;
        r[Param::lfoTrig]  = lfoRouted;
        r[Param::lfoWave]  = lfoRouted;
        r[Param::lfoAmt]   = lfoRouted;
        r[Param::lfoRate]  = lfoRouted;
        r[Param::mwAmt]    = [] (const Patch& p) { return whole (p, Param::mwDest) > 1; };
        r[Param::velAmt]   = [] (const Patch& p) { return whole (p, Param::velDest) > 1; };
        r[Param::unisonVoice]  = unisonOn;
        r[Param::unisonDetune] = unisonOn;
        r[Param::unisonSpread] = unisonOn;
        r[Param::voiceCount] = [] (const Patch& p) { return whole (p, Param::mono) == 0 && whole (p, Param::legato) == 0; };
        r[Param::phaserFeed] = [] (const Patch& p) { return value (p, Param::phaserMix) >= 0.01; };
        r[Param::chorusRate] = [] (const Patch& p) { return value (p, Param::chorusMix) >= 0.01; };
        r[Param::delayTime]   = delayHeard;
        r[Param::delayFeed]   = delayHeard;
        r[Param::delaySpread] = delayHeard;
        r[Param::reverbSize] = [] (const Patch& p) { return value (p, Param::reverbMix) >= 0.01; };
        return r;
    }();
}

bool isParameterRelevantIn (const Patch& patch, int parameterIndex)
{
    if (parameterIndex < 0 || parameterIndex >= kNumParameters)
        return false;

    const auto rule = relevanceRules[(size_t) parameterIndex];
    return rule == nullptr || rule (patch);
}

} // namespace tonequill
