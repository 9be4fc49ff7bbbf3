// The real back end with its clock moved by hand: exact seeks, playing to the
// end, the rate, the film's size and length, and damaged or foreign files.

#include <sys/stat.h>
#include "BackendTestSupport.h"

using namespace tonequill;
using namespace tonequill::test;

using FfmpegVideoBackendTest = RealBackendTest;

// Runs the FFmpeg back end over the fixture films and tells which frame is shown by classifying
// the colour of a pixel. The usual path is to load, seek or move the clock, wait for the frame of
// the new position, and only then look at the picture; the position itself can be read at once.
// The last test calls the back end's load() itself, because there a failure is an expected result.
TEST_F (FfmpegVideoBackendTest, ASeekShowsTheFrameThatCoversThePosition)
{
    load (films.film);
    EXPECT_DOUBLE_EQ (backend.getStatus().duration, 4.0);

    // The film changes colour on each whole second, so 0.99 and 1.0 lie on either side of a
    // border, and a frame covers its own start time. The rows run in order on one open film, which
    // is what makes 0.2 after 2.0 a backward seek.
    const struct { double seek; FilmColour colour; double position; } cases[] = {
        { 0.0, FilmColour::red, 0.0 },
        { 0.99, FilmColour::red, 0.99 },
        { 1.0, FilmColour::green, 1.0 },
        { 1.5, FilmColour::green, 1.5 },
        { 2.0, FilmColour::blue, 2.0 },
        { 0.2, FilmColour::red, 0.2 },     // backwards
        { 9.0, FilmColour::white, 4.0 },   // beyond the end: the last frame and the duration
        { -1.0, FilmColour::red, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.seek);
        backend.setPosition (c.seek);
        EXPECT_DOUBLE_EQ (position(), c.position) << "read at once, before the frame is decoded";
        ASSERT_TRUE (backend.waitForCurrentFrame (2000));
        EXPECT_STREQ (nameOf (shownColour()), nameOf (c.colour));
        // Checked again because the decoded frame must not pull the position to its own start
        // time: 0.99 stays 0.99.
        EXPECT_DOUBLE_EQ (position(), c.position);
    }
}

TEST_F (FfmpegVideoBackendTest, PlayingFollowsTheClockAndStopsByItselfAtTheEnd)
{
    load (films.film);
    backend.play();

    // Eight steps of 0.5 add up to 4.0, the film's whole length, so the last step lands on the
    // end.
    for (int step = 1; step <= 8; ++step)
    {
        advance (0.5);
        const double expected = 0.5 * step;
        SCOPED_TRACE (expected);
        EXPECT_NEAR (position(), expected, 1.0e-9);
        // The small addition keeps a position a rounding error below a whole second from falling
        // into the second before. At 4.0 the floor gives 4, which jmin holds to 3, the last
        // colour.
        const auto second = juce::jmin (3, (int) std::floor (expected + 1.0e-9));
        EXPECT_STREQ (nameOf (shownColour()), nameOf (kSecondColours[(size_t) second]));
    }

    EXPECT_FALSE (playing());
    EXPECT_TRUE (backend.getStatus().atEnd);
    EXPECT_EQ (position(), backend.getStatus().duration.load()) << "exactly the duration";
    EXPECT_STREQ (nameOf (shownColour()), "white") << "the last frame stays";

    backend.play();
    // The clock is moved directly and update() applies it, since the position is to stay put and
    // there is no new frame to wait for.
    clock->advance (0.5);
    backend.update();
    EXPECT_FALSE (playing()) << "play at the end does nothing";
    EXPECT_EQ (position(), 4.0);
}

TEST_F (FfmpegVideoBackendTest, ASeekWhilePlayingGoesOnFromThere)
{
    load (films.film);
    backend.play();
    advance (2.5);
    EXPECT_STREQ (nameOf (shownColour()), "blue");

    backend.setPosition (0.5);
    EXPECT_DOUBLE_EQ (position(), 0.5);
    EXPECT_TRUE (playing());
    // 0.5 plus 0.7 gives 1.2, in the green second. Time counted on from the old position would
    // give 3.2, which is white.
    advance (0.7);
    EXPECT_NEAR (position(), 1.2, 1.0e-9);
    EXPECT_STREQ (nameOf (shownColour()), "green");
}

