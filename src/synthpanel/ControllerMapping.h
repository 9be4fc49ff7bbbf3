#pragma once

// How a MIDI controller value (0 to 127) becomes a control's value on the
// synth panel: through the inverse of a slider's skewed travel and a scan of
// its notches, by equal bands over a combo box's items, or by a threshold for
// a toggle. Pure functions; the panel applies their results on the message
// thread.

#include <juce_core/juce_core.h>

namespace tonequill
{

constexpr int kMaxControllerValue = 127;
constexpr int kToggleThreshold = 64;    // values above this turn a plain toggle on

/** The value a controller value stands for on a slider's skewed travel:
    minimum + (maximum - minimum) x (value / 127)^(1 / skew). */
float controllerToSliderValue (int controllerValue, double minimum, double maximum, double skew);

/** With the slider's notches: 127 gives the last notch, 0 the first; any
    other value the highest notch (scanning downwards) that lies within
    midiStep of the scaled value or strictly between the last controller
    value and it; with none, the last controller value (the knob stays). */
float snapControllerValue (int controllerValue, float scaledValue, const juce::Array<float>& notches,
                           float midiStep, float lastMidiValue);

/** The item index a controller value selects among numItems items: equal
    bands over 0 to 127, 127 the last item, 0 the first. -1 without items. */
int controllerToItemIndex (int controllerValue, int numItems);

/** A plain toggle is on for values above 64. */
inline bool controllerTurnsToggleOn (int controllerValue) { return controllerValue > kToggleThreshold; }

} // namespace tonequill
