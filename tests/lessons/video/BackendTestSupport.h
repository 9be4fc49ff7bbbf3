#pragma once

// The real back end on a clock moved by hand, over the fixture films.

#include <gtest/gtest.h>
#include "FixtureFilms.h"
#include "lessons/video/FfmpegVideoBackend.h"

namespace tonequill::test
{

/** Threads of this process, from /proc. */
inline int countThreads()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}

class RealBackendTest : public ::testing::Test
{
protected:
    const FixtureFilms& films = FixtureFilms::get();
    std::shared_ptr<ManualVideoClock> clock = std::make_shared<ManualVideoClock>();
    FfmpegVideoBackend backend { clock };

    void SetUp() override { ASSERT_TRUE (films.made.wasOk()) << films.made.getErrorMessage(); }

    void load (const juce::File& file, FilmSoundMode sound = FilmSoundMode::off)
    {
        const auto result = backend.load (file, sound);
        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        ASSERT_TRUE (backend.waitForCurrentFrame (2000));
    }

    /** Moves the clock on and waits for the frame of the new position. */
    void advance (double seconds)
    {
        clock->advance (seconds);
        EXPECT_TRUE (backend.waitForCurrentFrame (2000)) << "no frame for " << backend.getStatus().position.load();
    }

    FilmColour colourAt (int x, int y) const
    {
        const auto* frame = backend.getCurrentFrame();
        return frame != nullptr ? classify (frame->getPixelAt (x, y)) : FilmColour::other;
    }

    FilmColour shownColour() const { return colourAt (160, 90); }

    double position() const { return backend.getStatus().position; }
    bool playing() const { return backend.getStatus().playing; }
};

} // namespace tonequill::test
