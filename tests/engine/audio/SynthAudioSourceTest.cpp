/*
 * Runs a complete synth engine by pulling device blocks from it and checks the samples, voice
 * states, flags and heap allocations that result. Notes enter through the keyboard state, the
 * device MIDI queue, a playback sequence or straight at the synth. Blocks are pulled on the test's
 * own thread, so a result can be read as soon as the call returns. Parameters and switches are set
 * between blocks and read back as sound or silence in the blocks after them.
 */
#include <gtest/gtest.h>
#include "AllocationCounter.h"
#include "SignalAnalysis.h"
#include "SynthTestRig.h"
#include "TemporaryDataFolders.h"
#include "engine/audio/SynthAudioSourceLoader.h"

using namespace tonequill;

namespace
{
    constexpr double kRate = 44100.0;

    // An engine ready to play: prepared for 512-sample blocks at 44.1 kHz, loaded with the plain
    // patch and switched to render.
    struct Engine
    {
        // Must stay declared above source. Members are built in order and destroyed in reverse, so
        // the keyboard exists when buildEngine takes its address and outlives the engine that was
        // given it.
        juce::MidiKeyboardState keyboard;
        std::unique_ptr<SynthAudioSource> source = SynthAudioSourceLoader::buildEngine (kRate, &keyboard, nullptr);

        Engine()
        {
            source->prepareToPlay (512, kRate);
            source->setAllParameters (test::plainPatch());
            source->renderOn = true;
        }

        /** One device block; returns the left channel. */
        std::vector<float> block (int numSamples, int startSample = 0)
        {
            // The buffer is startSample longer than the block, so a nonzero offset leaves samples
            // in front of the rendered region. Those are cut off again in the return value.
            juce::AudioBuffer<float> buffer (2, startSample + numSamples);
            buffer.clear();
            source->getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, startSample, numSamples));
            return { buffer.getReadPointer (0) + startSample, buffer.getReadPointer (0) + startSample + numSamples };
        }

        // The collector places a message within the next block by its time stamp, in seconds on
        // the hi-res clock, so a copy is stamped with the present time before it is queued.
        void addDeviceMidi (const juce::MidiMessage& m)
        {
            auto stamped = m;
            stamped.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
            source->getMidiCollector().addMessageToQueue (stamped);
        }
    };
}

TEST (SynthAudioSource, ANoteStartsOnItsSampleWithTheSettingsMadeBeforeIt)
{
    Engine engine;
    engine.block (512);

    // The on-screen keyboard's notes land at the start of the next block; a
    // sequence's note lands on its own sample. Play one at sample 10 through
    // the playback of a one-note sequence.
    juce::MidiMessageSequence sequence;
    sequence.addEvent (juce::MidiMessage::noteOn (1, 69, 1.0f), 10.0 / kRate);
    // One second is sample 44,100. The two blocks below render 64 + 44,004 = 44,068 samples, so
    // the pitch is measured while the note is still held.
    sequence.addEvent (juce::MidiMessage::noteOff (1, 69), 1.0);
    engine.source->getPlayback().setSequence (sequence);
    engine.source->setParameter (Param::osc1Wave, 5.0f);   // sine, set before the block

    engine.source->togglePlayback (false, false);
    const auto first = engine.block (64);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (first[(size_t) i], 0.0f) << i;
    // Sample 10, where the note begins, is not checked: a sine at phase zero is 0 there even
    // though the note is on.
    EXPECT_NE (first[11], 0.0f);

    const auto later = engine.block (44100 - 64 - 32);
    EXPECT_NEAR (test::zeroCrossingPitch (later, kRate), 440.0, 1.0);   // the sine reached the note
}

