// The film's own sound, pulled by hand through the audio source as a mixer
// would: each second's tone on time, the volume and its ramp, silence on an
// underrun or when the sound is off or muted, and no allocation on the
// audio thread.

#include <vector>
#include "AllocationCounter.h"
#include "BackendTestSupport.h"
#include "SignalAnalysis.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    constexpr int kBlock = 512;
    constexpr double kRate = 48000.0;
}

class FilmSoundTest : public RealBackendTest
{
protected:
    void TearDown() override { backend.getAudioSource().releaseResources(); }

    void loadWithSound (const juce::File& file)
    {
        backend.getAudioSource().prepareToPlay (kBlock, kRate);
        load (file, FilmSoundMode::on);
    }

    /** One block, as the audio thread would pull it. */
    void pullBlock (std::vector<float>& left)
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        backend.getAudioSource().getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kBlock);
    }

    /** Pulls seconds of sound, giving the decoding thread time (and free
        frames, through the message thread's update) before each block: a
        millisecond for each block's 10.7, more when the sound runs short. */
    std::vector<float> pull (double seconds)
    {
        std::vector<float> left;
        const int blocks = (int) std::lround (seconds * kRate / kBlock);
        for (int b = 0; b < blocks; ++b)
        {
            juce::Thread::sleep (1);
            for (int wait = 0; wait < 200 && backend.getFilmSound().getReadySamples() < kBlock; ++wait)
            {
                backend.update();
                juce::Thread::sleep (1);
            }
            pullBlock (left);
            backend.update();
        }
        return left;
    }

    static double levelAt (const std::vector<float>& samples, double fromSeconds, double toSeconds, double hz)
    {
        const auto from = (size_t) (fromSeconds * kRate);
        const auto to = (size_t) (toSeconds * kRate);
        return amplitudeAt (samples.data() + from, (int) (to - from), hz, kRate);
    }
};

TEST_F (FilmSoundTest, EachSecondSoundsItsToneAndTheSoundIsTheClock)
{
    loadWithSound (films.film);
    backend.play();
    const auto sound = pull (4.2);

    for (size_t second = 0; second < 4; ++second)
    {
        SCOPED_TRACE (second);
        const double from = (double) second + 0.2, to = (double) second + 0.8;
        EXPECT_NEAR (levelAt (sound, from, to, kSecondTones[second]), kToneLevel, 0.05);
        for (size_t other = 0; other < 4; ++other)
            EXPECT_LT (other == second ? 0.0 : levelAt (sound, from, to, kSecondTones[other]), 0.02);
    }

    // The manual clock never moved: the played samples took the film to its end.
    EXPECT_FALSE (playing());
    EXPECT_EQ (position(), 4.0);
    EXPECT_STREQ (nameOf (shownColour()), "white");
}

TEST_F (FilmSoundTest, ASeekWhilePlayingSoundsTheNewPlaceAtOnce)
{
    loadWithSound (films.film);
    backend.play();
    pull (0.5);

    backend.setPosition (2.25);
    const auto sound = pull (0.5);
    EXPECT_NEAR (position(), 2.75, 0.02);
    EXPECT_NEAR (levelAt (sound, 0.1, 0.45, kSecondTones[2]), kToneLevel, 0.05);
    EXPECT_LT (levelAt (sound, 0.1, 0.45, kSecondTones[0]), 0.02);
}

TEST_F (FilmSoundTest, HalfVolumeHalvesTheLevelWithoutAClick)
{
    loadWithSound (films.film);
    backend.play();
    auto sound = pull (0.45);
    backend.setVolume (0.5f);
    const auto after = pull (0.45);
    sound.insert (sound.end(), after.begin(), after.end());

    EXPECT_NEAR (levelAt (sound, 0.55, 0.85, kSecondTones[0]) / levelAt (sound, 0.1, 0.4, kSecondTones[0]), 0.5, 0.02);

    // A 330 Hz tone at 0.5 moves at most about 0.022 between samples; an
    // unramped halving at a peak would jump by 0.25.
    double largestStep = 0.0;
    for (size_t i = kBlock; i < sound.size(); ++i)
        largestStep = std::max (largestStep, (double) std::abs (sound[i] - sound[i - 1]));
    EXPECT_LT (largestStep, 0.04);
}

TEST_F (FilmSoundTest, AnUnderrunPlaysSilence)
{
    loadWithSound (films.film);
    backend.play();

    // Without the message thread's updates no frame is freed, so the decoding
    // thread stops once its frames are full, with less than a second of sound written.
    int ready = -1;
    while (ready != backend.getFilmSound().getReadySamples())
    {
        ready = backend.getFilmSound().getReadySamples();
        juce::Thread::sleep (50);
    }
    ASSERT_GT (ready, 0);
    ASSERT_LT (ready, (int) kRate);

    std::vector<float> sound;
    for (int b = 0; b < (int) kRate / kBlock; ++b)
        pullBlock (sound);

    EXPECT_NEAR (levelAt (sound, 0.05, 0.2, kSecondTones[0]), kToneLevel, 0.05);
    const auto silentFrom = (size_t) ready + kBlock;
    EXPECT_EQ (peak (sound.data() + silentFrom, (int) (sound.size() - silentFrom)), 0.0);
}

TEST_F (FilmSoundTest, TheSoundIsSilentWhenOffPausedOrAtAnotherRate)
{
    const struct { const char* name; FilmSoundMode mode; bool play; double rate; } cases[] = {
        { "loaded without its sound", FilmSoundMode::off, true, 1.0 },
        { "paused", FilmSoundMode::on, false, 1.0 },
        { "at rate 2", FilmSoundMode::on, true, 2.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        backend.getAudioSource().prepareToPlay (kBlock, kRate);
        load (films.film, c.mode);
        backend.setRate (c.rate);
        if (c.play)
            backend.play();

        std::vector<float> sound;
        for (int step = 0; step < 8; ++step)
        {
            for (int b = 0; b < 6; ++b)
                pullBlock (sound);
            advance (0.064);
        }

        EXPECT_EQ (peak (sound.data(), (int) sound.size()), 0.0);
        if (c.mode == FilmSoundMode::off)
        {
            EXPECT_EQ (backend.getSoundPacketsDecoded(), 0) << "no sound packet is decoded";
        }
    }
}

TEST_F (FilmSoundTest, TheAudioPathAllocatesNothing)
{
    loadWithSound (films.film);
    backend.play();
    pull (0.2);

    juce::AudioBuffer<float> buffer (2, kBlock);
    const juce::AudioSourceChannelInfo block (buffer);
    auto& source = backend.getAudioSource();
    std::size_t allocations = 0;

    const auto pullCounted = [&] (int blocks)
    {
        const ScopedAllocationCount count;
        for (int b = 0; b < blocks; ++b)
            source.getNextAudioBlock (block);
        allocations += count.getCount();
    };

    pullCounted (20);           // playing
    backend.setVolume (0.3f);
    pullCounted (5);            // ramping
    backend.setPosition (3.0);
    pullCounted (5);            // across a seek
    pullCounted (200);          // into an underrun
    backend.stop();
    pullCounted (5);            // paused

    EXPECT_EQ (allocations, 0u);
}
