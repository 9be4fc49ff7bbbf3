/*
 * Plays MidiPlayback block by block and checks on which sample its notes and metronome clicks
 * land, what it asks of the synth and the host, and how it takes in MIDI files. A test sets rate,
 * tempo, sequence and the loop flag, toggles playback, then sends blocks through a PlaybackRun or
 * a loop of its own; events and output are gathered on one absolute time line that the
 * expectations read. The fakes count the callbacks. Host calls made by togglePlayback are recorded
 * at once, while those for the end of a sequence need the message loop to run first.
 */
#include <gtest/gtest.h>
#include "PlaybackTestSupport.h"
#include "engine/playback/ExampleSequence.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    constexpr double kRate = 44100.0;
    // A beat lasts half a second, 22050 samples at 44.1 kHz, and four of them make 88200.
    constexpr int kLoop = 88200;  // 4 beats at 120 bpm

    class MidiPlaybackTest : public ::testing::Test
    {
    protected:
        // The fakes are declared before playback, which works on callbacks by reference, so that
        // they are destroyed after it.
        FakePlaybackCallbacks callbacks;
        RecordingPlayButtonHost host;
        std::unique_ptr<MidiPlayback> playback;
        juce::File sampleFile = juce::File::createTempFile (".wav");

        void SetUp() override
        {
            callbacks.host = &host;
            playback = std::make_unique<MidiPlayback> (callbacks);
            playback->prepare (kRate, 4096);
        }

        void TearDown() override
        {
            // A test may have reset playback already, and some never write the sample file; the
            // call concerned then has nothing to do.
            playback.reset();
            sampleFile.deleteFile();
        }

        // Callers pass the rate they prepared playback with. A failed ASSERT_TRUE leaves only this
        // helper: the calling test goes on, without metronomeOn having been set here.
        void useImpulseClicks (double sampleRate)
        {
            ASSERT_TRUE (writeImpulseSample (sampleFile, sampleRate));
            ASSERT_TRUE (playback->metronome.loadSound (sampleFile));
            playback->metronomeOn = true;
        }

        // Holds for exactly sixteen messages at sample 0, one per channel. The count and the set
        // of channels are both needed: channel 3 sent twice in place of channel 4 still counts 16
        // but sets 15 bits, and a seventeenth message keeps 16 bits but counts 17. An empty buffer
        // gives false, and so does a single event of another kind.
        static bool isAllNotesOffOnEveryChannel (const juce::MidiBuffer& events)
        {
            juce::BigInteger channels;
            int count = 0;

            for (const auto metadata : events)
            {
                const auto m = metadata.getMessage();
                if (metadata.samplePosition != 0 || ! m.isControllerOfType (123) || m.getControllerValue() != 0)
                    return false;
                channels.setBit (m.getChannel());
                ++count;
            }

            return count == 16 && channels.countNumberOfSetBits() == 16 && channels[1] && channels[16];
        }
    };
}

TEST_F (MidiPlaybackTest, EachPassStartsExactlyOneLoopLaterWhateverTheBlockSize)
{
    // Last event at 1.99 s: just under 4 beats, so the loop is 4 beats long.
    const auto sequence = makeSequence ({ { 0.0, on (60) }, { 0.1, off (60) }, { 1.0, on (62) }, { 1.99, off (62) } });
    // Event times multiplied by 44100: 0.1 s is 4410, 1.0 s is 44100 and 1.99 s is 87759.
    const int firstPass[] = { 0, 4410, 44100, 87759 };

    // The loop is exactly 200 blocks of 441, so there it ends on a block boundary; with the other
    // sizes it ends inside a block, and that block has to hold events of two passes.
    for (const int blockSize : { 64, 441, 512, 4096 })
    {
        SCOPED_TRACE (blockSize);
        playback = std::make_unique<MidiPlayback> (callbacks);
        playback->prepare (kRate, blockSize);
        playback->setSequence (sequence);
        playback->loop = true;
        ASSERT_EQ (playback->getLoopLength(), kLoop);

        PlaybackRun run (*playback, blockSize);
        playback->togglePlayback (false, false);
        run.run (3 * kLoop);

        std::vector<int> expected, played;
        for (int pass = 0; pass < 3; ++pass)
            for (const int sample : firstPass)
                expected.push_back (pass * kLoop + sample);

        // The run plays whole blocks and can overshoot: with 4096 it reaches sample 266240, so the
        // first note of a fourth pass at 264600 is recorded too and has to be left out.
        for (const auto& m : run.messages)
            if (m.sample < 3 * kLoop)
                played.push_back (m.sample);

        EXPECT_EQ (played, expected);
        EXPECT_TRUE (playback->playing.load());
    }
}