TEST (SynthAudioSource, SegmentsSplitIntoSubBlocksWithTheRemainderFirst)
{
    struct Case { int length; std::vector<int> subBlocks; };
    // 130 is 2 x 64 + 2, so the 2 comes first and every later piece is a full 64. An exact
    // multiple has no short piece, and a length of 0 must not call back at all.
    for (const auto& c : { Case { 130, { 2, 64, 64 } }, Case { 64, { 64 } }, Case { 128, { 64, 64 } },
                           Case { 1, { 1 } }, Case { 0, {} }, Case { 65, { 1, 64 } } })
    {
        std::vector<int> lengths;
        SynthAudioSource::forEachSubBlock (c.length, [&] (int, int length) { lengths.push_back (length); });
        EXPECT_EQ (lengths, c.subBlocks) << c.length;
    }
}

TEST (SynthAudioSource, EventsOnOneSampleAndPastTheBlockAreAllHandled)
{
    Engine engine;
    juce::MidiMessageSequence sequence;
    for (int note : { 60, 64, 67 })
        sequence.addEvent (juce::MidiMessage::noteOn (1, note, 1.0f), 20.0 / kRate);
    // Two seconds is sample 88,200, far beyond the 64 samples rendered here, so this note-off must
    // not end note 60 early.
    sequence.addEvent (juce::MidiMessage::noteOff (1, 60), 2.0);
    engine.source->getPlayback().setSequence (sequence);
    engine.source->togglePlayback (false, false);

    // Event times count from the start of the block, not of the buffer: the chord at sample 20
    // falls on buffer sample 120.
    engine.block (64, 100);   // at an offset into the device buffer

    const auto* synth = engine.source->getSynth();
    int playing = 0;
    // A voice without a note reports a negative number, so the sum counts the voices that took a
    // note.
    for (int v = 0; v < MySynth::kMaxVoices; ++v)
        playing += synth->getSynthVoice (v).getPlayingNote() >= 0 ? 1 : 0;
    EXPECT_EQ (playing, 3);
}

TEST (SynthAudioSource, WithoutRenderingTheBlockIsClearedAndTheKeyboardStillMerged)
{
    Engine engine;
    engine.source->renderOn = false;
    engine.keyboard.noteOn (1, 60, 1.0f);

    juce::AudioBuffer<float> buffer (2, 256);
    buffer.applyGain (0.0f);
    // The buffer is filled with 0.5 beforehand, so a magnitude of zero can only come from the
    // engine clearing it.
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, 256);

    engine.source->getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, 256));
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
    EXPECT_TRUE (engine.keyboard.isNoteOn (1, 60));
}

TEST (SynthAudioSource, DeviceMidiPlaysAndCanBeShutOut)
{
    Engine engine;
    engine.addDeviceMidi (juce::MidiMessage::noteOn (1, 60, 1.0f));
    // The first block takes in the queued message. The level is measured over the second, when the
    // note is already under way.
    engine.block (1024);
    EXPECT_GT (test::rms (engine.block (1024)), 0.01);

    // A fresh engine, so no voice from the first half can sound. Nothing else plays here, which is
    // why exact zero can be demanded.
    Engine deaf;
    deaf.source->midiInputOn = false;
    deaf.addDeviceMidi (juce::MidiMessage::noteOn (1, 60, 1.0f));
    deaf.block (1024);
    EXPECT_EQ (test::rms (deaf.block (1024)), 0.0);
}

TEST (SynthAudioSource, TheRestartRequestSilencesHeldNotes)
{
    Engine engine;
    engine.keyboard.noteOn (1, 60, 1.0f);
    engine.block (512);
    // Shows that the note is audible before the restart, since the silence checked below would
    // otherwise prove nothing.
    EXPECT_GT (test::rms (engine.block (512)), 0.01);

    engine.source->restartRequest = true;   // all notes off on every channel next block
    engine.block (512);
    // The block that carries out the request also resets the flag, so one request acts once.
    EXPECT_FALSE (engine.source->restartRequest.load());
    // About 93 ms for the release to run out before the level is measured.
    engine.block (4096);
    EXPECT_LT (test::rms (engine.block (512)), 1.0e-5);
}

