// A voice's parameter table and its velocity, seen through the synth.

#include <array>
#include <gtest/gtest.h>
#include "SynthTestRig.h"

using namespace tonequill;
using test::SynthTestRig;

namespace
{
    /** What the voice's parameters reach, read from one voice. */
    enum Probe
    {
        // The order matters: probe() reaches oscillator 2 and the sub by adding 1 and 2 to
        // osc1Pitch and osc1Level. numProbes must stay last, as it sizes the array.
        ampAttack, ampDecay, filterAttack, filterDecay, modAttack, modDecay,
        osc1Pitch, osc2Pitch, subPitch, osc1Level, osc2Level, subLevel,
        filter1Damping, filter2Damping, filter1Cutoff, filter2Cutoff, numProbes
    };

    std::array<double, numProbes> probe (const SynthVoice& v)
    {
        // The zeros are needed, because the pitches and levels below are summed over the slots.
        std::array<double, numProbes> p {};
        p[ampAttack] = v.getAmpEnvelope().getAttackSamples();
        p[ampDecay] = v.getAmpEnvelope().getDecaySamples();
        p[filterAttack] = v.getFilterEnvelope().getAttackSamples();
        p[filterDecay] = v.getFilterEnvelope().getDecaySamples();
        p[modAttack] = v.getModEnvelope().getAttackSamples();
        p[modDecay] = v.getModEnvelope().getDecaySamples();

        // Every slot: a handler that missed one would show here.
        for (int slot = 0; slot < SynthVoice::kMaxUnisonSlots; ++slot)
            for (int n = 0; n < 3; ++n)
            {
                p[(size_t) (osc1Pitch + n)] += (double) v.getOscillator (slot, n).getPitch();
                p[(size_t) (osc1Level + n)] += (double) v.getOscillator (slot, n).getLevel();
            }

        p[filter1Damping] = v.getFilter (0).getDamping();
        p[filter2Damping] = v.getFilter (1).getDamping();
        p[filter1Cutoff] = v.getFilter (0).getCutoff();
        p[filter2Cutoff] = v.getFilter (1).getCutoff();
        return p;
    }

    // The cast picks the overload that takes a raw velocity of 0 to 127; the float overload
    // expects 0 to 1.
    juce::MidiMessage noteOnAt64 (int note) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 64); }
}

// Each case changes one parameter on a fresh rig and compares all probes before and after. A
// listed probe must change and an unlisted one must not, so both a missing handler and one that
// reaches too far fail. No note is played: the parameters have to reach an idle voice at once. A
// new row needs a value that differs from the rig's starting one, or nothing changes.
TEST (SynthVoice, EachParameterReachesItsOwnPartsOnly)
{
    struct Case { const char* name; int index; float value; std::vector<Probe> changed; };
    const Case cases[] = {
        { "amp attack",        Param::aAmpEnv,  500.0f, { ampAttack } },
        { "amp decay",         Param::dAmpEnv,  300.0f, { ampDecay } },
        { "filter attack",     Param::aFilEnv,  500.0f, { filterAttack } },
        { "filter decay",      Param::dFilEnv,  300.0f, { filterDecay } },
        { "mod attack",        Param::aModEnv,  200.0f, { modAttack } },
        { "mod decay",         Param::dModEnv,  300.0f, { modDecay } },
        { "osc 1 semitones",   Param::osc1Semi, 7.0f,   { osc1Pitch } },
        { "osc 2 semitones",   Param::osc2Semi, 5.0f,   { osc2Pitch } },
        { "osc 1 fine",        Param::osc1Fine, 30.0f,  { osc1Pitch } },
        { "osc 2 fine",        Param::osc2Fine, -30.0f, { osc2Pitch } },
        { "mix",               Param::oscMix,   0.25f,  { osc1Level, osc2Level } },
        { "sub volume",        Param::subVol,   -6.0f,  { subLevel } },
        { "resonance",         Param::res,      0.7f,   { filter1Damping } },
        { "cutoff",            Param::cutoff,   0.4f,   { filter1Cutoff, filter2Cutoff } },
    };

    for (const auto& c : cases)
    {
        SynthTestRig rig;
        const auto& voice = rig.synth.getSynthVoice (0);
        const auto before = probe (voice);
        rig.set (c.index, c.value);
        const auto after = probe (voice);

        for (int p = 0; p < numProbes; ++p)
        {
            const bool expected = std::find (c.changed.begin(), c.changed.end(), (Probe) p) != c.changed.end();
            EXPECT_EQ (before[(size_t) p] != after[(size_t) p], expected) << c.name << ", probe " << p;
        }
    }
}

// Follows one voice through two notes. The first takes velocity on its volume, so its gain is
// 64/127, about 0.504, and it keeps that when the destination moves to the cutoff. The second
// starts with the new destination: its gain is 1 and its filter opens further. Mono mode puts both
// notes on the same voice, which the test confirms before comparing them.
TEST (SynthVoice, AVelocityDestinationChangeWaitsForTheNextNote)
{
    SynthTestRig rig;
    rig.set (Param::poly, 0.0f);
    rig.set (Param::mono, 1.0f);
    rig.set (Param::cutoff, 0.3f);
    rig.set (Param::velDest, 2.0f);   // volume
    rig.set (Param::velAmt, 1.0f);

    constexpr float v = 64.0f / 127.0f;

    rig.midi (noteOnAt64 (60));
    rig.render (64);
    const int index = rig.voicePlaying (60);
    ASSERT_GE (index, 0);
    const auto& voice = rig.synth.getSynthVoice (index);
    // The filter without velocity on the cutoff, the baseline for the comparisons below.
    const float openCoefficient = voice.getFilter (0).getCoefficient();
    EXPECT_FLOAT_EQ (voice.getVelocityGain(), v);

    // To the cutoff while the note sounds: the note keeps its louder start and its filter.
    rig.set (Param::velDest, 3.0f);
    rig.render (64);
    EXPECT_FLOAT_EQ (voice.getVelocityGain(), v);
    EXPECT_EQ (voice.getFilter (0).getCoefficient(), openCoefficient);

    // The next note on the voice takes the cutoff, and no longer the volume.
    rig.noteOff (60);
    rig.render (4410);
    // The first note must be over, or the second would not start on a free voice and the
    // comparison would mix in a steal.
    ASSERT_FALSE (voice.isSounding());
    rig.midi (noteOnAt64 (62));
    rig.render (64);
    ASSERT_EQ (rig.voicePlaying (62), index);
    EXPECT_EQ (voice.getVelocityGain(), 1.0f);
    const float velocityCoefficient = voice.getFilter (0).getCoefficient();
    EXPECT_GT (velocityCoefficient, openCoefficient);

    // An amount change re-applies the destination to the sounding note at once.
    rig.set (Param::velAmt, 0.5f);
    rig.render (64);
    EXPECT_GT (voice.getFilter (0).getCoefficient(), openCoefficient);
    EXPECT_LT (voice.getFilter (0).getCoefficient(), velocityCoefficient);
    EXPECT_EQ (voice.getVelocityGain(), 1.0f);
}
