// The demonstration player's sync rules: the sound track is the clock, and
// the film is the clock when there is no sound track.

#include <cmath>
#include <string>
#include <gtest/gtest.h>
#include "lessons/DemonstrationSync.h"

namespace tonequill::test
{
namespace
{

// Checks two calculations without a player. getDemonstrationSync() turns the positions and lengths
// of film and sound into a slider value and, if they are too far apart, a seek for the film;
// getSliderSeekTarget() goes the other way, from a slider value to seconds.
struct SyncCase
{
    const char* name;
    double filmPosition, filmLength, soundPosition, soundLength;
    bool seeks;
    float slider;
};

// No sound position in the table is negative, so a missing seek fails the comparison instead of
// passing as one.
constexpr double kNoSeek = -1.0;

// Film at 1.5 and sound at 1.0 of 4.0 give 1.0 / 4.0 = 0.25, not the film's 0.375, and a seek to
// 1.0. A sound that has ended seeks nothing, however far the film is.
const SyncCase kSyncCases[] {
    { "in step",                         1.00, 4.0, 1.00, 4.0, false, 0.25f },
    { "film 0.5 s behind",               0.50, 4.0, 1.00, 4.0, true,  0.25f },
    { "film 0.5 s ahead",                1.50, 4.0, 1.00, 4.0, true,  0.25f },
    { "0.05 s apart is left alone",      1.05, 4.0, 1.00, 4.0, false, 0.25f },
    { "just over the tolerance",         1.11, 4.0, 1.00, 4.0, true,  0.25f },
    { "the sound's share, not the film's", 2.00, 4.0, 1.00, 2.0, true, 0.5f },
    { "sound at its end: 0.999",         3.98, 4.0, 4.00, 4.0, false, 0.999f },
    { "sound ended holds the film no more", 3.00, 4.0, 2.00, 2.0, false, 0.999f },
    { "no sound track: the film's share", 1.00, 4.0, 0.00, 0.0, false, 0.25f },
    { "no sound track far from 0",       3.00, 4.0, 0.00, 0.0, false, 0.75f },
    { "no sound track at the film's end", 4.00, 4.0, 0.00, 0.0, false, 0.999f },
    { "nothing known yet",               0.00, 0.0, 0.00, 0.0, false, 0.0f },
    { "a sound length that is no number", 1.00, 4.0, 0.00, std::nan (""), false, 0.25f },
};

TEST (DemonstrationSync, TheSoundIsTheClockAndTheFilmWhenThereIsNoSound)
{
    for (const auto& c : kSyncCases)
    {
        SCOPED_TRACE (c.name);
        const auto sync = getDemonstrationSync (c.filmPosition, c.filmLength, c.soundPosition, c.soundLength);

        EXPECT_FLOAT_EQ (sync.sliderValue, c.slider);
        // With both lengths 0, a plain division would give 0 / 0, which is no number.
        EXPECT_FALSE (std::isnan (sync.sliderValue));
        EXPECT_EQ (sync.filmSeek.has_value(), c.seeks);

        if (c.seeks)
        {
            EXPECT_DOUBLE_EQ (sync.filmSeek.value_or (kNoSeek), c.soundPosition) << "the film goes to the sound";
        }
    }
}

TEST (DemonstrationSync, TheSliderSeeksASecondBeforeTheEndAtItsRightEnd)
{
    struct SeekCase { double value, length, target; };

    // Below the right end the target is value times length, 0.999 * 4 = 3.996; at 1.0 it is length
    // minus one, 2.5 - 1 = 1.5. For 0.5 s that would be -0.5, so it is held at 0.
    const SeekCase cases[] {
        { 0.0, 4.0, 0.0 },
        { 0.5, 4.0, 2.0 },
        { 0.999, 4.0, 3.996 },
        { 1.0, 4.0, 3.0 },       // not the end itself
        { 1.0, 2.5, 1.5 },
        { 1.0, 0.5, 0.0 },       // shorter than a second: never before 0
        { -0.1, 4.0, 0.0 },
        { 0.5, 0.0, 0.0 },       // no length known, or no sound track
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.value) + " of " + std::to_string (c.length));
        EXPECT_NEAR (getSliderSeekTarget (c.value, c.length), c.target, 1.0e-9);
    }
}

} // namespace
} // namespace tonequill::test
