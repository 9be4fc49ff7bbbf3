/*
 * Plays a heavy patch for 200 blocks while a counter watches the heap, and fails if the heap is
 * used or a sample is not finite. Loading, the first render and the reserving of the recording
 * lists come before the counter starts, since they may allocate. The second test checks the
 * counter itself, because a count of 0 means nothing if it misses a way to the heap.
 */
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
    // The loop moves two wheels per block, at most 400 entries over 200 blocks, so 1000 leaves
    // room and these lists need not grow while counting.
    rig.owner.controllerValuesShown.reserve (1000);   // the recording owner must not count
    rig.owner.controllers.reserve (1000);

    juce::AudioBuffer<float> buffer (2, 512);
    test::ScopedAllocationCount allocations;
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

        // Two notes in three are never released, so with a voice count of 3 new notes keep having
        // to steal.
        if (block % 3 == 0)
            rig.noteOff (note);

        // The samples are checked while the counter runs. That works because a passing ASSERT_TRUE
        // does not build its message.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << "block " << block;

        loudest = std::max (loudest, buffer.getMagnitude (0, 512));
    }

    EXPECT_EQ (allocations.getCount(), 0u);
    // A silent synth would also pass the count, so some sound is required; the upper limit catches
    // feedback that runs away.
    EXPECT_GT (loudest, 0.01f);
    EXPECT_LT (loudest, 20.0f);
}

TEST (RealTimeRendering, TheAllocationCounterSeesEveryWayToTheHeap)
{
    // Kept in a volatile, so that the compiler keeps every call.
    struct Case { const char* what; void* (*allocate)(); void (*release) (void*); };
    // Each row pairs a call with the release that fits it. aligned_alloc wants a size that is a
    // multiple of the alignment, here 128 for 64, and realloc of a null pointer acts as malloc.
    const Case cases[] = {
        { "malloc",         [] { return std::malloc (64); },                  std::free },
        { "calloc",         [] { return std::calloc (8, 8); },                std::free },
        { "realloc",        [] { return std::realloc (nullptr, 64); },        std::free },
        { "aligned_alloc",  [] { return std::aligned_alloc (64, 128); },      std::free },
        { "posix_memalign", [] { void* p = nullptr; return posix_memalign (&p, 64, 128) == 0 ? p : nullptr; }, std::free },
        { "operator new",   [] { return ::operator new (64); },               [] (void* p) { ::operator delete (p); } },
    };

    for (const auto& c : cases)
    {
        void* volatile kept = nullptr;
        {
            test::ScopedAllocationCount allocations;
            kept = c.allocate();
            EXPECT_EQ (allocations.getCount(), 1u) << c.what;
        }

        // The counter also counts releases. The first counter's scope has closed by now, so this
        // one starts afresh.
        test::ScopedAllocationCount frees;
        c.release (kept);
        EXPECT_EQ (frees.getCount(), 1u) << c.what;
    }

    // JUCE's containers grow with realloc; a buffer given room beforehand does not.
    juce::MidiBuffer events, roomy;
    // A note-on takes 9 bytes in a MidiBuffer: 4 for the position, 2 for the size and 3 of
    // message. This happens before the counter starts.
    roomy.ensureSize (64 * 9);
    test::ScopedAllocationCount allocations;
    for (int i = 0; i < 64; ++i)
        roomy.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), i);
    EXPECT_EQ (allocations.getCount(), 0u);

    for (int i = 0; i < 64; ++i)
        events.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), i);
    EXPECT_GT (allocations.getCount(), 0u);
}