TEST_F (MidiPlaybackTest, ClicksKeepTheBeatAcrossTheLoopEnd)
{
    // At 130 bpm and 48 kHz the loop (88615 samples) is no whole number of
    // beats (22153 samples each): the clicks still come every beat.
    playback->prepare (48000.0, 512);
    playback->setTempo (130.0);
    playback->setSequence (makeSequence ({ { 0.0, on (60) }, { 0.5, off (60) } }));
    playback->loop = true;
    useImpulseClicks (48000.0);
    // Both lengths are truncated separately: four beats are 88615.38 samples and one beat is
    // 22153.85. Four truncated beats make 88612, three samples short of the loop.
    ASSERT_EQ (playback->getLoopLength(), 88615);
    ASSERT_EQ (playback->getSamplesPerBeat(), 22153);

    PlaybackRun run (*playback, 512);
    playback->togglePlayback (false, false);
    run.run (3 * 88615);

    const auto clicks = run.onsets();
    // An assertion, because clicks[0] and clicks[1] are read below.
    ASSERT_GE (clicks.size(), 12u);
    EXPECT_EQ (clicks[0], 0);

    // The fifth click falls at 88612, just before the loop ends at 88615. A metronome that started
    // over with the loop would click again there, three samples later, and fail here.
    for (size_t i = 1; i < clicks.size(); ++i)
        EXPECT_EQ (clicks[i] - clicks[i - 1], 22153) << "click " << i;

    // The impulse has the value 1, so the output sample is the gain itself.
    EXPECT_NEAR (run.left[(size_t) clicks[1]], kMetronomeDefaultGain, 1.0e-6);
}

TEST_F (MidiPlaybackTest, StartingAndStoppingTellTheHostAndStopSilencesEveryChannel)
{
    playback->setSequence (makeSequence ({ { 0.0, on (60) }, { 1.0, off (60) } }));
    PlaybackRun run (*playback, 512);

    playback->togglePlayback (true, true);
    using Call = RecordingPlayButtonHost::Call;
    // The comparison covers order and thread as well as values. Note that setPlaying gets 0 on a
    // start and 1 on a stop, while setPlayButtonFlag gets 1 and 0.
    EXPECT_EQ (host.calls, (std::vector<Call> { { "setPlayButtonFlag", 1, true }, { "setPlaying", 0, true } }));
    EXPECT_TRUE (playback->playing.load());

    run.run (3 * 512);
    EXPECT_EQ (callbacks.globalLfoRestarts.load(), 1);  // at the first block of playback
    EXPECT_EQ (run.noteOnSamples(), std::vector<int> { 0 });

    host.calls.clear();
    playback->togglePlayback (true, true);
    EXPECT_FALSE (playback->playing.load());
    // The sound-off and the wheel reset are counted before another block has run; the note-offs
    // for the channels follow in the next block.
    EXPECT_EQ (callbacks.allSoundOffCount.load(), 1);
    EXPECT_EQ (callbacks.wheelResets.load(), 1);
    EXPECT_EQ (host.calls, (std::vector<Call> { { "setPlayButtonFlag", 0, true }, { "setPlaying", 1, true } }));

    // Only 1536 samples have been played and the sequence's own note-off is due at 44100, so the
    // note is still held when the stop comes. The first block after it carries the sixteen
    // messages and nothing else, and clears the request; the second is empty.
    EXPECT_TRUE (isAllNotesOffOnEveryChannel (run.runBlock()));
    EXPECT_TRUE (run.runBlock().isEmpty());
    EXPECT_FALSE (playback->stopRequest.load());

    // The quiz starts and stops without the host hearing of it; nothing at
    // all happens while playback is not allowed.
    host.calls.clear();
    playback->togglePlayback (false, false);
    playback->togglePlayback (false, false);
    EXPECT_TRUE (host.calls.empty());

    playback->playbackAllowed = false;
    playback->togglePlayback (true, true);
    EXPECT_FALSE (playback->playing.load());
    EXPECT_TRUE (host.calls.empty());

    // A stop and a start before the next block still play from the start.
    playback->playbackAllowed = true;
    playback->togglePlayback (false, false);
    // These 25600 samples end before the note-off at 44100. If playback resumed from there instead
    // of rewinding, no new note-on would appear and back() would still give the earlier one.
    run.run (50 * 512);
    playback->togglePlayback (false, false);
    playback->togglePlayback (false, false);
    // The position where the next block begins, which is where the sequence's event at time 0 has
    // to land.
    const int restartedAt = run.elapsed;
    run.run (512);
    EXPECT_EQ (run.noteOnSamples().back(), restartedAt);
}

