/*
 * Renders the metronome through MidiPlayback and compares the output sample by sample with a
 * generated click. The fixture prepares playback and switches the metronome on; a test then loads
 * a sound, starts playback and inspects the buffers that PlaybackRun collected. One test covers
 * channel mapping and gain, the other shows that note timing carries on when no click sound can be
 * loaded.
 */
#include <gtest/gtest.h>
#include "PlaybackTestSupport.h"
#include "TemporaryDataFolders.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    constexpr double kRate = 44100.0;
    // Shorter than the 512-sample block, so a whole click and the silence after it fit into one
    // block.
    constexpr int kSampleLength = 300;

    class MetronomeTest : public TemporaryDataFolders
    {
    protected:
        // Declared before playback, which is constructed with it, so that it exists first and is
        // destroyed last.
        FakePlaybackCallbacks callbacks;
        MidiPlayback playback { callbacks };
        // Only picks an unused name; nothing is on disk until a test writes to it.
        juce::File sampleFile = juce::File::createTempFile (".wav");

        void SetUp() override
        {
            TemporaryDataFolders::SetUp();
            playback.prepare (kRate, 512);
            playback.metronomeOn = true;
        }

        void TearDown() override
        {
            sampleFile.deleteFile();
            TemporaryDataFolders::TearDown();
        }

        // Largest absolute sample, or 0 for an empty buffer, so a peak of exactly 0 means silence.
        static float peak (const std::vector<float>& samples)
        {
            float result = 0.0f;
            for (const float s : samples)
                result = std::max (result, std::abs (s));
            return result;
        }

        static std::vector<float> wave (double hz, float level)
        {
            std::vector<float> samples (kSampleLength);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) i / kRate);
            return samples;
        }

        // One block with a click at its start, rendered at a device-buffer
        // offset; without a sequence playback ends within the block.
        PlaybackRun playOneClick (int outputChannels)
        {
            PlaybackRun run (playback, 512, outputChannels, 37);
            playback.togglePlayback (false, false);
            run.runBlock();
            EXPECT_FALSE (playback.playing.load());
            return run;
        }
    };
}

TEST_F (MetronomeTest, ClickPlaysTheSampleAtItsVoiceGain)
{
    using Channels = std::vector<std::vector<float>>;
    // Different pitches and levels make swapped or duplicated channels show up as a mismatch.
    const auto left = wave (1000.0, 0.8f), right = wave (1500.0, 0.5f);

    struct Case { int sourceChannels, outputChannels; float gain; };
    const Case cases[] = { { 1, 2, kMetronomeDefaultGain }, { 2, 2, kMetronomeDefaultGain },
                           { 2, 1, kMetronomeDefaultGain }, { 1, 1, kMetronomeDefaultGain }, { 2, 2, 0.25f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sourceChannels << " -> " << c.outputChannels << " at " << c.gain);
        ASSERT_TRUE (writeTestSample (sampleFile, c.sourceChannels == 1 ? Channels { left } : Channels { left, right }, kRate));
        ASSERT_TRUE (playback.metronome.loadSound (sampleFile));
        playback.metronome.setClickGain (c.gain);
        EXPECT_EQ (playback.metronome.getClickGain(), c.gain);

        const auto run = playOneClick (c.outputChannels);
        // A mono source feeds both outputs, so its right side is the left wave.
        const auto& r = c.sourceChannels == 2 ? right : left;

        for (int i = 0; i < kSampleLength; ++i)
        {
            // Mono output is the average of both sides. For a mono source that gives (left + left)
            // x 0.5, which is the left wave unchanged.
            const float expectedLeft = c.outputChannels == 1 ? (left[(size_t) i] + r[(size_t) i]) * 0.5f : left[(size_t) i];
            ASSERT_NEAR (run.left[(size_t) i], c.gain * expectedLeft, 1.0e-6f) << i;
            if (c.outputChannels == 2)
            {
                ASSERT_NEAR (run.right[(size_t) i], c.gain * r[(size_t) i], 1.0e-6f) << i;
            }
        }

        EXPECT_EQ (run.left[kSampleLength + 1], 0.0f);  // the note has ended
        EXPECT_TRUE (run.untouched);                      // nothing before the block's offset
    }

    // The last case left the gain at 0.25. With the default restored and a sound still loaded, the
    // silence comes from the switch alone.
    playback.metronome.setClickGain (kMetronomeDefaultGain);
    playback.metronomeOn = false;
    EXPECT_EQ (peak (playOneClick (2).left), 0.0f);
}

TEST_F (MetronomeTest, MissingOrUnreadableWoodblockLeavesEverythingElseWorking)
{
    // The content folder has no "Audio/Woodblock.wav".
    const auto woodblock = getWoodblockFile();
    EXPECT_EQ (woodblock.getFullPathName(), contentFolder + "Audio/Woodblock.wav");
    EXPECT_FALSE (woodblock.exists());

    ASSERT_TRUE (sampleFile.replaceWithText ("not a sound"));
    const auto emptyFile = juce::File::createTempFile (".wav");
    ASSERT_TRUE (emptyFile.create());

    // Three ways to fail: a file that does not exist, one with text instead of audio, and one of
    // zero length.
    for (const auto& file : { woodblock, sampleFile, emptyFile })
    {
        SCOPED_TRACE (file.getFullPathName());
        EXPECT_FALSE (playback.metronome.loadSound (file));
        EXPECT_EQ (playback.metronome.getNumSounds(), 0);

        // The note repeats with the loop, which makes the timing of each pass visible as a
        // note-on.
        playback.setSequence (makeSequence ({ { 0.0, on (60) }, { 0.01, off (60) } }));
        playback.loop = true;

        PlaybackRun run (playback, 512);
        playback.togglePlayback (false, false);
        // The loop lasts 88200 samples, or 2 s at this rate. Ending one block short of four loops,
        // at 352288, keeps the fifth note-on at 352800 out of the result.
        run.run (4 * 88200 - 512);
        // The second toggle stops playback, so the next file starts from a stopped state.
        playback.togglePlayback (false, false);

        EXPECT_EQ (run.noteOnSamples(), (std::vector<int> { 0, 88200, 176400, 264600 }));
        // The metronome is still switched on here; it is silent because no sound was loaded.
        EXPECT_EQ (peak (run.left), 0.0f);
    }

    // TearDown deletes sampleFile but does not know about this local one.
    emptyFile.deleteFile();
}
