/*
 * Follows a parameter value from the panel to the engine: conversion to engine units, clamping and
 * storage in ParameterStore, then the apply pass that hands it to voices, synth or both. Setting
 * or marking a parameter raises its atomic changeCount, and a pass of applyChanges serves one
 * count per parameter, which is how a setting thread and an applying thread can run together
 * without losing changes. RecordingTargets stands at the receiving end and logs each call for the
 * tests to inspect. ParameterRamp, which glides a value over 1000 samples, is checked by itself.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <gtest/gtest.h>
#include "FakeSynthOwner.h"
#include "engine/parameters/ParameterConversion.h"
#include "engine/parameters/ParameterStore.h"

using namespace tonequill;

namespace
{
    // Records what the apply pass hands on, and whether the record said "ramp".
    struct RecordingTargets : ParameterTargets
    {
        int heldNotes = 0;
        bool delayOn = false;
        // Values are copied out of the record at call time, because later passes update the same
        // SynthParameter.
        struct Call { int index; bool toVoices; bool ramp; float value; };
        std::vector<Call> calls;

        int getHeldNoteCount() const override { return heldNotes; }
        bool isDelayOn() const override { return delayOn; }
        void applyToVoices (SynthParameter& p) override { calls.push_back ({ p.index, true, p.ramp, p.getValue() }); }
        void applyToSynth (SynthParameter& p) override  { calls.push_back ({ p.index, false, p.ramp, p.getValue() }); }

        // Counts calls to either side, so a parameter that drives both voices and synth adds two
        // per pass.
        int countFor (int index) const
        {
            return (int) std::count_if (calls.begin(), calls.end(), [index] (auto& c) { return c.index == index; });
        }
    };
}

TEST (ParameterConversion, PanelValuesBecomeEngineUnitsAtTempo120)
{
    // Worked examples: mainVol is a level relative to 7, so -13 is 20 dB down and gives 0.1. Noise
    // scales its decibel gain by 0.75, so -20 gives 0.075. A beat lasts 0.5 s at tempo 120, so
    // lfoRate 5 gives 8 x 2 = 16 cycles per second and delayTime 5 gives 0.5 / 8 = 0.0625 s.
    // Semitones round to whole numbers, with 12.5 going up to 13.
    struct Case { int index; float value; float expected; };
    const Case cases[] = {
        { Param::lfoRate, 0.0f, 0.5f },        // fallback division 0.25 x 120 / 60
        { Param::lfoRate, 1.0f, 1.0f },
        { Param::lfoRate, 5.0f, 16.0f },       // eight per beat
        { Param::delayTime, 0.0f, 2.0f },      // fallback: four beats of 0.5 s
        { Param::delayTime, 1.0f, 1.0f },
        { Param::delayTime, 5.0f, 0.0625f },   // an eighth of a beat
        { Param::mainVol, 7.0f, 1.0f },
        { Param::mainVol, -13.0f, 0.1f },
        { Param::noise, 0.0f, 0.75f },
        { Param::noise, -20.0f, 0.075f },
        { Param::subVol, 6.0f, 1.9952623f },
        { Param::osc1Semi, 12.4f, 12.0f },
        { Param::osc2Semi, 12.5f, 13.0f },
        { Param::osc1Fine, -30.0f, -0.3f },
        { Param::osc2Fine, 15.0f, 0.15f },
        { Param::unisonVoice, 2.0f, 4.0f },
        { Param::phaserMix, 1.0f, 0.5f },
        { Param::delaySpread, 100.0f, 0.1f },
        { Param::cutoff, 0.5f, 0.5f },
        { Param::voiceCount, 6.0f, 6.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (toEngineUnits (c.index, c.value, 120.0), c.expected, 1.0e-6f)
            << parameterIds[(size_t) c.index] << " = " << c.value;

    // Choice 2 is one beat: 60 / 60 = 1 s here, and 60 / 120 = 0.5 s when the tempo falls back.
    EXPECT_FLOAT_EQ (toEngineUnits (Param::delayTime, 2.0f, 60.0), 1.0f);
    EXPECT_FLOAT_EQ (toEngineUnits (Param::delayTime, 2.0f, 0.0), 0.5f);  // no tempo: 120
}

TEST (ParameterStore, SetConvertsAndReportsDivisionsToTheOwner)
{
    ParameterStore store;
    test::FakeSynthOwner owner;
    owner.tempo = 90.0;

    store.setParameter (Param::lfoRate, 3.0f, owner);
    store.setParameter (Param::delayTime, 4.0f, owner);

    // The owner receives the division per beat, not the converted value. For delayTime 4 that is
    // 4, while the store holds the length of a quarter beat, 60 / 90 x 0.25 = 0.167 s.
    EXPECT_EQ (owner.lfoDivisions, std::vector<float> { 2.0f });
    EXPECT_EQ (owner.delayDivisions, std::vector<float> { 4.0f });
    EXPECT_FLOAT_EQ (store[Param::lfoRate].getTarget(), 3.0f);           // 2 per beat at 1.5 beats/s
    EXPECT_FLOAT_EQ (store[Param::delayTime].getTarget(), 60.0f / 90.0f * 0.25f);
    // No apply pass has run yet, so the one setting is still counted as pending.
    EXPECT_EQ (store[Param::lfoRate].changeCount.load(), 1);

    // The tempo is read when the value is set; a later tempo change leaves it.
    owner.tempo = 120.0;
    EXPECT_FLOAT_EQ (store[Param::lfoRate].getTarget(), 3.0f);
}

TEST (ParameterStore, ValuesFromOutsideAreClampedAndNonFiniteOnesIgnored)
{
    ParameterStore store;
    test::FakeSynthOwner owner;

    struct Case { int index; float value; float expected; };
    // Clamping happens in panel units, before conversion. For mainVol, 100 is cut to 6, and 6 - 7
    // = -1 dB gives the expected gain of about 0.89; clamping after conversion would give a
    // different result.
    for (auto c : { Case { Param::cutoff, 2.0f, 0.96f },
                    Case { Param::res, -1.0f, 0.0f },
                    Case { Param::osc2Semi, 99.0f, 36.0f },
                    Case { Param::velDest, 6.0f, 6.0f },
                    Case { Param::velDest, 9.0f, 6.0f },
                    Case { Param::lfoWave, 0.0f, 2.0f },
                    Case { Param::mainVol, 100.0f, std::pow (10.0f, -1.0f / 20.0f) } })
    {
        store.setParameter (c.index, c.value, owner);
        EXPECT_FLOAT_EQ (store[c.index].getTarget(), c.expected) << parameterIds[(size_t) c.index];
    }

    store.setParameter (Param::cutoff, 0.5f, owner);
    // A rejected value must leave the count alone as well as the target, or the next pass would
    // apply a change that never took place.
    const int countBefore = store[Param::cutoff].changeCount.load();
    store.setParameter (Param::cutoff, std::numeric_limits<float>::quiet_NaN(), owner);
    store.setParameter (Param::cutoff, std::numeric_limits<float>::infinity(), owner);
    EXPECT_FLOAT_EQ (store[Param::cutoff].getTarget(), 0.5f);
    EXPECT_EQ (store[Param::cutoff].changeCount.load(), countBefore);

    // Valid indices run from 0 to 68, so these are the nearest ones outside on each side.
    store.setParameter (-1, 1.0f, owner);   // no parameter: nothing happens
    store.setParameter (69, 1.0f, owner);
}

TEST (ParameterStore, ApplyHandsChangesToTheirSidesOnce)
{
    ParameterStore store;
    test::FakeSynthOwner owner;
    RecordingTargets targets;

    store.setParameter (Param::cutoff, 0.4f, owner);    // voices only
    store.setParameter (Param::lfoAmt, 0.3f, owner);    // voices and synth-wide
    store.setParameter (Param::reverbMix, 0.2f, owner); // synth-wide only
    store.applyChanges (targets);

    // Three settings make four calls because lfoAmt drives both sides, with its voices served
    // before the synth.
    ASSERT_EQ (targets.calls.size(), 4u);
    EXPECT_EQ (targets.calls[0].index, Param::cutoff);
    EXPECT_TRUE (targets.calls[0].toVoices);
    EXPECT_EQ (targets.calls[1].index, Param::lfoAmt);
    EXPECT_TRUE (targets.calls[1].toVoices);
    EXPECT_EQ (targets.calls[2].index, Param::lfoAmt);
    EXPECT_FALSE (targets.calls[2].toVoices);
    EXPECT_EQ (targets.calls[3].index, Param::reverbMix);
    EXPECT_FALSE (targets.calls[3].toVoices);

    targets.calls.clear();
    store.applyChanges (targets);
    EXPECT_TRUE (targets.calls.empty());
}

// Counts are served one per pass, but the record holds a single target. The second setting
// overwrites 0.2 before any pass runs, so both passes deliver 0.3 and the third finds nothing to
// do.
TEST (ParameterStore, AParameterSetTwiceIsAppliedOnTwoPasses)
{
    ParameterStore store;
    test::FakeSynthOwner owner;
    RecordingTargets targets;

    store.setParameter (Param::res, 0.2f, owner);
    store.setParameter (Param::res, 0.3f, owner);

    store.applyChanges (targets);
    store.applyChanges (targets);
    store.applyChanges (targets);

    ASSERT_EQ (targets.countFor (Param::res), 2);
    EXPECT_FLOAT_EQ (targets.calls[0].value, 0.3f);
    EXPECT_FLOAT_EQ (targets.calls[1].value, 0.3f);
}

TEST (ParameterStore, RampDecision)
{
    struct Case { int index; int heldNotes; bool delayOn; bool ramp; const char* why; };
    const Case cases[] = {
        { Param::cutoff,      0, false, false, "smoothed, no note held: at once" },
        { Param::cutoff,      1, false, true,  "smoothed, note held: glides" },
        { Param::res,         1, false, false, "not smoothed: never glides" },
        { Param::delayTime,   0, true,  true,  "delay on: time glides without notes" },
        { Param::delaySpread, 0, true,  true,  "delay on: spread glides" },
        { Param::delayMix,    0, true,  true,  "delay on: mix glides" },
        { Param::delayMix,    0, false, false, "delay off: mix at once" },
        { Param::chorusMix,   0, true,  false, "delay on leaves other parameters alone" },
    };

    for (const auto& c : cases)
    {
        // A fresh store and recorder for each case keep earlier calls out of calls.front() and
        // start applied from its initial value.
        ParameterStore store;
        test::FakeSynthOwner owner;
        RecordingTargets targets;
        // The note count and delay state must be set before applyChanges, which bases the ramp
        // decision on them.
        targets.heldNotes = c.heldNotes;
        targets.delayOn = c.delayOn;

        store.setParameter (c.index, 0.5f, owner);
        store.applyChanges (targets);

        ASSERT_FALSE (targets.calls.empty()) << c.why;
        EXPECT_EQ (targets.calls.front().ramp, c.ramp) << c.why;
        // After one pass, applied still lags the target only when the change ramps and the
        // parameter is smoothed, as with cutoff while a note is held. In the other combinations it
        // has already reached the target, even if the ramp flag is set on an unsmoothed parameter.
        EXPECT_EQ (store[c.index].applied == store[c.index].getTarget(), ! c.ramp || ! store[c.index].smoothed) << c.why;
    }
}

TEST (ParameterRamp, LandsExactlyOnTheTargetAfter1000Samples)
{
    ParameterRamp ramp;
    ramp.setImmediately (0.1f);
    ramp.start (0.7f);

    float value = 0.0f;
    // The step is 0.6 / 1000 = 0.0006, so after 999 samples the value is about 0.6994 and the ramp
    // is still running.
    for (int i = 0; i < 999; ++i)
        value = ramp.next();

    EXPECT_TRUE (ramp.isRamping());
    EXPECT_NEAR (value, 0.1f + 0.6f * 999.0f / 1000.0f, 1.0e-5f);
    // Exact comparison is intended: the last step must yield the target itself, not a sum of 1000
    // rounded steps that could miss it slightly.
    EXPECT_EQ (ramp.next(), 0.7f);
    EXPECT_FALSE (ramp.isRamping());
    EXPECT_EQ (ramp.next(), 0.7f);

    // With ramping off, follow jumps to the new value without any call to next.
    ramp.follow (0.2f, false);
    EXPECT_EQ (ramp.current, 0.2f);
}

TEST (ParameterStore, ChangesCrossFromAnotherThreadWithoutLoss)
{
    // One thread sets values as the panel would while another applies them as
    // the audio thread does; every setting is applied and the last value wins.
    ParameterStore store;
    test::FakeSynthOwner owner;
    RecordingTargets targets;
    constexpr int kSettings = 20000;
    std::atomic<bool> done { false };

    std::thread panel ([&]
    {
        // The final setting is 0.9 x 1 = 0.9, below the upper limit of res, so clamping does not
        // alter the value checked at the end.
        for (int i = 1; i <= kSettings; ++i)
            store.setParameter (Param::res, 0.9f * (float) i / kSettings, owner);
        done = true;
    });

    // Passes overlap with the settings here. The flag only says that the panel thread has finished
    // setting, not that its changes have been applied.
    while (! done.load())
        store.applyChanges (targets);

    panel.join();
    store.applyChanges (targets);
    // A pass takes one count from the parameter, so a backlog of n settings needs n further
    // passes. After the join no new ones can arrive and the loop ends.
    while (store[Param::res].changeCount.load() > 0)
        store.applyChanges (targets);

    // Holds only if the counter loses no increment or decrement between the threads, since one
    // lost update would make the total differ from 20000.
    EXPECT_EQ (targets.countFor (Param::res), kSettings);
    EXPECT_FLOAT_EQ (store[Param::res].applied, 0.9f);
}

TEST (ParameterStore, AMarkReappliesTheHeldTargetsOnceOnTheNextPass)
{
    ParameterStore store;
    test::FakeSynthOwner owner;
    RecordingTargets targets;

    store.setParameter (Param::cutoff, 0.4f, owner);
    store.setParameter (Param::reverbMix, 0.2f, owner);
    store.applyChanges (targets);
    // Drops the calls caused by the settings, so that the counts below cover the marked pass
    // alone.
    targets.calls.clear();

    for (int i = -1; i <= kNumParameters; ++i)   // the two outside the table are ignored
        store.markChanged (i);

    store.applyChanges (targets);

    for (int i = 0; i < kNumParameters; ++i)
    {
        const auto& info = parameterTable[(size_t) i];
        // A single mark reaches each side the table names: one call for cutoff, two for lfoAmt.
        EXPECT_EQ (targets.countFor (i), (info.drivesVoices ? 1 : 0) + (info.drivesSynth ? 1 : 0)) << parameterIds[(size_t) i];
    }

    // Returns the value of the first call for the index. The search result is dereferenced
    // directly, so the index must already be among the recorded calls.
    const auto valueHandedFor = [&targets] (int index)
    {
        return std::find_if (targets.calls.begin(), targets.calls.end(), [index] (auto& c) { return c.index == index; })->value;
    };

    // A mark carries no value of its own; the pass sends the target set earlier once more.
    EXPECT_FLOAT_EQ (valueHandedFor (Param::cutoff), 0.4f);
    EXPECT_FLOAT_EQ (valueHandedFor (Param::reverbMix), 0.2f);

    targets.calls.clear();
    store.applyChanges (targets);
    EXPECT_TRUE (targets.calls.empty());
}

// Marks add up rather than merge: 20000 marks of the same unchanged value still produce 20000
// calls, spread over as many passes.
TEST (ParameterStore, MarksFromAnotherThreadAreEachServedByOnePass)
{
    ParameterStore store;
    RecordingTargets targets;
    constexpr int kMarks = 20000;
    std::atomic<bool> done { false };

    std::thread host ([&]
    {
        for (int i = 0; i < kMarks; ++i)
            store.markChanged (Param::mainVol);
        done = true;
    });

    while (! done.load())
        store.applyChanges (targets);

    host.join();
    // Serves the marks that piled up while the host thread ran faster than the passes.
    while (store[Param::mainVol].changeCount.load() > 0)
        store.applyChanges (targets);

    EXPECT_EQ (targets.countFor (Param::mainVol), kMarks);
    EXPECT_EQ (store[Param::mainVol].changeCount.load(), 0);
}
