#pragma once

// Whether a value the user set on the synth panel matches the target patch,
// parameter by parameter. Most controls match when they stand on the
// target's notch; a few are judged by what is heard: a pulse width by its
// distance from square, a semitone by its whole number, an envelope or
// wheel amount that opens the filter further than the target, a voice count
// that allows at least the target's voices, any oscillator 1 wave under sync.
// Pure functions of the target patch.

#include <array>
#include "engine/parameters/SynthParameters.h"

namespace tonequill
{

using PatchValues = std::array<float, kNumParameters>;

/** value: the slider's value as the edit reported it; sliderValue: the
    slider's current value; smallestStep: its smallest notch gap. */
bool sliderMatchesTarget (int parameterIndex, float value, double sliderValue, float smallestStep,
                          const PatchValues& target);

/** value: the selected item id. */
bool comboMatchesTarget (int parameterIndex, float value, const PatchValues& target);

/** value: 1 on, 0 off. */
bool toggleMatchesTarget (int parameterIndex, float value, const PatchValues& target);

/** Whether a slider stands on the target's value: within half its smallest notch gap. */
bool sliderIsOnTarget (double sliderValue, float targetValue, float smallestStep);

/** The general rule with the hint's reading of a voice count: with the
    target in poly, any count of at least the target's is right. */
bool comboIsOnTarget (int parameterIndex, int selectedId, float targetValue);

} // namespace tonequill