TEST_F (MidiPlaybackTest, RestartRequestSilencesRewindsAndRealignsTheLfosOnTheFirstClick)
{
    playback->setSequence (makeSequence ({ { 0.0, on (60) }, { 1.0, off (60) } }));
    playback->loop = true;
    PlaybackRun run (*playback, 512);
    playback->togglePlayback (false, false);
    run.run (20 * 512);
    // An ordinary start leaves restartAllLfos alone; only a restart request leads to it.
    EXPECT_EQ (callbacks.allLfoRestarts.load(), 0);

    // The click is muted, yet the first one after the restart re-aligns the LFOs.
    for (const bool lfoSync : { true, false })
    {
        callbacks.lfoSyncOn = lfoSync;
        // The counter runs on through both rounds, so each round looks at the difference.
        const int before = callbacks.allLfoRestarts.load();
        playback->restartRequest = true;

        // A restart takes two blocks. The one that sees the request only silences the channels and
        // leaves the resync pending; the sequence starts again with the following block, whose
        // first click settles the resync.
        EXPECT_TRUE (isAllNotesOffOnEveryChannel (run.runBlock()));
        EXPECT_TRUE (playback->lfoResyncPending.load());

        const int restartedAt = run.elapsed;
        run.runBlock();
        EXPECT_EQ (run.noteOnSamples().back(), restartedAt);
        EXPECT_FALSE (playback->lfoResyncPending.load());
        // With LFO sync off the pending flag is cleared all the same, but no LFO is restarted.
        EXPECT_EQ (callbacks.allLfoRestarts.load() - before, lfoSync ? 1 : 0);
        EXPECT_TRUE (playback->playing.load());
    }
}

