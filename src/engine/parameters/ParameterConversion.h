#pragma once

// Panel values to engine units. Pure functions: the store calls them on the
// message thread when a value is set.

namespace tonequill
{

/** lfoRate's division: cycles per beat for the values 1 to 5, a quarter for anything else. */
float getLfoRateDivision (float value) noexcept;

/** delayTime's division: beats for the values 1 to 5, four for anything else. */
float getDelayDivision (float value) noexcept;

/** The engine-unit value of a panel value; tempo in beats per minute is read
    only by lfoRate (hertz) and delayTime (seconds). */
float toEngineUnits (int index, float value, double tempo) noexcept;

} // namespace tonequill
