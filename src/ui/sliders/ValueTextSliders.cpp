/*
 * Formats a slider's number as the text its bubble shows. FixedSlider's bubble code reaches these
 * overrides through the virtual getTextFromValue, so each class supplies only the wording. Most
 * append a unit to the number, while the pulse-width, rhythm and semitone sliders look up or work
 * out a name.
 */
#include "ValueTextSliders.h"
#include <array>

namespace tonequill
{

namespace
{
    constexpr int kSemitonesPerOctave = 12;
    constexpr int kFifth = 7;   // semitones

    /** Exactly two digits after the point. */
    juce::String twoDecimals (double value)
    {
        return juce::String (value, 2);
    }

    /** At most six significant digits, no trailing zeros. */
    juce::String plainNumber (double value)
    {
        return juce::String (value);
    }

    struct PulseWidthName
    {
        int distanceFromSquare;     // |50 - 100 x value|, truncated
        const char* name;
    };

    // A value of 0.12 is 38 away from 50 and reads "Thin", 0.25 is 25 away, and 0.5 is 0 away.
    constexpr std::array<PulseWidthName, 3> kPulseWidthNames { {
        { 38, "Thin" },
        { 25, "Medium" },
        { 0, "Square" },
    } };

    constexpr std::array<const char*, 6> kRhythmNames { "1 Bar", "1/2", "1/4", "1/8", "1/16", "1/32" };
}

juce::String DBSlider::getTextFromValue (double value)
{
    return twoDecimals (value) + " dB";
}

juce::String TimeSlider::getTextFromValue (double value)
{
    return juce::String ((int) value) + " ms";
}

juce::String FineSlider::getTextFromValue (double value)
{
    return plainNumber (value) + " Cents";
}

juce::String ZeroToOneSlider::getTextFromValue (double value)
{
    // The minimum is not subtracted: 5 with a maximum of 10 reads "0.50".
    return twoDecimals (value / getMaximum());
}

juce::String MixSlider::getTextFromValue (double value)
{
    // Expects a value from 0 to 1; 0.125 reads "Dry 87.5% - Wet 12.5%".
    return "Dry " + plainNumber (100.0 - 100.0 * value) + "%" + " - " + "Wet " + plainNumber (100.0 * value) + "%";
}

juce::String OscMixSlider::getTextFromValue (double value)
{
    return "Osc 1 " + plainNumber (100.0 - 100.0 * value) + "%" + " - " + "Osc 2 " + plainNumber (100.0 * value) + "%";
}

juce::String PWSlider::getTextFromValue (double value)
{
    // Truncation widens each name a little: 0.495 is 0.5 away, becomes 0 and is still "Square".
    // 0.4 gives 10, which has no name.
    const auto distance = (int) std::abs (50.0 - 100.0 * value);
    juce::String text;

    for (const auto& entry : kPulseWidthNames)
        if (distance == entry.distanceFromSquare)
            text = entry.name;

    // Without snapping the slider can rest between the named widths, so the number is needed
    // there.
    if (! snapToAllowedValues)
        return twoDecimals (value) + " " + text;

    return text;
}

juce::String RhythmSlider::getTextFromValue (double value)
{
    // The value is an index into the names, its fraction dropped: 2 gives "1/4", and 6 gives an
    // empty text.
    const auto n = (int) value;

    if (n < 0 || n >= (int) kRhythmNames.size())
        return {};

    return kRhythmNames[(size_t) n];
}

juce::String SemiSlider::getTextFromValue (double value)
{
    const auto n = (int) value;
    auto text = plainNumber (value);

    // Zero must leave here, since it would pass the octave test below as "0 Oct". Negative values
    // show no interval.
    if (n <= 0)
        return text;

    if (n == kFifth)
        return text + " (5th)";

    if (n % kSemitonesPerOctave == 0)
        return text + " (" + juce::String (n / kSemitonesPerOctave) + " Oct)";

    // 31 leaves 7 after whole octaves, and (31 - 7) / 12 = 2 gives "31 (2 Oct & 5th)".
    if (n > kSemitonesPerOctave - 1 && n % kSemitonesPerOctave == kFifth)
        return text + " (" + juce::String ((n - kFifth) / kSemitonesPerOctave) + " Oct & 5th)";

    return text;
}

} // namespace tonequill
