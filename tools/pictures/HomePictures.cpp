// The Home screen: the START LESSON button (normal and pressed), the dark
// strip behind the progress row, the progress bar in three layers (the empty
// track, the blue fill of which the screen draws the passed share from the
// left, and the gloss laid over both), the box behind the lesson count with
// its own gloss, and the plate behind the next lesson's name.
//
// The track, the fill and the gloss share one outline, so that a fill cut at
// any width sits inside the track and under the gloss.

#include "CourseButtonDrawing.h"
#include "PictureRegistry.h"
#include "PictureStyle.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;
    using CourseButtonDrawing::Plate;

    const juce::Colour kStripTop     { 0xff1d1e20 };
    const juce::Colour kStripBottom  { 0xff2b2c2f };
    const juce::Colour kTrackTop     { 0xff0c0d0e };
    const juce::Colour kTrackBottom  { 0xff232427 };
    const juce::Colour kFillTop      { 0xff7fd3f2 };
    const juce::Colour kFillMiddle   { 0xff3aa6dc };
    const juce::Colour kFillBottom   { 0xff1d6e9e };
    const juce::Colour kBoxTop       { 0xff101113 };
    const juce::Colour kBoxBottom    { 0xff26272a };
    const juce::Colour kPlateTop     { 0xff18191b };
    const juce::Colour kPlateBottom  { 0xff2c2d30 };

    constexpr float kStripCorner = 7.0f;
    constexpr float kBarCorner = 6.0f;
    constexpr float kPlateCorner = 9.0f;
    constexpr float kStartFontHeight = 17.0f;

    juce::Path rounded (juce::Rectangle<float> area, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (area, corner);
        return p;
    }

    /** A recessed dark plate: a light lower rim, the gradient, a shadow inside its top. */
    void drawRecess (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour top, juce::Colour bottom)
    {
        const auto shape = rounded (area, corner);
        g.setColour (kHighlight.withAlpha (0.07f));
        g.fillPath (shape, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setGradientFill (verticalGradient (top, bottom, area));
        g.fillPath (shape);
        drawInnerShadow (g, shape, 0.7f);
        g.setColour (kShadow.withAlpha (0.8f));
        g.strokePath (shape, juce::PathStrokeType (1.0f));
    }

    juce::Rectangle<float> barArea (const PictureFrame& frame)
    {
        return frame.bounds().reduced (1.5f, 2.5f);
    }

    //==============================================================================
    template <bool pressed>
    void drawStart (juce::Graphics& g, const PictureFrame& frame)
    {
        CourseButtonDrawing::drawWordButton (g, frame, Plate::blue, pressed, { "START LESSON" }, kStartFontHeight);
    }

    void drawProgressPlate (juce::Graphics& g, const PictureFrame& frame)
    {
        drawRecess (g, frame.bounds().reduced (0.5f, 1.0f), kStripCorner, kStripTop, kStripBottom);
    }

    void drawBarTrack (juce::Graphics& g, const PictureFrame& frame)
    {
        drawRecess (g, barArea (frame), kBarCorner, kTrackTop, kTrackBottom);
    }

    void drawBarFill (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = barArea (frame).reduced (1.0f);
        const auto shape = rounded (area, kBarCorner - 1.0f);
        juce::ColourGradient fill (kFillTop, 0.0f, area.getY(), kFillBottom, 0.0f, area.getBottom(), false);
        fill.addColour (0.45, kFillMiddle);
        g.setGradientFill (fill);
        g.fillPath (shape);
        g.setColour (kFillBottom.darker (0.5f));
        g.strokePath (shape, juce::PathStrokeType (1.0f));
    }

    void drawBarGloss (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = barArea (frame).reduced (2.0f);
        juce::Path upper;
        upper.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight() * 0.46f,
                                   kBarCorner - 2.0f, kBarCorner - 2.0f, true, true, false, false);
        g.setGradientFill (verticalGradient (kHighlight.withAlpha (0.30f), kHighlight.withAlpha (0.05f), upper.getBounds()));
        g.fillPath (upper);
    }

    void drawCountBox (juce::Graphics& g, const PictureFrame& frame)
    {
        drawRecess (g, barArea (frame), kBarCorner, kBoxTop, kBoxBottom);
    }

    void drawCountGloss (juce::Graphics& g, const PictureFrame& frame)
    {
        drawBarGloss (g, frame);
    }

    void drawNamePlate (juce::Graphics& g, const PictureFrame& frame)
    {
        drawRecess (g, frame.bounds().reduced (1.0f, 1.5f), kPlateCorner, kPlateTop, kPlateBottom);
    }
}

PictureList getHomePictures()
{
    return {
        { "homeStart",          147, 64, 1, drawStart<false> },
        { "homeStartDown",      147, 64, 1, drawStart<true> },
        { "homeProgressPlate",  598, 50, 1, drawProgressPlate },
        { "homeBarTrack",       516, 34, 1, drawBarTrack },
        { "homeBarFill",        516, 34, 1, drawBarFill },
        { "homeBarGloss",       516, 34, 1, drawBarGloss },
        { "homeCountBox",        70, 34, 1, drawCountBox },
        { "homeCountGloss",      70, 34, 1, drawCountGloss },
        { "homeNamePlate",      461, 55, 1, drawNamePlate },
    };
}

} // namespace tonequill
