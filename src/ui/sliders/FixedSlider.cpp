/*
 * Turns a drag into one of a list of allowed values and shares the mouse press between the
 * MIDI-learn menu and the inherited slider. The constructor measures the smallest gap between
 * neighbours, which removeNotchesNear later uses as its radius.
 */
#include "FixedSlider.h"
#include "ui/widgets/MidiLearnMenu.h"

namespace tonequill
{

namespace
{
    constexpr int kVerticalSliderWidth = 20;
    constexpr float kMidiSteps = 127.0f;
    constexpr float kMidiStepMargin = 1.01f;
}

FixedSlider::FixedSlider (const juce::String& name, const juce::Array<float>& values)
    : MySlider (name),
      allowedValues (values)
{
    // The values must be in ascending order. The first gap replaces the -1 and later ones only a
    // larger gap: 0, 12, 19 give 12, then 7.
    for (int i = 1; i < allowedValues.size(); ++i)
    {
        const auto gap = allowedValues[i] - allowedValues[i - 1];

        if (smallestStep > gap || smallestStep < 0.0f)
            smallestStep = gap;
    }

    lastMidiValue = (float) getValue();
}

FixedSlider::~FixedSlider()
{
    stopTimer();
}

void FixedSlider::setBoundsFromImage (int x, int y)
{
    const auto picture = getPictureForState (images, 0);
    const auto width = getSliderStyle() == juce::Slider::LinearVertical ? kVerticalSliderWidth : picture.getWidth();
    setBounds (x, y, width, picture.getHeight());
}

float FixedSlider::midiStep() const
{
    return (float) (getMaximum() - getMinimum()) / kMidiSteps * kMidiStepMargin;
}

void FixedSlider::mouseDown (const juce::MouseEvent& event)
{
    if (MidiLearnMenu::isMenuClick (event))
        MidiLearnMenu::show (*this, parameterIndex, lockState.load());
    else
        MySlider::mouseDown (event);
}

juce::String FixedSlider::getTextFromValue (double value)
{
    return juce::String (value, 2);
}

double FixedSlider::snapValue (double attemptedValue, juce::Slider::DragMode dragMode)
{
    if (dragMode == juce::Slider::notDragging || ! snapToAllowedValues || allowedValues.isEmpty())
        return attemptedValue;

    // Goes from the top down, so the first midpoint passed decides. With 0, 12, 19 the midpoints
    // are 15.5 and 6: 14 fails the first, passes the second and becomes 12.
    for (int i = allowedValues.size() - 1; i >= 1; --i)
    {
        const auto below = (double) allowedValues[i - 1];
        const auto above = (double) allowedValues[i];

        if (attemptedValue > below + std::abs (above - below) * 0.5)
            return above;
    }

    return allowedValues.getFirst();
}

void FixedSlider::timerCallback()
{
    hideBubble();
    // One shot: without this the timer would go on hiding later bubbles.
    stopTimer();
}

void FixedSlider::removeNotchesNear (float value)
{
    // A notch exactly one smallest step away stays. With fewer than two notches at construction
    // the step is -1 and nothing is removed.
    allowedValues.removeIf ([this, value] (float notch) { return std::abs (notch - value) < smallestStep; });
}

} // namespace tonequill