TEST_F (FfmpegVideoBackendTest, AtRateTwoThePositionRunsTwiceAsFast)
{
    load (films.film);
    backend.setRate (2.0);
    backend.play();
    // Each advance counts double: 0.5 gives 1.0, then 0.6 adds 1.2 and gives 2.2.
    advance (0.5);
    EXPECT_NEAR (position(), 1.0, 1.0e-9);
    advance (0.6);
    EXPECT_NEAR (position(), 2.2, 1.0e-9);
    EXPECT_STREQ (nameOf (shownColour()), "blue");
    EXPECT_EQ (backend.getStatus().rate.load(), 2.0);
}

TEST_F (FfmpegVideoBackendTest, LengthAndSizeComeFromTheFilm)
{
    load (films.shortFilm);
    EXPECT_NEAR (backend.getStatus().duration, 2.35, 1.0e-3);
    backend.setPosition (3.0);
    // A seek past the end takes the very value reported as the duration, so this is compared
    // exactly, while the length itself is allowed a millisecond.
    EXPECT_EQ (position(), backend.getStatus().duration.load());

    // An odd size whose rows are not a multiple of the decoder's alignment.
    load (films.oddFilm);
    EXPECT_EQ (backend.getStatus().width.load(), 322);
    EXPECT_EQ (backend.getStatus().height.load(), 182);
    // Each corner has its own colour, and 321 and 181 are the last column and row, so rows copied
    // with the wrong length would show up here.
    EXPECT_STREQ (nameOf (colourAt (0, 0)), "red");
    EXPECT_STREQ (nameOf (colourAt (321, 0)), "green");
    EXPECT_STREQ (nameOf (colourAt (0, 181)), "blue");
    EXPECT_STREQ (nameOf (colourAt (321, 181)), "white");

    backend.close();
    EXPECT_EQ (backend.getStatus().duration.load(), 0.0);
    EXPECT_EQ (backend.getCurrentFrame(), nullptr);
}

TEST_F (FfmpegVideoBackendTest, BadFilesFailCleanlyOrPlayWhatDecodes)
{
    // Counts the whole process before the first load. Every case, loaded or not, has to come back
    // to this number.
    const int threadsBefore = countThreads();
    const auto missing = films.folder.getChildFile ("Missing.mp4");
    const auto pipe = films.folder.getChildFile ("Pipe.mp4");
    // Opening a pipe to read normally blocks until something writes to it, so load() has to turn
    // it down by its kind, not its name.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    // minEnd and maxEnd bound the duration after playing and are unused where loading fails. The
    // cut film gets a range, while the damaged one must still reach its full 4.0.
    const struct { const char* name; const juce::File* file; bool loads; double minEnd, maxEnd; } cases[] = {
        { "missing", &missing, false, 0, 0 },
        { "a pipe named .mp4, which would never end", &pipe, false, 0, 0 },
        { "empty", &films.emptyFile, false, 0, 0 },
        { "text named .mp4", &films.textFile, false, 0, 0 },
        { "sound without a picture", &films.soundOnly, false, 0, 0 },
        { "cut off at half its length", &films.cutFilm, true, 1.0, 3.0 },
        { "a damaged stretch", &films.damagedFilm, true, 4.0, 4.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = backend.load (*c.file, FilmSoundMode::on);
        EXPECT_EQ (result.wasOk(), c.loads) << result.getErrorMessage();

        if (! c.loads)
        {
            EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
            EXPECT_FALSE (backend.getStatus().open.load());
            EXPECT_EQ (backend.getStatus().duration.load(), 0.0);
            EXPECT_FALSE (backend.isDecoding());
            EXPECT_EQ (countThreads(), threadsBefore);
            continue;
        }

        backend.play();
        // Forty steps of 0.25 are 10 seconds, more than twice the longest expected end, so a film
        // that never stops fails the check below instead of looping forever. The result of the
        // wait is ignored, as a damaged place may yield no frame.
        for (int step = 0; step < 40 && playing(); ++step)
        {
            clock->advance (0.25);
            backend.waitForCurrentFrame (2000);
        }

        // Read after playing, so that it is compared with the place where the film really stopped.
        const double end = backend.getStatus().duration;
        EXPECT_FALSE (playing()) << "stops by itself";
        EXPECT_GE (end, c.minEnd - 1.0e-9);
        EXPECT_LE (end, c.maxEnd + 1.0e-9);
        EXPECT_EQ (position(), end);
        EXPECT_NE (backend.getCurrentFrame(), nullptr) << "its last good frame stays";

        backend.close();
        EXPECT_FALSE (backend.isDecoding());
        EXPECT_EQ (countThreads(), threadsBefore) << "a closed film leaves no thread";
    }

    // mkfifo() fails on a name that already exists, so the pipe must not stay in the folder.
    pipe.deleteFile();
}
