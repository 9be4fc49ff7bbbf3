/*
 * Drives a synth through a SynthTestRig with notes, controllers and parameter changes, renders
 * audio and then reads back the state of the voices. Voice allocation is checked by a table of
 * scenarios: run() feeds each list of steps to a fresh rig, and the state at the end is compared.
 * Tests that must look at the synth between two renders, or at the samples themselves, work on the
 * rig directly. The last test plays seeded random sequences and asks that no voice is left over.
 */
#include <random>
#include <set>
#include <gtest/gtest.h>
#include "SignalAnalysis.h"
#include "SynthTestRig.h"

using namespace tonequill;
using test::SynthTestRig;

namespace
{
    constexpr int kC = 60, kD = 62, kE = 64, kF = 65;
    constexpr int kSustain = 64;

    // Oscillator pitch counts semitones from MIDI note 21, so 60 becomes 39, 62 becomes 41 and 69
    // becomes 48.
    int keyOf (int midiNote) { return midiNote - 21; }

    // Voices with a negative playing note are free and left out. A set cannot show two voices on
    // the same note.
    std::set<int> notesPlaying (const SynthTestRig& rig)
    {
        std::set<int> notes;
        for (int i = 0; i < MySynth::kMaxVoices; ++i)
            if (rig.synth.getSynthVoice (i).getPlayingNote() >= 0)
                notes.insert (rig.synth.getSynthVoice (i).getPlayingNote());
        return notes;
    }

    // The kind decides what a and b mean: a is a note, controller number, sample count or
    // parameter index, and b is the controller or parameter value.
    struct Step
    {
        enum Kind { on, off, cc, render, param, soundOff } kind;
        int a = 0;
        float b = 0.0f;
    };

    Step on (int note)              { return { Step::on, note }; }
    Step off (int note)             { return { Step::off, note }; }
    Step cc (int number, int value) { return { Step::cc, number, (float) value }; }
    Step render (int samples)       { return { Step::render, samples }; }
    Step param (int index, float v) { return { Step::param, index, v }; }
    Step soundOff()                 { return { Step::soundOff }; }

    // Held keys are counted apart from playing notes, since a key can be down without a voice and
    // a voice can sound without a key. A soundingNote of -1 skips the checks on a single voice.
    struct Scenario
    {
        const char* name;
        std::vector<Step> steps;
        std::set<int> playing;          // notes the voices play at the end
        int heldNotes;
        int soundingNote = -1;          // a voice playing it: its pitch and amp stage are checked
        SynthEnvelope::Stage ampStage = SynthEnvelope::sustainStage;
    };

    // No rendering is added between steps. That is how a row puts a note-off inside a steal: on
    // (kD) with off (kD) directly after it.
    void run (SynthTestRig& rig, const std::vector<Step>& steps)
    {
        for (const auto& step : steps)
        {
            switch (step.kind)
            {
                case Step::on:     rig.noteOn (step.a); break;
                case Step::off:    rig.noteOff (step.a); break;
                case Step::cc:     rig.controller (step.a, (int) step.b); break;
                case Step::render: rig.render (step.a); break;
                case Step::param:  rig.set (step.a, step.b); break;
                case Step::soundOff: rig.synth.allSoundOff(); break;
            }
        }
    }
}

