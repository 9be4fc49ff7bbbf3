#pragma once

// How the demonstration player keeps its film with its sound track. The
// sound track, played through the audio device, is the clock: once a second
// the position slider shows how far the sound has got, and the film is moved
// to the sound's position when the two have drifted more than 0.1 s apart.
// Small drifts cause no seeks.
//
// A demonstration without a usable sound track (no "DemoAudio.mp3", or one no
// reader takes) has a sound length of 0; the film is then its own clock: the
// slider shows the film's share and nothing is moved. A sound track that has
// played to its end no longer holds the film back either, so a film longer
// than its sound still reaches its end.
//
// Pure functions, any thread.

#include <optional>

namespace tonequill
{

struct DemonstrationSync
{
    std::optional<double> filmSeek;     // where the film is moved, or none
    float sliderValue;                  // 0 to kSliderEnd
};

/** The slider never reaches its right end while a demonstration plays. */
constexpr float kSliderEnd = 0.999f;

/** Seconds the film may be away from its sound before it is moved. */
constexpr double kFilmDriftTolerance = 0.1;

/** The once-a-second step, from the film's position and length and the sound
    track's position and length (seconds, 0 for unknown). Never NaN. */
DemonstrationSync getDemonstrationSync (double filmPosition, double filmLength, double soundPosition,
                                        double soundLength);

/** Where a slider move at value (0 to 1) puts a track of that length: the
    value's share of it, but a second before the end at the right end, so
    that the last second still plays; never below 0. */
double getSliderSeekTarget (double sliderValue, double length);

} // namespace tonequill