TEST (SynthAudioSource, AnExampleWhoseNotesNeverEndFallsSilentWhenItEnds)
{
    // A file's chord of note-ons without a single note-off, played once.
    Engine engine;
    juce::MidiMessageSequence sequence;
    for (int i = 0; i < 3; ++i)
        sequence.addEvent (juce::MidiMessage::noteOn (1, 48 + 7 * i, 1.0f), 0.1 * i);
    engine.source->getPlayback().setSequence (sequence);
    engine.source->togglePlayback (false, false);

    // The last note starts at 0.2 s, sample 8,820. Forty blocks are 20,480 samples, about 0.46 s,
    // which bounds the wait if playback never stops by itself.
    for (int block = 0; block < 40 && engine.source->playing.load(); ++block)
        engine.block (512);
    ASSERT_FALSE (engine.source->playing.load());

    engine.block (4096);   // the release
    EXPECT_LT (test::rms (engine.block (512)), 1.0e-5);
    EXPECT_EQ (engine.source->getSynth()->getHeldNotes().current, 0);
    // A quiet output could hide a voice that still runs at zero level, so each voice is asked as
    // well.
    for (int v = 0; v < MySynth::kMaxVoices; ++v)
        EXPECT_FALSE (engine.source->getSynth()->getSynthVoice (v).isSounding()) << "voice " << v;
}

TEST (SynthAudioSource, ThousandsOfEventsOnOneTickPlayLoopedWithoutAllocating)
{
    // 3,000 note-ons on one tick (and the note-offs that pairing adds), far
    // more than a block's usual room; at 8 kHz and 400 bpm a block of 8,192
    // samples holds more than one pass of the loop.
    struct Case { double rate; int blockSize; double tempo; };
    for (const auto& c : { Case { 44100.0, 512, 120.0 }, Case { 8000.0, 8192, 400.0 } })
    {
        SCOPED_TRACE (c.rate);
        Engine engine;
        // Replaces the block size and rate that the Engine constructor prepared, before any block
        // is rendered.
        engine.source->prepareToPlay (c.blockSize, c.rate);
        juce::MidiMessageSequence sequence;
        // 16 divides 128, so the channel follows from the note and there are only 128 distinct
        // pairs. Each is struck 23 or 24 times on the same tick.
        for (int i = 0; i < 3000; ++i)
            sequence.addEvent (juce::MidiMessage::noteOn (1 + i % 16, i % 128, 0.5f), 0.0);
        engine.source->getPlayback().setTempo (c.tempo);
        engine.source->getPlayback().setSequence (sequence);
        engine.source->loop = true;
        engine.source->togglePlayback (false, false);

        juce::AudioBuffer<float> buffer (2, c.blockSize);
        float loudest = 0.0f;
        // Two passes of the loop and at least one block more, so the wrap back to the start is
        // included in the count.
        const auto blocks = 2 * engine.source->getPlayback().getLoopLength() / c.blockSize + 2;

        // Counting starts after the buffer exists. Engine::block is not used below because its own
        // buffer and returned vector would be counted.
        test::ScopedAllocationCount allocations;
        for (int i = 0; i < blocks; ++i)
        {
            engine.source->getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));
            loudest = std::max (loudest, buffer.getMagnitude (0, 0, c.blockSize));
        }

        EXPECT_EQ (allocations.getCount(), 0u);
        EXPECT_GT (loudest, 0.01f);
    }
}

using EngineFolders = test::TemporaryDataFolders;