TEST (MySynth, VoiceAllocationScenarios)
{
    const auto mono = param (Param::mono, 1.0f);
    const auto legato = param (Param::legato, 1.0f);
    const auto slowAttack = param (Param::aAmpEnv, 50.0f);   // a new attack would still be rising after 64 samples
    // This length must also outlast the slow attack of the legato rows and the releases in the
    // rows that end with no note playing.
    const auto sustainPhase = render (4096);   // attack and decay are 0: the note holds its sustain

    // In the first row both keys are down, so the count is 2 while one voice plays D; 704 samples
    // cover the fade of C and 64 more bring D to its sustain. Under the pedal it is the other way
    // round: C plays on with a count of 0. In the stopped playback row the count is back at 0
    // before E and F arrive, which gives 2. Cutting the voices to one leaves the count at 4,
    // because the four keys are still down.
    const Scenario scenarios[] = {
        { "mono: D replaces C once C has faded (at most 700 samples)",
          { mono, on (kC), sustainPhase, on (kD), render (704), render (64) }, { kD }, 2, kD },
        { "mono: releasing D brings C back",
          { mono, on (kC), sustainPhase, on (kD), sustainPhase, off (kD), render (1408) }, { kC }, 1, kC },
        { "mono: a key below the newest only leaves the stack",
          { mono, on (kC), on (kD), sustainPhase, off (kC), sustainPhase }, { kD }, 1, kD },
        { "legato: D takes over without a new attack",
          { legato, slowAttack, on (kC), sustainPhase, on (kD), render (64) }, { kD }, 2, kD },
        { "legato: releasing D moves back to C without a new attack",
          { legato, slowAttack, on (kC), sustainPhase, on (kD), render (64), off (kD), render (64) }, { kC }, 1, kC },
        { "poly: with every voice busy the oldest note gives way",
          { param (Param::voiceCount, 2.0f), on (kC), render (256), on (kD), render (256), on (kE), render (1024) },
          { kD, kE }, 3, kE },
        { "poly: the pedal holds a released note",
          { on (kC), sustainPhase, cc (kSustain, 127), off (kC), sustainPhase }, { kC }, 0, kC },
        { "poly: lifting the pedal releases it",
          { on (kC), sustainPhase, cc (kSustain, 127), off (kC), sustainPhase, cc (kSustain, 0), sustainPhase }, {}, 0 },
        { "poly: a note stolen under the pedal and released during the steal ends when the pedal lifts",
          { param (Param::voiceCount, 1.0f), on (kC), sustainPhase, cc (kSustain, 127), off (kC), on (kD), off (kD),
            render (1408), cc (kSustain, 0), sustainPhase }, {}, 0 },
        { "stopped playback (all sound off, then all notes off) ends held and releasing notes; the next notes hold",
          { param (Param::voiceCount, 2.0f), on (kC), on (kD), sustainPhase, off (kC), soundOff(), cc (123, 0),
            render (1408), on (kE), on (kF), sustainPhase }, { kE, kF }, 2, kE },
        { "poly: a note-off during the steal is carried out once the new note has rendered a block",
          { param (Param::voiceCount, 1.0f), on (kC), sustainPhase, on (kD), off (kD), render (704), render (64) },
          { kD }, 1, kD, SynthEnvelope::releaseStage },
        { "a key held at sustain 0 keeps its voice",
          { param (Param::sAmpEnv, 0.0f), param (Param::dAmpEnv, 5.0f), on (kC), sustainPhase }, { kC }, 1, kC },
        { "stray note-offs never drive the count below 0",
          { off (kC), off (kD), on (kE), sustainPhase }, { kE }, 1, kE },
        { "fewer voices while four notes play: the voices above the count are cut",
          { on (kC), on (kD), on (kE), on (kF), sustainPhase, param (Param::voiceCount, 1.0f), render (64) },
          { kF }, 4, kF },
        { "all notes off ends everything",
          { on (kC), on (kD), sustainPhase, cc (123, 0), sustainPhase }, {}, 0 },
    };

    for (const auto& s : scenarios)
    {
        SynthTestRig rig;
        run (rig, s.steps);

        EXPECT_EQ (notesPlaying (rig), s.playing) << s.name;
        EXPECT_EQ (rig.synth.getHeldNotes().current, s.heldNotes) << s.name;

        if (s.soundingNote >= 0)
        {
            const int v = rig.voicePlaying (s.soundingNote);
            // v is the voice index used next, so a miss must stop here; the ASSERT ends the whole
            // test, including the rows that follow.
            ASSERT_GE (v, 0) << s.name;
            const auto& voice = rig.synth.getSynthVoice (v);
            EXPECT_TRUE (voice.isSounding()) << s.name;
            EXPECT_FALSE (voice.isQuickReleasing()) << s.name;
            EXPECT_FLOAT_EQ (voice.getOscillator (0, SynthOscillator::oscillator1).getPitch(),
                             (float) keyOf (s.soundingNote)) << s.name;
            EXPECT_EQ (voice.getAmpEnvelope().getStage(), s.ampStage) << s.name;
        }
    }
}

