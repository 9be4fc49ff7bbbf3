/*
 * Exercises a slider that drags onto a fixed list of notches. Snapping is tested first by calling
 * the snap method directly, then through simulated mouse drags, which should end on the same
 * notches. The remaining tests cover the step sizes derived from the notches and the range, the
 * bounds taken from a picture set, and the value bubble that a press shows and the timer hides.
 */
#include <gtest/gtest.h>
#include "UiTestHelpers.h"
#include "ui/sliders/FixedSlider.h"

namespace tonequill
{
namespace
{

// The gaps are uneven on purpose: 0.25 twice, then 0.5.
const juce::Array<float> kNotches { 0.0f, 0.25f, 0.5f, 1.0f };

TEST (FixedSlider, DraggingSnapsToTheNearestNotchAndHalfWayGoesDown)
{
    FixedSlider slider ("slider", kNotches);

    struct Case { double attempted; double expected; };
    // The middle between 0.25 and 0.5 is 0.375, which goes down, while 0.38 goes up. 0.8 lies past
    // the middle of the last gap, 0.75, and values outside the list land on its end notches.
    const Case cases[] { { 0.37, 0.25 }, { 0.375, 0.25 }, { 0.38, 0.5 }, { 0.8, 1.0 }, { -5.0, 0.0 }, { 7.0, 1.0 } };

    for (const auto& c : cases)
    {
        EXPECT_DOUBLE_EQ (slider.snapValue (c.attempted, juce::Slider::absoluteDrag), c.expected) << c.attempted;
        EXPECT_DOUBLE_EQ (slider.snapValue (c.attempted, juce::Slider::velocityDrag), c.expected) << c.attempted;
        EXPECT_DOUBLE_EQ (slider.snapValue (c.attempted, juce::Slider::notDragging), c.attempted);
    }

    slider.snapToAllowedValues = false;
    EXPECT_DOUBLE_EQ (slider.snapValue (0.37, juce::Slider::absoluteDrag), 0.37);
}

TEST (FixedSlider, WithoutNotchesNothingSnaps)
{
    FixedSlider slider ("responseVolumeKnob", {});
    EXPECT_DOUBLE_EQ (slider.snapValue (0.37, juce::Slider::absoluteDrag), 0.37);
    // -1 stands for no step, as there is no gap to measure.
    EXPECT_FLOAT_EQ (slider.smallestStep, -1.0f);
}

TEST (FixedSlider, ARealDragLandsOnANotchButAValueFromCodeDoesNot)
{
    FixedSlider slider ("slider", kNotches);
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setRange (0.0, 1.0);
    slider.setMouseDragSensitivity (100);      // 100 pixels up for the whole range
    slider.setBounds (0, 0, 40, 40);

    // 37 of 100 pixels attempt 0.37, which is below 0.375 and so falls back to 0.25.
    test::dragBy (slider, { 20.0f, 80.0f }, 0.0f, -37.0f);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.25);

    // A drag adds to the current value, so each one starts again from 0.
    slider.setValue (0.0);
    test::dragBy (slider, { 20.0f, 80.0f }, 0.0f, -38.5f);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.5);

    slider.setValue (0.0);
    slider.snapToAllowedValues = false;
    test::dragBy (slider, { 20.0f, 80.0f }, 0.0f, -37.0f);
    EXPECT_NEAR (slider.getValue(), 0.37, 1.0e-9);

    slider.snapToAllowedValues = true;
    slider.setValue (0.37);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.37);
}

TEST (FixedSlider, SmallestStepAndMidiStep)
{
    EXPECT_FLOAT_EQ (FixedSlider ("s", kNotches).smallestStep, 0.25f);
    EXPECT_FLOAT_EQ (FixedSlider ("s", { 0.0f, 0.2f, 1.0f }).smallestStep, 0.2f);
    // A single notch has no neighbour, so it counts as having no step.
    EXPECT_FLOAT_EQ (FixedSlider ("s", { 3.0f }).smallestStep, -1.0f);

    FixedSlider slider ("s", kNotches);
    slider.setRange (0.0, 1.0);
    EXPECT_FLOAT_EQ (slider.midiStep(), 1.01f / 127.0f);
    slider.setRange (-82.0, 6.0);                           // follows the range set after building
    // The range spans 6 - (-82) = 88.
    EXPECT_FLOAT_EQ (slider.midiStep(), 88.0f * 1.01f / 127.0f);
    EXPECT_FLOAT_EQ (slider.lastMidiValue, 0.0f);
}

TEST (FixedSlider, SizeComesFromTheFirstPicture)
{
    // The later pictures differ in size, so a size taken from one of them would show.
    const PictureSet rings { test::solidPicture (38, 40, juce::Colours::grey),
                             test::solidPicture (50, 50, juce::Colours::green),
                             test::solidPicture (50, 50, juce::Colours::red) };
    FixedSlider slider ("s", kNotches);

    slider.setBoundsFromImage (5, 6);
    EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (5, 6, 0, 0));

    slider.images = &rings;
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setBoundsFromImage (5, 6);
    EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (5, 6, 38, 40));

    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setBoundsFromImage (7, 8);
    // A vertical slider takes only its height from the picture; its width is 20, not 38.
    EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (7, 8, 20, 40));
}

TEST (FixedSlider, TheTimerHidesTheBubble)
{
    FixedSlider slider ("cutoff", kNotches);
    slider.setBounds (0, 0, 40, 40);
    slider.mouseDown (test::makeMouseEvent (slider, { 20.0f, 20.0f }));
    ASSERT_TRUE (slider.popupDisplay->isOnDesktop());

    // Called directly, so the test need not wait for the timer, and while the mouse is still down.
    slider.timerCallback();
    EXPECT_FALSE (slider.popupDisplay->isOnDesktop());
    EXPECT_FALSE (slider.popupDisplay->isVisible());
    slider.mouseUp (test::makeMouseEvent (slider, { 20.0f, 20.0f }));
}

} // namespace
} // namespace tonequill
