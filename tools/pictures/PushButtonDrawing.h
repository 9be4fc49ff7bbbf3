#pragma once

// The grey push button that the message box's keyword buttons and the play
// and stop buttons share: a light rounded plate with a soft shadow, its word
// in dark capitals; pressed, the plate sinks a pixel, darkens and loses its
// shadow. The switches among them carry a round lamp, grey when off and
// green when on. The screens' round close button is drawn in the same greys.

#include "PictureRegistry.h"

namespace tonequill::PushButtonDrawing
{

/** The plate of a push button filling the frame, less room for its shadow. */
juce::Rectangle<float> getPlateArea (const PictureFrame& frame, bool pressed);

/** Draws the plate with its shadow; returns the area left for its label. */
juce::Rectangle<float> drawPlate (juce::Graphics& g, const PictureFrame& frame, float cornerSize, bool pressed);

/** The colour of a button's label and symbols. */
juce::Colour getLabelColour (bool pressed);

/** Draws a word centred in the area, squeezed sideways when it is too long. */
void drawLabel (juce::Graphics& g, const juce::String& word, juce::Rectangle<float> area,
                float fontHeight, bool pressed);

/** A round lamp in the area: lit green or grey, a little deeper when pressed. */
void drawLamp (juce::Graphics& g, juce::Rectangle<float> lamp, bool lit, bool pressed);

/** The round close button of the screens: a light disc with a dark X. */
void drawCloseButton (juce::Graphics& g, const PictureFrame& frame, bool pressed);

} // namespace tonequill::PushButtonDrawing