// Follows a steal while it happens. C still fades 640 samples after D's note-on and is gone after
// 704, so the quick release ends within the last 64.
TEST (MySynth, MonoStealWaitsForTheQuickRelease)
{
    SynthTestRig rig;
    rig.set (Param::mono, 1.0f);
    rig.noteOn (kC);
    rig.render (2048);
    rig.noteOn (kD);

    // The mono note sits on the last voice. Through the reference, the later checks read that
    // voice's current state.
    const auto& voice = rig.synth.getSynthVoice (MySynth::kMaxVoices - 1);
    EXPECT_TRUE (voice.isQuickReleasing());
    EXPECT_FLOAT_EQ (voice.getOscillator (0, 0).getPitch(), (float) keyOf (kC));  // C still fading

    rig.render (640);
    EXPECT_TRUE (voice.isQuickReleasing());
    rig.render (64);
    EXPECT_FALSE (voice.isQuickReleasing());
    EXPECT_FLOAT_EQ (voice.getOscillator (0, 0).getPitch(), (float) keyOf (kD));
    // D has had at most 64 samples here and is still in its attack; the first scenario renders 64
    // more and finds the sustain stage.
    EXPECT_EQ (voice.getAmpEnvelope().getStage(), SynthEnvelope::attackStage);   // D starts afresh
}

TEST (MySynth, ControllersGoToTheWheelsAndThePanel)
{
    SynthTestRig rig;
    rig.controller (1, 100);
    rig.controller (74, 33);
    rig.controller (kSustain, 127);   // the pedal, all sound off and all notes off stay in the engine
    rig.controller (120, 0);
    rig.controller (123, 0);
    rig.midi (juce::MidiMessage::pitchWheel (1, 12000));

    using Shown = std::pair<juce::String, int>;
    // Both lists are compared whole, so an extra entry for controller 64, 120 or 123 fails as
    // surely as a missing one. The pitch wheel is shown as its raw 14-bit value.
    EXPECT_EQ (rig.owner.controllerValuesShown, (std::vector<Shown> { { "mwSlider", 100 }, { "pbSlider", 12000 } }));
    EXPECT_EQ (rig.owner.controllers, (std::vector<std::pair<int, int>> { { 74, 33 } }));
}

TEST (MySynth, MidiInputCanBeSwitchedOff)
{
    SynthTestRig rig;
    rig.synth.midiInputEnabled = false;
    rig.noteOn (kC);
    EXPECT_EQ (rig.countPlaying(), 0);

    rig.synth.midiInputEnabled = true;
    rig.noteOn (kC);
    EXPECT_EQ (rig.countPlaying(), 1);
}

// The range in semitones is the parameter less one: 3 gives 2, 13 gives 12 and 1 gives 0, so key
// 48 goes to 50, 60 and back to 48. The wheel moves once; the later steps show that a new range
// acts on the position it already has.
TEST (MySynth, PitchWheelBendsByTheRange)
{
    SynthTestRig rig;
    rig.set (Param::pbRange, 3.0f);                        // two semitones
    rig.noteOn (69);
    rig.midi (juce::MidiMessage::pitchWheel (1, 16383));
    rig.render (1024);                                      // the bend glides over 1,000 samples

    const int v = rig.voicePlaying (69);
    EXPECT_NEAR (rig.synth.getSynthVoice (v).getOscillator (0, 0).getPitch(), (float) keyOf (69) + 2.0f, 1.0e-4f);

    rig.set (Param::pbRange, 13.0f);                       // the wheel is off centre: re-bent to 12
    rig.render (1024);
    EXPECT_NEAR (rig.synth.getSynthVoice (v).getOscillator (0, 0).getPitch(), (float) keyOf (69) + 12.0f, 1.0e-4f);

    rig.set (Param::pbRange, 1.0f);                        // no range: back to the key
    rig.render (1024);
    EXPECT_NEAR (rig.synth.getSynthVoice (v).getOscillator (0, 0).getPitch(), (float) keyOf (69), 1.0e-4f);
}