TEST_F (MidiPlaybackTest, DegenerateTemposDoNotHangTheAudioThread)
{
    struct Case { double tempo; const char* what; };
    const Case cases[] = { { 0.0, "zero" }, { 1.0e-9, "tiny" }, { std::numeric_limits<double>::infinity(), "infinite" },
                           { std::numeric_limits<double>::quiet_NaN(), "not a number" }, { 1.0e12, "huge" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        playback = std::make_unique<MidiPlayback> (callbacks);
        playback->prepare (kRate, 4096);
        playback->setTempo (c.tempo);
        playback->setSequence (makeSequence ({ { 0.0, on (60) }, { 0.2, off (60) } }));
        playback->loop = true;
        // A NaN would fail both comparisons, so together they also show that the stored tempo is a
        // number.
        EXPECT_GE (playback->getTempo(), kMinTempo);
        EXPECT_LE (playback->getTempo(), kMaxTempo);

        PlaybackRun run (*playback, 4096);
        playback->togglePlayback (false, false);
        // The blocks run on the test's own thread, so a hang would show as a test that never
        // returns.
        run.run (20 * 4096);
        EXPECT_FALSE (run.noteOnSamples().empty());
    }

    // Tempo from a file: a quarter note of no length, an absurdly slow one, none at all.
    struct FileCase { int microsecondsPerQuarter; double expected; };
    // The value -1 stands for a file without a tempo event. The tempo is 60,000,000 divided by the
    // microseconds: 400000 gives 150 bpm, and 0xffffff gives about 3.58, which is raised to
    // kMinTempo.
    const FileCase files[] = { { -1, kDefaultTempo }, { 0, kMaxTempo }, { 0xffffff, kMinTempo }, { 400000, 150.0 } };

    // One playback, left over from the last tempo case, loads all the files. The file without a
    // tempo therefore has to bring the default back and not keep what was set before.
    for (const auto& f : files)
    {
        juce::MidiMessageSequence track = makeSequence ({ { 0.0, on (60) }, { 0.5, off (60) } });
        if (f.microsecondsPerQuarter >= 0)
            track.addEvent (juce::MidiMessage::tempoMetaEvent (f.microsecondsPerQuarter));

        // The time stamps are in seconds already, so this file needs no conversion from ticks.
        juce::MidiFile file;
        file.addTrack (track);
        ASSERT_TRUE (playback->loadMidiFile (file));
        EXPECT_DOUBLE_EQ (playback->getTempo(), f.expected) << f.microsecondsPerQuarter;
    }

    // A file without tracks is refused, and the tempo of the last good file stays.
    EXPECT_FALSE (playback->loadMidiFile (juce::MidiFile()));
    EXPECT_DOUBLE_EQ (playback->getTempo(), 150.0);
}

TEST_F (MidiPlaybackTest, EndOfSequenceReachesTheHostOnlyThroughTheMessageLoop)
{
    playback->setSequence (makeSequence ({ { 0.0, on (60) }, { 0.05, off (60) } }));
    playback->togglePlayback (false, false);

    std::thread audio ([this] {
        PlaybackRun run (*playback, 512);
        // The last event is at sample 2205, in the fifth block. The limit of 100 blocks ends the
        // thread even if playing never turns false.
        for (int block = 0; block < 100 && playback->playing.load(); ++block)
            run.runBlock();
    });
    audio.join();

    EXPECT_FALSE (playback->playing.load());
    // The message loop has not run since the start, so the host cannot have heard of the end yet.
    EXPECT_TRUE (host.calls.empty());

    EXPECT_TRUE (runMessageLoopUntil ([this] { return host.calls.size() >= 2; }));
    using Call = RecordingPlayButtonHost::Call;
    // Both calls come on the message thread although another thread reached the end, and in the
    // opposite order to a stop through togglePlayback.
    EXPECT_EQ (host.calls, (std::vector<Call> { { "setPlaying", 1, true }, { "setPlayButtonFlag", 0, true } }));

    // An update still pending when the engine goes away is never delivered.
    host.calls.clear();
    playback->togglePlayback (false, false);
    // The 16384 samples go well past the end at 2205 and leave an update waiting, as no message
    // loop runs before playback is destroyed.
    PlaybackRun (*playback, 4096).run (4 * 4096);
    EXPECT_FALSE (playback->playing.load());
    playback.reset();
    // Gives a leftover update 100 ms in which it would show up.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_TRUE (host.calls.empty());
}

TEST_F (MidiPlaybackTest, EmptySequenceNeverReadsPastItsEnd)
{
    for (const bool everSet : { false, true })
    {
        SCOPED_TRACE (everSet ? "empty sequence" : "no sequence");
        playback = std::make_unique<MidiPlayback> (callbacks);
        playback->prepare (kRate, 512);
        if (everSet)
            playback->setSequence ({});
        // Without events the loop is still four beats long, so its length is never zero.
        EXPECT_EQ (playback->getLoopLength(), kLoop);

        // Without loop it ends at once and the host hears of it.
        host.calls.clear();
        PlaybackRun run (*playback, 512);
        playback->togglePlayback (false, false);
        EXPECT_TRUE (run.runBlock().isEmpty());
        EXPECT_FALSE (playback->playing.load());
        EXPECT_TRUE (runMessageLoopUntil ([this] { return host.calls.size() == 2; }));

        // With loop it plays silence while the metronome keeps the beat.
        useImpulseClicks (kRate);
        playback->loop = true;
        playback->togglePlayback (false, false);
        // A new run starts its time line at 0, so the onsets count from this start.
        PlaybackRun looped (*playback, 512);
        looped.run (2 * kLoop);
        EXPECT_TRUE (playback->playing.load());
        EXPECT_TRUE (looped.messages.empty());
        // The run rounds up to 345 blocks, 176640 samples, which is why the ninth click at 176400
        // is still in it.
        EXPECT_EQ (looped.onsets().size(), 9u);  // 0, 22050, ... 176400
    }
}

TEST_F (MidiPlaybackTest, PastTwoToTheThirtyOneSamplesTheLoopAndTheClicksKeepInStep)
{
    // A sequence of 98,000 beats (13.6 hours) loops after its own length,
    // past 2^31 samples; without a sequence the metronome alone runs as long.
    constexpr double kSeconds = 49000.0;
    constexpr SampleCount kLength = 2160900000;   // 49,000 s at 44.1 kHz
    static_assert (kLength > (SampleCount (1) << 31));
    constexpr int kBlock = 65536;
    constexpr SampleCount kBeat = 22050;

    for (const bool withSequence : { true, false })
    {
        SCOPED_TRACE (withSequence ? "a long sequence" : "the metronome alone");
        playback = std::make_unique<MidiPlayback> (callbacks);
        playback->prepare (kRate, kBlock);
        playback->setSequence (withSequence ? makeSequence ({ { 0.0, on (60) }, { kSeconds, off (60) } })
                                            : juce::MidiMessageSequence());
        playback->loop = true;
        useImpulseClicks (kRate);
        // Without a sequence the loop stays at four beats and goes round 24500 times in the same
        // span.
        ASSERT_EQ (playback->getLoopLength(), withSequence ? kLength : 88200);
        playback->togglePlayback (false, false);

        // Only the clicks write into the block: each is checked where it belongs
        // and cleared, and any click elsewhere would stay for the check at the end.
        juce::AudioBuffer<float> device (1, kBlock);
        device.clear();
        juce::MidiBuffer events;
        events.ensureSize (4096);
        // PlaybackRun is no use here: its positions are int and would overflow, and it keeps every
        // output sample.
        std::vector<std::pair<SampleCount, bool>> notes;
        SampleCount nextClick = 0;
        int misplacedClicks = 0;

        // The loop end lies at offset 47008 of its block; running on past it brings in the start
        // of the second pass.
        for (SampleCount elapsed = 0; elapsed < kLength + 2 * kBlock; elapsed += kBlock)
        {
            events.clear();
            playback->processBlock (events, kBlock);
            playback->renderMetronome (device, 0, kBlock);

            for (const auto metadata : events)
                notes.push_back ({ elapsed + metadata.samplePosition, metadata.getMessage().isNoteOn() });

            // nextClick carries over from block to block: the first holds clicks at 0, 22050 and
            // 44100, and the one at 66150 is found at offset 614 of the second.
            for (; nextClick < elapsed + kBlock; nextClick += kBeat)
            {
                auto& sample = device.getWritePointer (0)[nextClick - elapsed];
                // Counted and checked once at the end, since there are about 98,000 clicks.
                misplacedClicks += std::abs (sample - kMetronomeDefaultGain) < 1.0e-6f ? 0 : 1;
                sample = 0.0f;
            }
        }

        EXPECT_EQ (misplacedClicks, 0);
        EXPECT_EQ (device.getMagnitude (0, 0, kBlock), 0.0f);
        EXPECT_TRUE (playback->playing.load());

        using Notes = std::vector<std::pair<SampleCount, bool>>;
        // The last note-off and the first note-on of the next pass share one sample. The note-off
        // has to come first, or it would end the note just started.
        const Notes expected = withSequence ? Notes { { 0, true }, { kLength, false }, { kLength, true } } : Notes {};
        EXPECT_EQ (notes, expected);
    }
}

namespace
{
    // A type-1 file as a sequencer writes it: the tempo map in track 0, the
    // notes in the tracks after it. Written and read back, so that the
    // playback gets what the file reader makes of it.
    juce::MidiFile readBack (const juce::MidiFile& written)
    {
        // The input stream reads the output stream's memory without copying it, so out has to
        // outlive in. The checks are EXPECT_TRUE because ASSERT_TRUE cannot be used in a function
        // that returns a value.
        juce::MemoryOutputStream out;
        EXPECT_TRUE (written.writeTo (out, 1));
        juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
        juce::MidiFile file;
        EXPECT_TRUE (file.readFrom (in));
        file.convertTimestampTicksToSeconds();
        return file;
    }

    constexpr int kTicksPerQuarter = 480;

    // Each note lasts half a quarter. With firstQuarter 4 and two quarters the notes start at
    // ticks 1920 and 2400, and the last one ends at 2640, which is 5.5 beats.
    juce::MidiMessageSequence notesTrack (int note, int firstQuarter, int quarters)
    {
        juce::MidiMessageSequence track;
        for (int q = firstQuarter; q < firstQuarter + quarters; ++q)
        {
            track.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 90), q * kTicksPerQuarter);
            track.addEvent (juce::MidiMessage::noteOff (1, note), q * kTicksPerQuarter + kTicksPerQuarter / 2);
        }
        return track;
    }

    // Playback has to be stopped on entry, because the toggle would otherwise stop it. Returns the
    // sample and number of each note-on in the order played.
    std::vector<std::pair<int, int>> playedNotes (MidiPlayback& playback, int numSamples)
    {
        PlaybackRun run (playback, 512);
        playback.togglePlayback (false, false);
        run.run (numSamples);

        std::vector<std::pair<int, int>> notes;
        for (const auto& m : run.messages)
            if (m.message.isNoteOn())
                notes.push_back ({ m.sample, m.message.getNoteNumber() });
        return notes;
    }
}

