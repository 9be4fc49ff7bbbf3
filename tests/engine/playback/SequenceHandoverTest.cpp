#include <gtest/gtest.h>
#include "PlaybackTestSupport.h"

using namespace tonequill;
using namespace tonequill::test;

// The message thread replaces the sequence again and again while a real audio
// thread plays it: every block plays events of one sequence only, each from
// its own start, and the last one offered is the one that stays.
TEST (SequenceHandover, NewSequencesArriveAtBlockBoundariesWhileTheAudioThreadPlays)
{
    constexpr int kBlock = 256;
    constexpr int kSequences = 300;
    constexpr int kEventsPerSequence = 40;

    FakePlaybackCallbacks callbacks;
    MidiPlayback playback (callbacks);
    playback.prepare (44100.0, kBlock);
    playback.loop = true;
    playback.togglePlayback (false, false);

    // Sequence k plays note k % 100 every 0.5 ms (22 samples), so that every
    // block holds events, and its velocity counts the events from its start.
    auto makeNumbered = [] (int k) {
        juce::MidiMessageSequence sequence;
        for (int i = 0; i < kEventsPerSequence; ++i)
            sequence.addEvent (juce::MidiMessage::noteOn (1, k % 100, (juce::uint8) (i + 1)), 0.0005 * i);
        return sequence;
    };

    std::atomic<bool> stop { false };
    std::atomic<int> lastNote { -1 }, mixedBlocks { 0 }, outOfOrder { 0 }, blocks { 0 };

    std::thread audio ([&] {
        juce::MidiBuffer events;
        events.ensureSize (4096);
        int previousNote = -1, previousVelocity = 0;

        while (! stop.load())
        {
            events.clear();
            playback.processBlock (events, kBlock);
            int blockNote = -1;

            for (const auto metadata : events)
            {
                const auto m = metadata.getMessage();
                if (! m.isNoteOn())
                    continue;  // the note-offs that pair matching added

                if (blockNote >= 0 && m.getNoteNumber() != blockNote)
                    ++mixedBlocks;
                blockNote = m.getNoteNumber();

                // Within one sequence the events come in order; a new one starts from its first.
                const int velocity = m.getVelocity();
                const bool next = blockNote == previousNote
                                      && (velocity == previousVelocity + 1 || (previousVelocity == kEventsPerSequence && velocity == 1));
                if (! next && velocity != 1)
                    ++outOfOrder;

                previousNote = blockNote;
                previousVelocity = velocity;
            }

            if (blockNote >= 0)
                lastNote = blockNote;
            ++blocks;
            std::this_thread::yield();
        }
    });

    juce::Random random (5);
    for (int k = 1; k <= kSequences; ++k)
    {
        playback.setSequence (makeNumbered (k));
        if (k % 10 == 0)
        {
            // Keeps the two threads interleaved however busy the machine is:
            // the audio thread has played a block for every sequence so far.
            while (blocks.load() < k)
                std::this_thread::yield();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);  // lets the timer free what was put down
        }
        else
            std::this_thread::sleep_for (std::chrono::microseconds (random.nextInt (300)));
    }

    runMessageLoopUntil ([&] { return lastNote.load() == kSequences % 100; });

    stop = true;
    audio.join();

    EXPECT_EQ (lastNote.load(), kSequences % 100);
    EXPECT_EQ (mixedBlocks.load(), 0);
    EXPECT_EQ (outOfOrder.load(), 0);
}