TEST (MySynth, AOneChannelDeviceGetsNothingPastItsBuffer)
{
    SynthTestRig rig;
    rig.noteOn (kC);

    constexpr int kSamples = 256, kGuard = 64;
    constexpr float kSentinel = 12345.0f;
    std::vector<float> memory (kSamples + kGuard, kSentinel);
    float* channels[] = { memory.data() };
    juce::AudioBuffer<float> buffer (channels, 1, kSamples);
    // This clears the 256 samples of the channel and not the guard. Otherwise leftover sentinels
    // would satisfy the loudness check without any sound.
    buffer.clear();

    // Each call asks for a full sub-block, so kSamples must stay a multiple of kMaxSubBlock, or
    // the test itself would ask for samples past the channel.
    for (int start = 0; start < kSamples; start += kMaxSubBlock)
    {
        rig.synth.applyParameterChanges();
        rig.synth.renderSubBlock (buffer, start, kMaxSubBlock);
    }

    EXPECT_GT (test::rms (memory.data(), kSamples), 0.01);
    for (int i = kSamples; i < kSamples + kGuard; ++i)
        ASSERT_EQ (memory[(size_t) i], kSentinel) << i;
}

TEST (MySynth, AModWheelAmountOfZeroTakesTheWheelOffTheGlobalLfoInEitherMode)
{
    SynthTestRig rig;
    rig.set (Param::lfoPoly, 1.0f);
    rig.set (Param::mwDest, 4.0f);                         // the wheel on the LFO amount
    rig.set (Param::mwAmt, 1.0f);
    rig.controller (1, 127);
    EXPECT_FLOAT_EQ (rig.synth.getGlobalLfo().getDepth(), 1.0f);

    // The order matters: the amount drops in poly mode and the mode changes afterwards. If the new
    // amount reached just the voices' own LFOs, the global depth would still be 1 after the
    // switch.
    rig.set (Param::mwAmt, 0.0f);                          // while the voices have their own LFOs
    rig.set (Param::lfoMono, 1.0f);
    EXPECT_FLOAT_EQ (rig.synth.getGlobalLfo().getDepth(), 0.0f);   // lfoAmt is 0
}

TEST (MySynth, UnisonSpreadPansTheSlotsApartInMirroredPairs)
{
    // Slots 0 and 2 detune up (by half and all of the detune) and pan right at
    // full spread; slots 1 and 3 detune down and pan left.
    constexpr double kRate = 44100.0, kA4 = 440.0, kDetune = 0.5;
    // Half the detune, 0.25 semitones, moves 440 Hz to about 446.4 or 433.7 Hz; the full 0.5 moves
    // it to about 452.9 or 427.5 Hz.
    auto detuned = [] (double semitones) { return kA4 * std::pow (2.0, semitones / 12.0); };

    struct Case { float unisonVoice; std::vector<double> right, left; };
    const Case cases[] = {
        { 1.0f, { detuned (kDetune / 2) }, { detuned (-kDetune / 2) } },
        { 2.0f, { detuned (kDetune / 2), detuned (kDetune) }, { detuned (-kDetune / 2), detuned (-kDetune) } },
    };

    for (const auto& c : cases)
    {
        for (float spread : { 1.0f, 0.0f })
        {
            SynthTestRig rig;
            auto patch = test::plainPatch();
            patch[Param::osc1Wave] = 5.0f;   // sine
            patch[Param::unisonOn] = 1.0f;   patch[Param::unisonVoice] = c.unisonVoice;
            patch[Param::unisonDetune] = (float) kDetune;   patch[Param::unisonSpread] = spread;
            rig.load (patch);
            rig.noteOn (69);
            rig.render (2048);

            // One second of sound, enough to tell apart the two slots on one side, which lie about
            // 6 Hz from each other.
            constexpr int kSamples = 44100;
            juce::AudioBuffer<float> buffer (2, kSamples);
            for (int start = 0; start < kSamples; start += kMaxSubBlock)
                rig.synth.renderSubBlock (buffer, start, std::min (kMaxSubBlock, kSamples - start));

            const float* left = buffer.getReadPointer (0);
            const float* right = buffer.getReadPointer (1);
            const int v = rig.voicePlaying (69);

            // Without spread the voice works in one channel and both outputs must match exactly.
            // The frequencies are not split by side, so the checks below do not apply.
            if (spread == 0.0f)
            {
                EXPECT_EQ (rig.synth.getSynthVoice (v).getNumChannels(), 1);
                for (int i = 0; i < kSamples; ++i)
                    ASSERT_EQ (left[i], right[i]) << i;
                continue;
            }

            EXPECT_EQ (rig.synth.getSynthVoice (v).getNumChannels(), 2);
            // Each frequency must be ten times stronger on its own side, which catches weak
            // panning as well as swapped sides.
            for (double hz : c.right)
            {
                EXPECT_GT (test::amplitudeAt (right, kSamples, hz, kRate), 0.05) << c.unisonVoice << " " << hz;
                EXPECT_LT (test::amplitudeAt (left, kSamples, hz, kRate), 0.005) << c.unisonVoice << " " << hz;
            }
            for (double hz : c.left)
            {
                EXPECT_GT (test::amplitudeAt (left, kSamples, hz, kRate), 0.05) << c.unisonVoice << " " << hz;
                EXPECT_LT (test::amplitudeAt (right, kSamples, hz, kRate), 0.005) << c.unisonVoice << " " << hz;
            }
        }
    }
}

