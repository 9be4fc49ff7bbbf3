// The stand-in back end that the players' headless tests drive: a duration
// that is 0 until set, a clock moved by hand, and the real time line's rules.

#include <gtest/gtest.h>
#include "lessons/video/FakeVideoBackend.h"
#include "lessons/video/VideoView.h"

using namespace tonequill;

namespace
{
    // Supplies a real temporary file, because the fake back end refuses a missing one but accepts
    // plain text as a film. One test plays it through a VideoView, giving commands to the view
    // while moving the clock and the length on the fake; the other calls the fake's load()
    // directly to see it fail and recover.
    struct FakeFilm
    {
        juce::File file = juce::File::createTempFile (".mp4");
        FakeFilm() { file.replaceWithText ("stands in for a film"); }
        ~FakeFilm() { file.deleteFile(); }
    };
}

TEST (FakeVideoBackend, RunsOnItsHandDrivenClockWithTheRealTimeLine)
{
    FakeFilm film;
    auto owned = std::make_unique<FakeVideoBackend>();
    // Taken before the view becomes the owner. The reference stays good for as long as the view
    // keeps its back end.
    auto& fake = *owned;
    VideoView view (std::move (owned));

    ASSERT_TRUE (view.load (film.file).wasOk());
    EXPECT_EQ (view.getVideoDuration(), 0.0) << "not known until set";
    view.play();
    fake.advance (3.0);
    EXPECT_EQ (view.getPlayPosition(), 3.0) << "no end while the length is unknown";

    fake.setDuration (10.0);
    EXPECT_EQ (view.getVideoDuration(), 10.0);

    // A seek of -1 means no seek. The rows share one running state, so their order matters: 3.0
    // from above plus 2.5 gives 5.5, the seek to 8.0 plus 1.0 gives 9.0, and 5.0 more would be
    // 14.0 but stops at 10.0.
    const struct { const char* step; double seek; bool play; double advance; double position; bool playing; } steps[] = {
        { "plays on", -1, false, 2.5, 5.5, true },
        { "a seek goes on playing from there", 8.0, false, 1.0, 9.0, true },
        { "stops by itself exactly at the end", -1, false, 5.0, 10.0, false },
        { "play at the end does nothing", -1, true, 1.0, 10.0, false },
        { "a seek back leaves it paused", 2.0, false, 1.0, 2.0, false },
        { "then it plays from there", -1, true, 1.5, 3.5, true },
        { "a seek beyond the end clamps and stops", 12.0, false, 0.0, 10.0, false },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.step);
        if (s.seek >= 0.0)
            view.setPlayPosition (s.seek);
        if (s.play)
            view.play();
        // The clock moves last, so a row shows what its seek and play led to.
        fake.advance (s.advance);
        EXPECT_EQ (view.getPlayPosition(), s.position);
        EXPECT_EQ (view.isPlaying(), s.playing);
    }

    EXPECT_TRUE (view.isAtEnd());
    // Seeks are recorded as requested, so the last is 12.0 although the position was held to 10.0.
    EXPECT_EQ (fake.getSeeks(), (std::vector<double> { 8.0, 2.0, 12.0 }));
    EXPECT_EQ (fake.getLoadCount(), 1);

    view.closeVideo();
    EXPECT_EQ (view.getVideoDuration(), 0.0);
    EXPECT_FALSE (view.isVideoOpen());
}

TEST (FakeVideoBackend, LoadsFailAsTheTestSaysOrForAMissingFile)
{
    FakeFilm film;
    FakeVideoBackend fake;

    fake.failNextLoad ("scripted");
    EXPECT_EQ (fake.load (film.file, FilmSoundMode::off).getErrorMessage(), "scripted");
    EXPECT_TRUE (fake.load (film.file, FilmSoundMode::on).wasOk()) << "only the next load fails";
    EXPECT_EQ (fake.getLoadedSoundMode(), FilmSoundMode::on);
    // The load before this one succeeded, so the failed load must also leave the back end no
    // longer open.
    EXPECT_TRUE (fake.load (film.file.getSiblingFile ("none.mp4"), FilmSoundMode::off).failed());
    EXPECT_FALSE (fake.getStatus().open.load());
}
