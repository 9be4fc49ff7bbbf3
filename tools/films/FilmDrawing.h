#pragma once

// What the film screens are drawn with: the program's embedded pictures (the
// module background and every button the program carries), push buttons
// drawn as the picture generator draws them for the screens whose pictures
// the program does not carry yet, the close button and labels in the
// embedded faces. Message thread of the film maker.

#include <juce_graphics/juce_graphics.h>

namespace tonequill::FilmDrawing
{

// The screens' colours, as the program's screens use them.
const juce::Colour kWindow         { 0xffebebeb };   // the main window around the modules
const juce::Colour kLabel          { 0xffd8d8d8 };   // light label text on the dark background
const juce::Colour kAccent         { 0xff5db6d4 };   // the Home screen's captions
const juce::Colour kDarkText       { 0xff434343 };
const juce::Colour kStarBlue       { 0xff4aa3d8 };

/** A font of the embedded "Arial" face. */
juce::Font arial (float height, bool bold = false);

/** The module area's background picture, stretched over the rectangle. */
void drawModuleBackground (juce::Graphics& g, juce::Rectangle<int> area);

/** A grey push button with its word, as the program's START, NEXT, EXIT... pictures. */
void drawPushButton (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& word,
                     float fontHeight = 14.0f, float cornerSize = 6.0f);

/** A push button with a lamp before its words (MY PATCH, DEMONSTRATION, FIXED...). */
void drawLampButton (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& words, bool lit,
                     float fontHeight = 10.0f);

/** The round grey close button with its cross. */
void drawCloseButton (juce::Graphics& g, juce::Rectangle<int> area);

/** An embedded picture at its own size with its top-left corner at the
    point; its bounds, or an empty rectangle when the program has no such
    picture (then nothing is drawn). */
juce::Rectangle<int> drawPicture (juce::Graphics& g, const juce::String& name, juce::Point<int> topLeft);

/** Text in the embedded "Arial" face. */
void drawLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float height,
                juce::Colour colour, juce::Justification justification = juce::Justification::centredLeft,
                bool bold = false, int maximumLines = 1);

/** A five-pointed star filling the square. */
void drawStar (juce::Graphics& g, juce::Rectangle<float> square, juce::Colour fill);

} // namespace tonequill::FilmDrawing