TEST_F (MidiPlaybackTest, ATypeOneFilePlaysTheNotesOfAllItsTracks)
{
    juce::MidiMessageSequence tempoMap;
    tempoMap.addEvent (juce::MidiMessage::textMetaEvent (3, "Tempo map"), 0);
    tempoMap.addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0);
    tempoMap.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);   // 120 bpm

    juce::MidiFile written;
    written.setTicksPerQuarterNote (kTicksPerQuarter);
    written.addTrack (tempoMap);
    written.addTrack (notesTrack (48, 0, 2));     // quarters 0 and 1
    written.addTrack (notesTrack (60, 1, 2));     // 1 and 2
    written.addTrack (notesTrack (67, 4, 2));     // 4 and 5: the last note-off at 5.5 beats
    const auto file = readBack (written);

    ASSERT_TRUE (playback->loadMidiFile (file));
    EXPECT_DOUBLE_EQ (playback->getTempo(), 120.0);
    EXPECT_EQ (playback->getLoopLength(), 2 * kLoop);   // 5.5 beats loop every 8

    const auto q = [] (int quarter) { return quarter * kLoop / 4; };
    using Notes = std::vector<std::pair<int, int>>;
    // At q (1) two tracks start a note on the same sample, and the earlier track's note is
    // expected first. Loop is left off, so nothing repeats in the part of the last block beyond 2
    // * kLoop.
    EXPECT_EQ (playedNotes (*playback, 2 * kLoop),
               (Notes { { 0, 48 }, { q (1), 48 }, { q (1), 60 }, { q (2), 60 }, { q (4), 67 }, { q (5), 67 } }));
}

