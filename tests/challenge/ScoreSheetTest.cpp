#include <gtest/gtest.h>
#include "challenge/ScoreSheet.h"

using namespace tonequill;

namespace
{
    // A plain patch in which every rule's condition is met: both oscillators
    // heard, pulse waves, envelopes and LFO routed, unison and effects on.
    Patch richPatch()
    {
        Patch p {};
        p[Param::oscMix] = 0.5f;     p[Param::fm] = 0.0f;
        p[Param::osc1Wave] = 2.0f;   p[Param::osc2Wave] = 2.0f;
        p[Param::subVol] = -10.0f;
        p[Param::fEnvAmt] = 0.5f;    p[Param::sFilEnv] = 0.5f;  p[Param::rAmpEnv] = 100.0f;
        p[Param::sAmpEnv] = 0.5f;
        p[Param::mEnvAmt] = 0.5f;    p[Param::mEnvDest] = 2.0f;
        p[Param::lfoAmt] = 0.5f;     p[Param::lfoDest] = 9.0f;  p[Param::lfoTrig] = 1.0f;  p[Param::poly] = 1.0f;
        p[Param::mwDest] = 2.0f;     p[Param::velDest] = 2.0f;  p[Param::unisonOn] = 1.0f;
        p[Param::phaserMix] = 0.5f;  p[Param::chorusMix] = 0.5f; p[Param::delayMix] = 0.5f; p[Param::reverbMix] = 0.5f;
        return p;
    }
}

TEST (ScoreSheet, RelevanceRules)
{
    struct Case { int parameter; int changed; float value; bool relevant; const char* why; };
    const Case cases[] = {
        { Param::osc1Wave, Param::sync, 1.0f, false, "synced oscillator 1 is shaped by oscillator 2" },
        { Param::osc1Wave, Param::oscMix, 1.0f, false, "only oscillator 2 heard" },
        { Param::osc2Semi, Param::oscMix, 0.0f, false, "oscillator 2 silent and no FM" },
        { Param::subWave, Param::subVol, -82.0f, false, "sub off" },
        { Param::subWave, Param::subVol, -81.0f, true, "-81 dB is still heard" },
        { Param::osc1Fine, Param::oscMix, 0.995f, false, "oscillator 1 mixed out" },
        { Param::osc2Fine, Param::oscMix, 0.005f, false, "oscillator 2 mixed out" },
        { Param::osc1PW, Param::osc1Wave, 1.0f, false, "saw has no pulse width" },
        { Param::osc2PW, Param::osc2Wave, 4.0f, false, "triangle has no pulse width" },
        { Param::aFilEnv, Param::fEnvAmt, 0.0f, false, "filter envelope not routed" },
        { Param::dFilEnv, Param::sFilEnv, 0.95f, false, "decay to a high sustain is inaudible" },
        { Param::rFilEnv, Param::rAmpEnv, 15.0f, false, "short amp release hides it" },
        { Param::rFilEnv, Param::rAmpEnv, 16.0f, true, "a longer amp release shows it" },
        { Param::dAmpEnv, Param::sAmpEnv, 0.95f, false, "decay to near full sustain" },
        { Param::mEnvAmt, Param::mEnvDest, 1.0f, false, "mod envelope off" },
        { Param::lfoPoly, Param::lfoTrig, 0.0f, false, "free-running LFOs sound alike" },
        { Param::lfoRate, Param::lfoDest, 1.0f, false, "LFO off" },
        { Param::mwAmt, Param::mwDest, 1.0f, false, "wheel off" },
        { Param::velAmt, Param::velDest, 1.0f, false, "velocity off" },
        { Param::unisonSpread, Param::unisonOn, 0.0f, false, "unison off" },
        { Param::voiceCount, Param::mono, 1.0f, false, "mono uses one voice" },
        { Param::phaserFeed, Param::phaserMix, 0.0f, false, "phaser off" },
        { Param::chorusRate, Param::chorusMix, 0.005f, false, "chorus off" },
        { Param::delayFeed, Param::delayMix, 0.0f, false, "delay off" },
        { Param::reverbSize, Param::reverbMix, 0.0f, false, "reverb off" },
        { Param::cutoff, Param::oscMix, 1.0f, true, "no rule: always counts" },
    };

    for (const auto& c : cases)
    {
        ScoreSheet sheet;
        sheet.targetValues = sheet.userValues = richPatch();
        EXPECT_TRUE (sheet.isParameterRelevant (c.parameter, 1)) << c.why << " (before the change)";

        sheet.targetValues[(size_t) c.changed] = c.value;
        EXPECT_EQ (sheet.isParameterRelevant (c.parameter, 1), c.relevant) << c.why;
        EXPECT_TRUE (sheet.isParameterRelevant (c.parameter, 0)) << c.why << " (the user's patch is untouched)";
    }
}

TEST (ScoreSheet, VelocityToFilterEnvelopeMakesItCountWithoutAmount)
{
    auto p = richPatch();
    p[Param::fEnvAmt] = 0.0f;
    p[Param::velDest] = 4.0f;
    EXPECT_TRUE (isParameterRelevantIn (p, Param::aFilEnv));
    EXPECT_TRUE (isParameterRelevantIn (p, Param::sFilEnv));
}