TEST (MySynth, RandomPlayingLeavesNoVoiceBehindOnceEveryKeyIsUp)
{
    // Notes, the pedal, all sound off, all notes off, voice modes and counts in
    // random order; once every key and the pedal are up, every voice frees itself.
    constexpr int kRuns = 120, kSteps = 60, kLowestNote = 60, kNotes = 6, kLongestRender = 800;

    for (int run = 0; run < kRuns; ++run)
    {
        SynthTestRig rig;
        // The run number is the seed, so a failing run can be repeated. The plain remainder in
        // below() keeps the sequence independent of how a library implements its distributions; n
        // must be above 0.
        std::mt19937 random ((unsigned) run);
        auto below = [&random] (int n) { return (int) (random() % (unsigned) n); };
        // The keys as the player holds them. All sound off and all notes off leave the set alone,
        // so later note-offs can reach notes that have already ended.
        std::set<int> keysDown;
        bool pedalDown = false;
        juce::String played;

        for (int step = 0; step < kSteps; ++step)
        {
            const int choice = below (100);

            if (choice < 35)
            {
                const int note = kLowestNote + below (kNotes);
                if (keysDown.insert (note).second)
                {
                    rig.noteOn (note);
                    played << " on" << note;
                }
            }
            else if (choice < 65)
            {
                if (! keysDown.empty())
                {
                    // The key is read before erase(), which invalidates the iterator.
                    auto key = std::next (keysDown.begin(), below ((int) keysDown.size()));
                    rig.noteOff (*key);
                    played << " off" << *key;
                    keysDown.erase (key);
                }
            }
            else if (choice < 70)
            {
                pedalDown = ! pedalDown;
                rig.controller (kSustain, pedalDown ? 127 : 0);
                played << (pedalDown ? " pedal" : " nopedal");
            }
            else if (choice < 73)
            {
                rig.synth.allSoundOff();
                played << " soundoff";
            }
            else if (choice < 75)
            {
                rig.controller (123, 0);
                played << " notesoff";
            }
            else if (choice < 78)
            {
                const int mode = below (3);
                // This relies on the three mode parameters having consecutive indices from
                // Param::mono on; moving one would make the test set something else.
                rig.set (Param::mono + mode, 1.0f);
                played << " mode" << mode;
            }
            else if (choice < 80)
            {
                const int count = 1 + below (MySynth::kMaxVoices);
                rig.set (Param::voiceCount, (float) count);
                played << " voices" << count;
            }
            else
            {
                // Lengths of 1 to 800 lie on both sides of the quick release of at most 700
                // samples, so the next event can land inside a steal.
                const int samples = 1 + below (kLongestRender);
                rig.render (samples);
                played << " render" << samples;
            }
        }

        // Keys go up before the pedal, so notes the pedal still holds end when it lifts.
        for (int note : keysDown)
            rig.noteOff (note);
        rig.controller (kSustain, 0);
        rig.render (8192);   // a quick release and the 10 ms release are long over

        for (int v = 0; v < MySynth::kMaxVoices; ++v)
        {
            const auto& voice = rig.synth.getSynthVoice (v);
            // A voice could be silent and still keep its note, so both are checked. The message
            // replays the run's events.
            ASSERT_FALSE (voice.isSounding() || voice.getPlayingNote() >= 0) << "voice " << v << ":" << played;
        }
    }
}
