/*
 * Feeds one table of slider classes and values through getTextFromValue and compares the strings.
 * A row carries a factory rather than a slider, so the loop builds a fresh object for it and no
 * setting leaks into the next row. The loop then applies the row's range and snapping flag before
 * asking for the text, because some of the texts depend on them.
 */
#include <functional>
#include <gtest/gtest.h>
#include "ui/sliders/ValueTextSliders.h"

namespace tonequill
{
namespace
{

// Returns the base pointer so that factories for different classes fit one std::function type. It
// compiles for a class that can be built from a name and an array of floats.
template <typename SliderClass>
std::unique_ptr<FixedSlider> make()
{
    return std::make_unique<SliderClass> ("slider", juce::Array<float> { 0.0f, 1.0f });
}

TEST (ValueTextSliders, TextOfEveryKind)
{
    struct Case
    {
        std::function<std::unique_ptr<FixedSlider>()> makeSlider;
        double value;
        const char* expected;
        // Rows that leave out the last two fields get this wide range and snapping on.
        double rangeMaximum = 1.0e6;
        bool snapping = true;
    };

    // The (double) 0.3f casts give the value a float holds once widened, which is not the double
    // 0.3. With snapping on, a PWSlider value without a name gives an empty text; with it off, the
    // number comes first and the space stays, as in "0.13 ".
    const Case cases[] {
        { make<FixedSlider>,     0.5,    "0.50" },
        { make<DBSlider>,        -82.0,  "-82.00 dB" },
        { make<DBSlider>,        6.0,    "6.00 dB" },
        { make<DBSlider>,        -0.001, "-0.00 dB" },
        { make<TimeSlider>,      2.9,    "2 ms" },
        { make<TimeSlider>,      1500.0, "1500 ms" },
        { make<FineSlider>,      -30.0,  "-30 Cents" },
        { make<FineSlider>,      0.0,    "0 Cents" },
        { make<ZeroToOneSlider>, 3.5,    "0.50", 7.0 },
        { make<MixSlider>,       (double) 0.3f, "Dry 70% - Wet 30%" },
        { make<MixSlider>,       0.0,    "Dry 100% - Wet 0%" },
        { make<OscMixSlider>,    0.5,    "Osc 1 50% - Osc 2 50%" },
        { make<PWSlider>,        (double) 0.12f, "Thin" },
        { make<PWSlider>,        (double) 0.25f, "Medium" },
        { make<PWSlider>,        0.5,    "Square" },
        { make<PWSlider>,        (double) 0.13f, "" },
        { make<PWSlider>,        0.5,    "0.50 Square", 1.0e6, false },
        { make<PWSlider>,        (double) 0.13f, "0.13 ", 1.0e6, false },
        { make<RhythmSlider>,    0.0,    "1 Bar" },
        { make<RhythmSlider>,    2.0,    "1/4" },
        { make<RhythmSlider>,    5.0,    "1/32" },
        { make<RhythmSlider>,    6.0,    "" },
        { make<RhythmSlider>,    -1.0,   "" },
        { make<SemiSlider>,      0.0,    "0" },
        { make<SemiSlider>,      5.0,    "5" },
        { make<SemiSlider>,      7.0,    "7 (5th)" },
        { make<SemiSlider>,      12.0,   "12 (1 Oct)" },
        { make<SemiSlider>,      19.0,   "19 (1 Oct & 5th)" },
        { make<SemiSlider>,      24.0,   "24 (2 Oct)" },
        { make<SemiSlider>,      31.0,   "31 (2 Oct & 5th)" },
        { make<SemiSlider>,      36.0,   "36 (3 Oct)" },
        { make<SemiSlider>,      -5.0,   "-5" },
    };

    for (const auto& c : cases)
    {
        auto slider = c.makeSlider();
        // ZeroToOneSlider divides by the maximum, not by the span: 3.5 of 7.0 gives 0.50 although
        // the minimum is -1.0e6.
        slider->setRange (-1.0e6, c.rangeMaximum);
        slider->snapToAllowedValues = c.snapping;
        EXPECT_EQ (slider->getTextFromValue (c.value), juce::String (c.expected)) << "value " << c.value;
    }
}

} // namespace
} // namespace tonequill
