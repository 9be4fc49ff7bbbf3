#pragma once

// The notches of each parameter's slider on the synth panel: the values the
// slider snaps to, ascending. The panel builds its sliders from them and the
// grading counts a value's steps on them, so both read this one table.
// Constant; may be read from any thread.

#include "SynthParameters.h"

namespace tonequill
{

/** A read-only view of one parameter's notch values. */
struct NotchList
{
    const float* values = nullptr;
    int size = 0;

    constexpr const float* begin() const noexcept { return values; }
    constexpr const float* end() const noexcept { return values + size; }
    constexpr float operator[] (int i) const noexcept { return values[i]; }
    constexpr bool isEmpty() const noexcept { return size == 0; }
};

/** The notches of a parameter's slider; empty for a parameter shown by a
    button or a combo box, for osc1Semi (which has no control) and for an
    index outside 0 to 68. */
NotchList getParameterNotches (int parameterIndex);

} // namespace tonequill
