/*
 * Turns a MIDI controller value into a slider value, a notch or a combo item index, keeping no
 * state between calls. For a slider the work falls into two steps: one function scales the value
 * along the skewed travel, the other settles a scaled value on a notch. The end values are handled
 * before any scan.
 */
#include "ControllerMapping.h"

#include <cmath>

namespace tonequill
{

float controllerToSliderValue (int controllerValue, double minimum, double maximum, double skew)
{
    // The logarithm in single precision, its division and exponential in
    // double, as the slider's own travel is computed; 0 gives exp(-inf) = 0.
    const auto proportion = (float) controllerValue / (float) kMaxControllerValue;
    const auto logProportion = std::log (proportion);
    // A skew of 0.5 squares the proportion: 64 gives about 0.504, then 0.254, so a range of 0 to
    // 100 yields about 25.4.
    const auto travel = (float) std::exp ((double) logProportion / skew);
    return (float) (minimum + (maximum - minimum) * (double) travel);
}

float snapControllerValue (int controllerValue, float scaledValue, const juce::Array<float>& notches,
                           float midiStep, float lastMidiValue)
{
    if (notches.isEmpty())
        return scaledValue;

    if (controllerValue >= kMaxControllerValue)
        return notches.getLast();

    if (controllerValue <= 0)
        return notches.getFirst();

    // A fast turn can jump over a notch between two values, so a crossed notch counts like a near
    // one: from 10 to 50 with a step of 1, a notch at 30 is taken.
    for (int i = notches.size() - 1; i >= 0; --i)
    {
        const auto notch = notches.getUnchecked (i);
        const auto near = std::abs (scaledValue - notch) < midiStep;
        const auto passed = (scaledValue > notch && notch > lastMidiValue)
                         || (scaledValue < notch && notch < lastMidiValue);

        if (near || passed)
            return notch;
    }

    return lastMidiValue;
}

int controllerToItemIndex (int controllerValue, int numItems)
{
    if (numItems <= 0)
        return -1;

    if (controllerValue >= kMaxControllerValue)
        return numItems - 1;

    if (controllerValue <= 0)
        return 0;

    const auto position = (float) controllerValue / (float) kMaxControllerValue;
    const auto band = 1.0f / (float) numItems;

    // With 4 items, 64 gives about 0.504; the bounds 0.25 and 0.5 are not above it but 0.75 is, so
    // index 2 is returned.
    for (int i = 0; i < numItems; ++i)
        if ((float) (i + 1) * band > position)
            return i;

    return numItems - 1;
}

} // namespace tonequill
