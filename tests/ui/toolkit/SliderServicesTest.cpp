// What the course screens use of the sliders under their own names: the
// read-only mode, the value a drag returns to, the bubble switch, and
// notches a lesson leaves out.

#include <gtest/gtest.h>
#include "../UiTestHelpers.h"
#include "ui/sliders/FixedSlider.h"

namespace tonequill
{
namespace
{

TEST (SliderServices, TheCourseNamesAreTheSlidersOwnFields)
{
    FixedSlider slider ("cutoff", { 0.0f, 0.5f, 1.0f });
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setRange (0.0, 1.0);
    slider.setMouseDragSensitivity (100);
    slider.setBounds (0, 0, 49, 51);

    slider.editable = false;
    slider.restoreValue = 0.5f;
    slider.showsValueBubble = false;
    EXPECT_FALSE (slider.interactive);
    EXPECT_FLOAT_EQ (slider.heldValue, 0.5f);
    EXPECT_FALSE (slider.showBubble);

    slider.setValue (0.5);
    test::dragBy (slider, { 20.0f, 80.0f }, 0.0f, -50.0f);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.5);
    EXPECT_FALSE (slider.popupDisplay->isOnDesktop());

    slider.interactive = true;
    EXPECT_TRUE (slider.editable);
}

TEST (SliderServices, ALessonCanTakeOutTheNotchesNearAValue)
{
    FixedSlider attack ("aAmpEnv", { 0.0f, 2.0f, 150.0f, 1000.0f, 2500.0f, 10000.0f });
    attack.removeNotchesNear (2.0f);
    EXPECT_EQ (attack.allowedValues, juce::Array<float> ({ 0.0f, 150.0f, 1000.0f, 2500.0f, 10000.0f }));
    EXPECT_FLOAT_EQ (attack.smallestStep, 2.0f);

    FixedSlider close ("fine", { 0.0f, 1.0f, 3.0f, 9.0f });
    close.removeNotchesNear (2.5f);                     // nearer than 1: only 3 goes
    EXPECT_EQ (close.allowedValues, juce::Array<float> ({ 0.0f, 1.0f, 9.0f }));

    FixedSlider single ("single", { 2.0f });
    single.removeNotchesNear (2.0f);                    // no step: nothing is near enough
    EXPECT_EQ (single.allowedValues.size(), 1);
}

} // namespace
} // namespace tonequill
