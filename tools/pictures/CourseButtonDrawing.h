#pragma once

// The word buttons of the course's screens and result panel (START LESSON,
// NEXT LESSON, TRY AGAIN, EXIT, NEXT): a rounded plate with its words in
// capitals, one or two lines. The blue plate is the button that moves the
// user on; the grey one is the message box's push button. Pressed, the plate
// sinks a pixel and darkens.

#include "PictureRegistry.h"

namespace tonequill::CourseButtonDrawing
{

enum class Plate { blue, grey };

/** Draws the plate filling the frame (less room for its shadow) and the
    lines of text centred on it, at the font height given. */
void drawWordButton (juce::Graphics& g, const PictureFrame& frame, Plate plate, bool pressed,
                     const juce::StringArray& lines, float fontHeight);

/** A five-pointed star filling the area, point up, with slightly rounded points. */
juce::Path makeStar (juce::Rectangle<float> area);

} // namespace tonequill::CourseButtonDrawing
