#include <gtest/gtest.h>
#include "AllocationCounter.h"
#include "SignalAnalysis.h"
#include "SynthTestRig.h"

using namespace tonequill;

namespace
{
    // Everything at once: poly chord with stealing, unison with spread, both
    // oscillators with sync, FM and ring, sub and noise, both filter stages,
    // LFO and mod envelope routed, all five effects.
    std::array<float, kNumParameters> busyPatch()
    {
        auto p = test::plainPatch();
        p[Param::osc2On] = 1.0f;      p[Param::osc2Wave] = 2.0f;   p[Param::oscMix] = 0.5f;
        p[Param::fm] = 300.0f;        p[Param::sync] = 1.0f;       p[Param::ring] = 1.0f;
        p[Param::subVol] = -6.0f;     p[Param::noise] = -20.0f;
        p[Param::filterType] = 1.0f;  p[Param::cutoff] = 0.5f;     p[Param::res] = 0.7f;   p[Param::fEnvAmt] = 0.4f;
        p[Param::dFilEnv] = 300.0f;   p[Param::sFilEnv] = 0.3f;    p[Param::rAmpEnv] = 300.0f;
        p[Param::dModEnv] = 400.0f;   p[Param::mEnvAmt] = 0.3f;    p[Param::mEnvDest] = 4.0f;
        p[Param::lfoAmt] = 0.6f;      p[Param::lfoDest] = 9.0f;    p[Param::lfoWave] = 6.0f;
        p[Param::porta] = 50.0f;      p[Param::voiceCount] = 3.0f;
        p[Param::unisonOn] = 1.0f;    p[Param::unisonVoice] = 2.0f; p[Param::unisonSpread] = 0.8f;
        p[Param::distAmt] = 10.0f;    p[Param::phaserFeed] = 0.6f; p[Param::phaserMix] = 0.5f;
        p[Param::chorusRate] = 1.5f;  p[Param::chorusMix] = 0.5f;
        p[Param::delayFeed] = 0.5f;   p[Param::delaySpread] = 30.0f; p[Param::delayMix] = 0.4f;
        p[Param::reverbSize] = 0.8f;  p[Param::reverbMix] = 0.4f;
        return p;
    }
}

TEST (RealTimeRendering, ABusyPatchRendersWithoutAllocatingAndStaysFinite)
{
    test::SynthTestRig rig;
    rig.load (busyPatch());
    rig.noteOn (48);
    rig.render (4096);   // warmed up
    rig.owner.controllerValuesShown.reserve (1000);   // the recording owner must not count
    rig.owner.controllers.reserve (1000);

    test::ScopedAllocationCount allocations;
    juce::AudioBuffer<float> buffer (2, 512);
    float loudest = 0.0f;

    for (int block = 0; block < 200; ++block)
    {
        // Notes, wheels, controllers and parameter changes, as a player would.
        const int note = 50 + (block * 7) % 24;
        rig.noteOn (note, 0.7f);
        rig.midi (juce::MidiMessage::pitchWheel (1, (block * 997) % 16384));
        rig.controller (1, block % 128);
        rig.synth.setParameter (Param::cutoff, (float) (block % 10) / 10.0f);
        rig.synth.setParameter (Param::lfoDest, (float) (2 + block % 9));

        juce::ScopedNoDenormals noDenormals;
        buffer.clear();
        for (int start = 0; start < 512; start += kMaxSubBlock)
        {
            rig.synth.applyParameterChanges();
            rig.synth.renderSubBlock (buffer, start, kMaxSubBlock);
        }

        if (block % 3 == 0)
            rig.noteOff (note);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << "block " << block;

        loudest = std::max (loudest, buffer.getMagnitude (0, 512));
    }

    EXPECT_EQ (allocations.getCount(), 0u);
    EXPECT_GT (loudest, 0.01f);
    EXPECT_LT (loudest, 20.0f);
}
