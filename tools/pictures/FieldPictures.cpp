// Fields: the one-line text box, the tick-box list's light field inside its
// grey frame, and the face of the device settings' boxes.

#include "PictureRegistry.h"
#include "PictureStyle.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    const juce::Colour kFieldTop    { 0xffdcecf7 };
    const juce::Colour kFieldBottom { 0xffeff7fc };
    const juce::Colour kFieldEdge   { 0xff4c5258 };
    const juce::Colour kFrameTop    { 0xff5b5b5b };
    const juce::Colour kFrameBottom { 0xffcfcfcf };

    // Expects an area already moved in by half the outline's width, since the stroke is centred on
    // the area's edge. The fill and inner shadow come first so that the outline covers their rims.
    void drawField (juce::Graphics& g, juce::Rectangle<float> area)
    {
        juce::Path shape;
        shape.addRoundedRectangle (area, 2.0f);
        g.setGradientFill (verticalGradient (kFieldTop, kFieldBottom, area));
        g.fillPath (shape);
        drawInnerShadow (g, shape, 0.3f);
        g.setColour (kFieldEdge);
        g.strokePath (shape, juce::PathStrokeType (1.0f));
    }

    void drawTextField (juce::Graphics& g, const PictureFrame& frame)
    {
        // Everything follows from the frame's size, so the same function serves the 232 x 23 text
        // box, the 190 x 66 list field and the 202 x 23 device box.
        drawField (g, frame.bounds().reduced (0.5f));
    }

    void drawListFrame (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = frame.bounds();
        juce::Path shape;
        shape.addRoundedRectangle (area, 3.0f);
        // The middle is filled as well, with no hole for the list. The light field is a picture of
        // its own, 12 columns narrower and 3 rows lower in height than this one.
        g.setGradientFill (verticalGradient (kFrameTop, kFrameBottom, area));
        g.fillPath (shape);
        g.setColour (kShadow.withAlpha (0.35f));
        g.strokePath (shape, juce::PathStrokeType (1.0f));
    }
}

PictureList getFieldPictures()
{
    return {
        { "textEditorImage", 232, 23, 1, drawTextField },
        { "listInnerImage",  190, 66, 1, drawTextField },
        { "listFrameImage",  202, 69, 1, drawListFrame },
        { "deviceBoxImage",  202, 23, 1, drawTextField },     // the device settings' box face
    };
}

} // namespace tonequill