// Checks the loader's fallback rate, the tuning of an engine built at 48 kHz and a metronome that
// has no sample to play.
TEST_F (EngineFolders, AnEngineAt48kHzBuildsWithoutItsWoodblock)
{
    juce::MidiKeyboardState keyboard;
    std::unique_ptr<SynthAudioSource> engine;
    std::atomic<bool> loaded { false };

    {
        SynthAudioSourceLoader::Target target;
        target.keyboardState = &keyboard;
        target.engine = &engine;
        target.loaded = &loaded;

        juce::AudioDeviceManager noDevice;   // no device: the rate falls back
        target.deviceManager = &noDevice;
        // The loader is declared after the device manager and so is destroyed before it. The
        // keyboard, engine and flag live outside this scope because they are used after the loader
        // is gone.
        SynthAudioSourceLoader loader (target);
        loader.startThread();
        EXPECT_TRUE (loader.waitForThreadToExit (20000));
    }

    ASSERT_TRUE (loaded.load (std::memory_order_acquire));
    ASSERT_NE (engine, nullptr);
    EXPECT_EQ (engine->getSampleRate(), 44100.0);

    auto at48k = SynthAudioSourceLoader::buildEngine (48000.0, nullptr, nullptr);
    EXPECT_EQ (at48k->getSynth()->getNumActiveVoices(), MySynth::kInitialVoices);
    at48k->setAllParameters (test::plainPatch());
    at48k->renderOn = true;
    // The note below goes straight to the synth instead of through a block, so the patch has to be
    // applied by hand first.
    at48k->applyParameterChanges();
    at48k->getSynth()->handleMidiEvent (juce::MidiMessage::noteOn (1, 69, 1.0f));

    juce::AudioBuffer<float> buffer (2, 64);
    at48k->getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));

    const auto& voice = at48k->getSynth()->getSynthVoice (MySynth::kMaxVoices - 1);
    // A cycle is 1,024 table steps, so 440 Hz needs 9.387 steps a sample at 48 kHz. An engine
    // still tuned for 44.1 kHz would give 10.217.
    EXPECT_NEAR (voice.getOscillator (0, 0).getIncrement(), 440.0f * 1024.0f / 48000.0f, 1.0e-3f);

    // The metronome ticks silently without its sample.
    at48k->metronomeOn = true;
    juce::MidiMessageSequence empty;
    at48k->getPlayback().setSequence (empty);
    at48k->loop = true;
    // With rendering off and an empty sequence, only the metronome is left to put anything into
    // the buffer.
    at48k->renderOn = false;
    at48k->togglePlayback (false, false);
    juce::AudioBuffer<float> clicks (2, 48000);
    clicks.clear();
    at48k->getNextAudioBlock (juce::AudioSourceChannelInfo (clicks));
    EXPECT_EQ (clicks.getMagnitude (0, 48000), 0.0f);
}

TEST (SynthAudioSource, AFullBlockAllocatesNothingOnceWarm)
{
    Engine engine;
    juce::MidiMessageSequence sequence;
    for (int i = 0; i < 16; ++i)
    {
        sequence.addEvent (juce::MidiMessage::noteOn (1, 48 + i, 0.9f), i * 0.1);
        sequence.addEvent (juce::MidiMessage::noteOff (1, 48 + i), i * 0.1 + 0.08);
    }
    engine.source->getPlayback().setSequence (sequence);
    engine.source->loop = true;
    engine.source->metronomeOn = true;
    engine.source->togglePlayback (false, false);

    juce::AudioBuffer<float> buffer (2, 512);
    engine.keyboard.noteOn (1, 60, 0.5f);   // the keyboard's own queue grows once, on the message thread
    engine.keyboard.noteOff (1, 60, 0.0f);
    // Fifty blocks, about 0.58 s, let buffers that grow on first use reach their size before
    // counting begins.
    for (int i = 0; i < 50; ++i)
        engine.source->getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));

    test::ScopedAllocationCount allocations;
    for (int i = 0; i < 400; ++i)
    {
        // Keys go down on blocks 0, 10, 20 and up five blocks later. Block 20 presses 72 + 8 = 80,
        // and block 25 works out the same 80 from i - 5.
        if (i % 10 == 0)
            engine.keyboard.noteOn (1, 72 + i % 12, 0.5f);
        if (i % 10 == 5)
            engine.keyboard.noteOff (1, 72 + (i - 5) % 12, 0.0f);

        engine.source->getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));
    }

    EXPECT_EQ (allocations.getCount(), 0u);
}
