/*
 * Turns film and sound positions into the slider's next value and an optional film seek, and a
 * slider value back into a track position, keeping no state between calls.
 */
#include "DemonstrationSync.h"

#include <algorithm>
#include <cmath>

namespace tonequill
{

namespace
{
    /** The share of a length as the slider shows it, or 0 when the length is unknown. */
    float getSliderShare (double position, double length)
    {
        // The negated comparison also catches a NaN length, which a plain test for zero or less
        // would let through to the division.
        if (! (length > 0.0) || ! std::isfinite (position))
            return 0.0f;

        return std::clamp ((float) (position / length), 0.0f, kSliderEnd);
    }
}

DemonstrationSync getDemonstrationSync (double filmPosition, double filmLength, double soundPosition,
                                        double soundLength)
{
    if (! (soundLength > 0.0) || ! std::isfinite (soundLength))
        return { std::nullopt, getSliderShare (filmPosition, filmLength) };

    DemonstrationSync sync { std::nullopt, getSliderShare (soundPosition, soundLength) };

    const auto soundStillPlays = soundPosition < soundLength;

    if (soundStillPlays && std::abs (filmPosition - soundPosition) > kFilmDriftTolerance)
        sync.filmSeek = soundPosition;

    return sync;
}

double getSliderSeekTarget (double sliderValue, double length)
{
    constexpr double kBeforeTheEnd = 1.0;   // seconds

    if (! (length > 0.0))
        return 0.0;

    auto target = std::max (0.0, sliderValue * length);

    // At the right end a 60 s track gives 59; a 0.5 s track gives -0.5, which the last line lifts
    // to 0.
    if (target >= length)
        target = length - kBeforeTheEnd;

    return std::max (0.0, target);
}

} // namespace tonequill
