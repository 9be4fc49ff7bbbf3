#pragma once

// The one palette and the few drawing habits every picture shares, so that
// the widgets of all families look like parts of one instrument: light grey
// plates, dark charcoal knobs and slots, soft shadows falling down, and the
// three match colours (blue plain, green matched, red differs).

#include <juce_graphics/juce_graphics.h>

namespace tonequill::PictureStyle
{

// Plates and frames.
const juce::Colour kPlate          { 0xffededed };  // the panel's light grey plates
const juce::Colour kPlateShade     { 0xffd4d4d4 };
const juce::Colour kBorder         { 0xff555555 };  // outer frames
const juce::Colour kDivider        { 0xff363636 };  // dividers, dark slots
const juce::Colour kHighlight      { 0xffffffff };
const juce::Colour kShadow         { 0xff000000 };  // used with low alpha

// Controls.
const juce::Colour kKnobBodyTop    { 0xff9fa2a7 };  // mid grey: the light pointer and
const juce::Colour kKnobBodyBottom { 0xff55585d };  // the drawn black notch both show
const juce::Colour kPointer        { 0xfff4f4f2 };
const juce::Colour kScaleDot       { 0xff5e5e5e };
const juce::Colour kCapTop         { 0xfff7f7f7 };
const juce::Colour kCapBottom      { 0xffb4b4b4 };
const juce::Colour kGrip           { 0xff2a2a2a };
const juce::Colour kSlotTop        { 0xff1b1b1b };
const juce::Colour kSlotBottom     { 0xff3d3d3d };
const juce::Colour kText           { 0xff393939 };

// Match states: index 0 plain, 1 matches the target, 2 differs.
const juce::Colour kPlainGrey      { 0xff9a9a9a };
const juce::Colour kPlainBlue      { 0xff4aa3d8 };
const juce::Colour kMatchGreen     { 0xff4fb848 };
const juce::Colour kMismatchRed    { 0xffdc4436 };
const juce::Colour kLightBlue      { 0xff7ccbe8 };
const juce::Colour kTeal           { 0xff6fd8cb };

/** The state colour of a three-picture set whose plain state is grey. */
juce::Colour greyStateColour (int state);

/** The state colour of a three-picture set whose plain state is blue. */
juce::Colour blueStateColour (int state);

/** A vertical gradient from top to bottom over the rectangle. */
juce::ColourGradient verticalGradient (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> area);

/** A horizontal gradient from left to right over the rectangle. */
juce::ColourGradient horizontalGradient (juce::Colour left, juce::Colour right, juce::Rectangle<float> area);

/** A soft shadow of the shape, offset downwards, drawn before the shape. */
void drawShadow (juce::Graphics& g, const juce::Path& shape, float alpha, int radius, juce::Point<int> offset);

/** Before a recessed shape is filled: a light rim one pixel below it, as if
    the plate's edge caught the light. */
void drawLowerHighlight (juce::Graphics& g, const juce::Path& shape, float alpha = 0.8f);

/** After a recessed shape is filled: a dark line inside its upper edge. */
void drawInnerShadow (juce::Graphics& g, const juce::Path& shape, float alpha = 0.5f);

/** Faces for text drawn into pictures, read from the fonts the build machine
    has (the same free families the program embeds). */
enum class PictureFace { sans, sansBold, arial, arialBold };

juce::Font getPictureFont (PictureFace face, float height);

} // namespace tonequill::PictureStyle
