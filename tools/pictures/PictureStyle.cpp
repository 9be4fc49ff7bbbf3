/*
 * Supplies the colours, gradients, edge effects and fonts that the drawing functions share. A
 * drawing function builds a path, lays the drop shadow or lower highlight first, fills the path
 * over it, and puts the inner shadow on last. Typefaces are loaded on first use and kept for the
 * rest of the run, in a cache without a lock.
 */
#include "PictureStyle.h"
#include <iostream>
#include <map>

namespace tonequill::PictureStyle
{

// State 0 is grey, 1 green and 2 red. Others are clamped to the nearest end, so -1 gives grey and
// 7 gives red.
juce::Colour greyStateColour (int state)
{
    const juce::Colour colours[] { kPlainGrey, kMatchGreen, kMismatchRed };
    return colours[juce::jlimit (0, 2, state)];
}

juce::Colour blueStateColour (int state)
{
    const juce::Colour colours[] { kPlainBlue, kMatchGreen, kMismatchRed };
    return colours[juce::jlimit (0, 2, state)];
}

// The ends are positions in the picture, not offsets within the shape, so pass the area where the
// shape is really drawn: y 1 and height 28 run from 1 to 29.
juce::ColourGradient verticalGradient (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> area)
{
    return juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom());
}

juce::ColourGradient horizontalGradient (juce::Colour left, juce::Colour right, juce::Rectangle<float> area)
{
    return juce::ColourGradient::horizontal (left, area.getX(), right, area.getRight());
}

// The blurred shape is painted whole, its middle included, so call this before filling the shape.
void drawShadow (juce::Graphics& g, const juce::Path& shape, float alpha, int radius, juce::Point<int> offset)
{
    juce::DropShadow (kShadow.withAlpha (alpha), radius, offset).drawForPath (g, shape);
}

// Fills a copy one pixel lower. The shape's own fill must follow, leaving just a thin light edge
// below it. The current colour stays changed.
void drawLowerHighlight (juce::Graphics& g, const juce::Path& shape, float alpha)
{
    g.setColour (kHighlight.withAlpha (alpha));
    g.fillPath (shape, juce::AffineTransform::translation (0.0f, 1.0f));
}

void drawInnerShadow (juce::Graphics& g, const juce::Path& shape, float alpha)
{
    // Restores the caller's clip region and colour on return.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    g.setColour (kShadow.withAlpha (alpha));
    // Moved down one pixel, the line falls inside the clip along the top edge and outside it along
    // the bottom, so only the upper rim darkens.
    g.strokePath (shape, juce::PathStrokeType (1.5f), juce::AffineTransform::translation (0.0f, 1.0f));
}

juce::Font getPictureFont (PictureFace face, float height)
{
    // Indexed by the PictureFace value, so the order must match that enum.
    static const char* const files[] {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    };

    static std::map<PictureFace, juce::Typeface::Ptr> loaded;
    // A face not seen before gets a null entry here; assigning through the reference below fills
    // the cache.
    auto& typeface = loaded[face];

    if (typeface == nullptr)
    {
        juce::MemoryBlock data;

        if (! juce::File (files[(int) face]).loadFileAsData (data))
        {
            std::cerr << "Cannot read the font " << files[(int) face] << std::endl;
            std::exit (1);
        }

        typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }

    return juce::Font (typeface).withHeight (height);
}

} // namespace tonequill::PictureStyle
