#include <gtest/gtest.h>
#include "PlaybackTestSupport.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    constexpr double kRate = 44100.0;
    constexpr int kLoop = 88200;  // 4 beats at 120 bpm

    class MidiPlaybackTest : public ::testing::Test
    {
    protected:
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
            playback.reset();
            sampleFile.deleteFile();
        }

        void useImpulseClicks (double sampleRate)
        {
            ASSERT_TRUE (writeImpulseSample (sampleFile, sampleRate));
            ASSERT_TRUE (playback->metronome.loadSound (sampleFile));
            playback->metronomeOn = true;
        }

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
    const int firstPass[] = { 0, 4410, 44100, 87759 };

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
    ASSERT_EQ (playback->getLoopLength(), 88615);
    ASSERT_EQ (playback->getSamplesPerBeat(), 22153);

    PlaybackRun run (*playback, 512);
    playback->togglePlayback (false, false);
    run.run (3 * 88615);

    const auto clicks = run.onsets();
    ASSERT_GE (clicks.size(), 12u);
    EXPECT_EQ (clicks[0], 0);

    for (size_t i = 1; i < clicks.size(); ++i)
        EXPECT_EQ (clicks[i] - clicks[i - 1], 22153) << "click " << i;

    EXPECT_NEAR (run.left[(size_t) clicks[1]], kMetronomeDefaultGain, 1.0e-6);
}

TEST_F (MidiPlaybackTest, StartingAndStoppingTellTheHostAndStopSilencesEveryChannel)
{
    playback->setSequence (makeSequence ({ { 0.0, on (60) }, { 1.0, off (60) } }));
    PlaybackRun run (*playback, 512);

    playback->togglePlayback (true, true);
    using Call = RecordingPlayButtonHost::Call;
    EXPECT_EQ (host.calls, (std::vector<Call> { { "setPlayButtonFlag", 1, true }, { "setPlaying", 0, true } }));
    EXPECT_TRUE (playback->playing.load());

    run.run (3 * 512);
    EXPECT_EQ (callbacks.globalLfoRestarts.load(), 1);  // at the first block of playback
    EXPECT_EQ (run.noteOnSamples(), std::vector<int> { 0 });

    host.calls.clear();
    playback->togglePlayback (true, true);
    EXPECT_FALSE (playback->playing.load());
    EXPECT_EQ (callbacks.allSoundOffCount.load(), 1);
    EXPECT_EQ (callbacks.wheelResets.load(), 1);
    EXPECT_EQ (host.calls, (std::vector<Call> { { "setPlayButtonFlag", 0, true }, { "setPlaying", 1, true } }));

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
    run.run (50 * 512);
    playback->togglePlayback (false, false);
    playback->togglePlayback (false, false);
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
    EXPECT_EQ (callbacks.allLfoRestarts.load(), 0);

    // The click is muted, yet the first one after the restart re-aligns the LFOs.
    for (const bool lfoSync : { true, false })
    {
        callbacks.lfoSyncOn = lfoSync;
        const int before = callbacks.allLfoRestarts.load();
        playback->restartRequest = true;

        EXPECT_TRUE (isAllNotesOffOnEveryChannel (run.runBlock()));
        EXPECT_TRUE (playback->lfoResyncPending.load());

        const int restartedAt = run.elapsed;
        run.runBlock();
        EXPECT_EQ (run.noteOnSamples().back(), restartedAt);
        EXPECT_FALSE (playback->lfoResyncPending.load());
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
        EXPECT_GE (playback->getTempo(), kMinTempo);
        EXPECT_LE (playback->getTempo(), kMaxTempo);

        PlaybackRun run (*playback, 4096);
        playback->togglePlayback (false, false);
        run.run (20 * 4096);
        EXPECT_FALSE (run.noteOnSamples().empty());
    }

    // Tempo from a file: a quarter note of no length, an absurdly slow one, none at all.
    struct FileCase { int microsecondsPerQuarter; double expected; };
    const FileCase files[] = { { -1, kDefaultTempo }, { 0, kMaxTempo }, { 0xffffff, kMinTempo }, { 400000, 150.0 } };

    for (const auto& f : files)
    {
        juce::MidiMessageSequence track = makeSequence ({ { 0.0, on (60) }, { 0.5, off (60) } });
        if (f.microsecondsPerQuarter >= 0)
            track.addEvent (juce::MidiMessage::tempoMetaEvent (f.microsecondsPerQuarter));

        juce::MidiFile file;
        file.addTrack (track);
        ASSERT_TRUE (playback->loadMidiFile (file));
        EXPECT_DOUBLE_EQ (playback->getTempo(), f.expected) << f.microsecondsPerQuarter;
    }

    EXPECT_FALSE (playback->loadMidiFile (juce::MidiFile()));
    EXPECT_DOUBLE_EQ (playback->getTempo(), 150.0);
}

TEST_F (MidiPlaybackTest, EndOfSequenceReachesTheHostOnlyThroughTheMessageLoop)
{
    playback->setSequence (makeSequence ({ { 0.0, on (60) }, { 0.05, off (60) } }));
    playback->togglePlayback (false, false);

    std::thread audio ([this] {
        PlaybackRun run (*playback, 512);
        for (int block = 0; block < 100 && playback->playing.load(); ++block)
            run.runBlock();
    });
    audio.join();

    EXPECT_FALSE (playback->playing.load());
    EXPECT_TRUE (host.calls.empty());

    EXPECT_TRUE (runMessageLoopUntil ([this] { return host.calls.size() >= 2; }));
    using Call = RecordingPlayButtonHost::Call;
    EXPECT_EQ (host.calls, (std::vector<Call> { { "setPlaying", 1, true }, { "setPlayButtonFlag", 0, true } }));

    // An update still pending when the engine goes away is never delivered.
    host.calls.clear();
    playback->togglePlayback (false, false);
    PlaybackRun (*playback, 4096).run (4 * 4096);
    EXPECT_FALSE (playback->playing.load());
    playback.reset();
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
        PlaybackRun looped (*playback, 512);
        looped.run (2 * kLoop);
        EXPECT_TRUE (playback->playing.load());
        EXPECT_TRUE (looped.messages.empty());
        EXPECT_EQ (looped.onsets().size(), 9u);  // 0, 22050, ... 176400
    }
}
