/*
 * Compares one control's value with the target patch and answers yes or no, without keeping any
 * state. The match functions first try a rule special to the parameter and otherwise fall back on
 * plain closeness or equality. The target's other parameters, such as its cutoff, wheel
 * destination or poly switch, decide whether a special rule applies.
 */
#include "MatchRules.h"

#include <cmath>

namespace tonequill
{

namespace
{
    constexpr double kPulseWidthTolerance = 0.05;   // distance from square, either side of 0.5
    constexpr double kSemitoneTolerance = 0.99;     // the same whole semitone
    constexpr double kFilterEnvelopeOpen = 0.97;    // cutoff + envelope amount that opens the filter fully
    constexpr double kWheelOrVelocityOpen = 0.9;    // cutoff (or envelope) + amount that opens it fully

    constexpr int kModWheelToCutoff = 2;            // mwDest item "CUTOFF"
    constexpr int kVelocityToCutoff = 3;            // velDest item "CUTOFF"
    constexpr int kVelocityToFilterEnvelope = 4;    // velDest item "FILTER ENV"

    /** A pulse width as its distance from a thin pulse: widths mirror at square. */
    float foldPulseWidth (float width)
    {
        // 0.7 folds to 0.3, so widths of 0.7 and 0.3 count as the same.
        return width > 0.5f ? 1.0f - width : width;
    }

    float at (const PatchValues& patch, int index)
    {
        return patch[(size_t) index];
    }

    bool isId (float value, int id)
    {
        return value == (float) id;
    }
}

bool sliderIsOnTarget (double sliderValue, float targetValue, float smallestStep)
{
    // The comparison is strict: with a gap of 0.1 the slider must be less than 0.05 away, so a
    // point midway between two notches belongs to neither.
    return std::abs (sliderValue - (double) targetValue) < 0.5 * (double) smallestStep;
}

bool sliderMatchesTarget (int index, float value, double sliderValue, float smallestStep, const PatchValues& t)
{
    const auto target = at (t, index);
    // This is the target's cutoff, not the one the user has set.
    const auto cutoff = at (t, Param::cutoff);

    switch (index)
    {
        case Param::osc1Fine:
        case Param::osc2Fine:
            return value == target;

        case Param::osc1PW:
        case Param::osc2PW:
            return (double) std::abs (foldPulseWidth (value) - foldPulseWidth (target)) < kPulseWidthTolerance;

        case Param::osc2Semi:
            // Neighbouring semitones differ by 1, which is above 0.99, so 3 never passes for 4.
            return (double) std::abs (value - target) < kSemitoneTolerance;

        case Param::fEnvAmt:
            // With a target amount of 0.4 and a cutoff of 0.6 the sum is 1.0, so 0.7 matches too.
            // A smaller amount than the target's gets no such licence and goes on to the notch
            // test.
            if ((double) (target + cutoff) > kFilterEnvelopeOpen && value > target)
                return true;
            break;

        case Param::mwAmt:
            if (isId (at (t, Param::mwDest), kModWheelToCutoff) && value > target
                && (double) (target + cutoff) > kWheelOrVelocityOpen)
                return true;
            break;

        case Param::velAmt:
        {
            const auto destination = at (t, Param::velDest);

            // Velocity can open the filter directly or through the envelope; the second case adds
            // the target's envelope amount in place of its cutoff.
            if (isId (destination, kVelocityToCutoff) && value > target
                && (double) (cutoff + target) > kWheelOrVelocityOpen)
                return true;

            if (isId (destination, kVelocityToFilterEnvelope) && value > target
                && (double) (target + at (t, Param::fEnvAmt)) > kWheelOrVelocityOpen)
                return true;
            break;
        }

        default:
            break;
    }

    return sliderIsOnTarget (sliderValue, target, smallestStep);
}

bool comboMatchesTarget (int index, float value, const PatchValues& t)
{
    const auto target = at (t, index);

    if (index == Param::voiceCount)
    {
        // For a poly target of 4 voices, 6 matches and 3 does not. Otherwise only an id of 1 or
        // lower does, whatever the target's count.
        if (at (t, Param::poly) != 0.0f)
            return (float) (int) value >= target;

        return value <= 1.0f;
    }

    if (index == Param::osc1Wave && at (t, Param::sync) != 0.0f)
        return true;    // under sync oscillator 1's wave is not heard as such

    return value == target;
}

bool toggleMatchesTarget (int index, float value, const PatchValues& t)
{
    const auto target = at (t, index);

    switch (index)
    {
        case Param::mono:
        case Param::legato:
        case Param::poly:
        case Param::unisonOn:
            // Both sides are cut to whole numbers before they are compared.
            return (int) value == (int) target;

        default:
            return value == target;
    }
}

bool comboIsOnTarget (int index, int selectedId, float targetValue)
{
    const auto target = (int) targetValue;

    // No poly switch is passed in, so a target count of 2 or more stands for it; a target of 1
    // needs exactly 1.
    if (index == Param::voiceCount && target >= 2)
        return selectedId >= target;

    return selectedId == target;
}

} // namespace tonequill