TEST_F (MidiPlaybackTest, AFileWithNotesInItsFirstTrackPlaysThatTrackAlone)
{
    juce::MidiMessageSequence first = notesTrack (60, 0, 3);
    first.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    first.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90), 0);   // a note the track never ends

    juce::MidiFile written;
    written.setTicksPerQuarterNote (kTicksPerQuarter);
    written.addTrack (first);
    written.addTrack (notesTrack (72, 0, 8));
    const auto file = readBack (written);

    const auto example = makeExampleSequence (file);
    // A copy, because matching the pairs changes the sequence and the file is const.
    juce::MidiMessageSequence before (*file.getTrack (0));
    before.updateMatchedPairs();
    ASSERT_EQ (example.getNumEvents(), before.getNumEvents());

    for (int i = 0; i < example.getNumEvents(); ++i)
    {
        const auto& a = example.getEventPointer (i)->message;
        const auto& b = before.getEventPointer (i)->message;
        EXPECT_EQ (a.getTimeStamp(), b.getTimeStamp()) << i;
        EXPECT_EQ (a.getDescription(), b.getDescription()) << i;
        // Also compares the note 64 that has no key-up to match.
        EXPECT_EQ (example.getIndexOfMatchingKeyUp (i), before.getIndexOfMatchingKeyUp (i)) << i;
    }

    ASSERT_TRUE (playback->loadMidiFile (file));
    // The first track ends at 2.5 beats and loops every 4. The second ends at 7.5 and would have
    // made the loop 8 beats long, so this length shows it was left out.
    EXPECT_EQ (playback->getLoopLength(), kLoop);
    EXPECT_EQ (makeExampleSequence (juce::MidiFile()).getNumEvents(), 0);
}
