#pragma once

// The synth panel's slider: a MySlider whose drag snaps to a list of allowed
// values (the notches), whose bubble shows its value as text, and whose right
// click opens the MIDI-learn menu. The value-text sliders derive from it and
// replace only getTextFromValue. Message thread.

#include "MySlider.h"

namespace tonequill
{

class FixedSlider : public MySlider,
                    public juce::Timer
{
public:
    FixedSlider (const juce::String& name, const juce::Array<float>& allowedValues);
    ~FixedSlider() override;

    /** Bounds at (x, y) with the size of the first picture (0 x 0 without
        one); a vertical slider is always 20 wide. */
    void setBoundsFromImage (int x, int y);

    /** How close a MIDI controller value must come to an allowed value to
        count as reaching it: one controller step of the current range, and 1 %. */
    float midiStep() const;

    /** A right click (or control-click) opens the MIDI-learn menu; any other
        click is the slider's own. */
    void mouseDown (const juce::MouseEvent&) override;

    /** The value with two decimals. */
    juce::String getTextFromValue (double value) override;

    /** While dragging with snapping on: the nearest allowed value, the lower
        one when exactly half-way. Otherwise, or without allowed values, the
        attempted value itself. */
    double snapValue (double attemptedValue, juce::Slider::DragMode) override;

    /** Hides the bubble. */
    void timerCallback() override;

    /** Removes every notch nearer to the value than the smallest step (a
        lesson that leaves out one setting); the smallest step keeps the size
        it had when the slider was built. */
    void removeNotchesNear (float value);

    //==============================================================================
    bool snapToAllowedValues = true;
    juce::Array<float> allowedValues;
    float smallestStep = -1.0f;     // the smallest gap between neighbouring notches; -1 with fewer than two
    float lastMidiValue = 0.0f;     // written and read by the panel's MIDI mapping

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixedSlider)
};

} // namespace tonequill
