// The Quiz screen's pictures: the light grey bar behind every offered
// answer, the green bar that marks the right answer (with a tick at its
// right end) and the red one on a wrong choice (with a cross), both laid over
// the grey bar at its size with the answer's text still readable on them;
// the NEXT and FINISH push buttons and the round close button.

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include "PushButtonDrawing.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    constexpr int kRowWidth = 574, kRowHeight = 40;
    constexpr float kRowCorner = 7.0f;
    constexpr float kMarkSize = 14.0f;

    /** The bar's shape: the row less a pixel for its shadow below. */
    juce::Rectangle<float> getBarArea (const PictureFrame& frame)
    {
        return frame.bounds().reduced (1.0f).withTrimmedBottom (1.0f);
    }

    void drawAnswerRow (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto bar = getBarArea (frame);
        juce::Path shape;
        shape.addRoundedRectangle (bar, kRowCorner);

        drawShadow (g, shape, 0.45f, 2, { 0, 1 });
        g.setGradientFill (verticalGradient (kPlate, kPlateShade, bar));
        g.fillPath (shape);
        g.setColour (kHighlight.withAlpha (0.7f));
        g.drawHorizontalLine ((int) bar.getY() + 1, bar.getX() + kRowCorner, bar.getRight() - kRowCorner);
        g.setColour (kBorder.withAlpha (0.8f));
        g.strokePath (shape, juce::PathStrokeType (1.0f));
    }

    juce::Path makeTick (juce::Rectangle<float> box)
    {
        juce::Path tick;
        tick.startNewSubPath (box.getX(), box.getY() + box.getHeight() * 0.55f);
        tick.lineTo (box.getX() + box.getWidth() * 0.38f, box.getBottom());
        tick.lineTo (box.getRight(), box.getY());
        return tick;
    }

    juce::Path makeCross (juce::Rectangle<float> box)
    {
        juce::Path cross;
        cross.startNewSubPath (box.getTopLeft());
        cross.lineTo (box.getBottomRight());
        cross.startNewSubPath (box.getTopRight());
        cross.lineTo (box.getBottomLeft());
        return cross;
    }

    /** A coloured bar, lighter at the top so that dark text reads on it, and
        its mark in white at the right end. */
    template <bool right>
    void drawMarkedRow (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto colour = right ? kMatchGreen : kMismatchRed;
        const auto bar = getBarArea (frame);
        juce::Path shape;
        shape.addRoundedRectangle (bar, kRowCorner);

        g.setGradientFill (verticalGradient (colour.brighter (0.55f), colour.brighter (0.15f), bar));
        g.fillPath (shape);
        g.setColour (kHighlight.withAlpha (0.45f));
        g.drawHorizontalLine ((int) bar.getY() + 1, bar.getX() + kRowCorner, bar.getRight() - kRowCorner);
        g.setColour (colour.darker (0.5f));
        g.strokePath (shape, juce::PathStrokeType (1.5f));

        const auto markBox = juce::Rectangle<float> (kMarkSize, kMarkSize)
                                 .withCentre ({ bar.getRight() - kRowCorner - kMarkSize * 0.5f - 4.0f, bar.getCentreY() });
        const auto mark = right ? makeTick (markBox) : makeCross (markBox.reduced (1.5f));
        const juce::PathStrokeType stroke (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        g.setColour (colour.darker (0.6f).withAlpha (0.5f));
        g.strokePath (mark, stroke, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (kHighlight);
        g.strokePath (mark, stroke);
    }

    //==============================================================================
    constexpr float kPushCorner = 6.0f;
    constexpr float kPushFontHeight = 15.0f;

    template <bool finish, bool pressed>
    void drawPushButton (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto labelArea = PushButtonDrawing::drawPlate (g, frame, kPushCorner, pressed);
        PushButtonDrawing::drawLabel (g, finish ? "FINISH" : "NEXT", labelArea, kPushFontHeight, pressed);
    }

    template <bool pressed>
    void drawCloseButton (juce::Graphics& g, const PictureFrame& frame)
    {
        PushButtonDrawing::drawCloseButton (g, frame, pressed);
    }
}

PictureList getQuizPictures()
{
    return {
        { "quizAnswerRow",  kRowWidth, kRowHeight, 1, drawAnswerRow },
        { "quizCorrectRow", kRowWidth, kRowHeight, 1, drawMarkedRow<true> },
        { "quizWrongRow",   kRowWidth, kRowHeight, 1, drawMarkedRow<false> },
        { "quizNext",       85, 44, 1, drawPushButton<false, false> },
        { "quizNextDown",   85, 44, 1, drawPushButton<false, true> },
        { "quizFinish",     85, 44, 1, drawPushButton<true, false> },
        { "quizFinishDown", 85, 44, 1, drawPushButton<true, true> },
        { "quizClose",      30, 31, 1, drawCloseButton<false> },
        { "quizCloseDown",  30, 31, 1, drawCloseButton<true> },
    };
}

} // namespace tonequill
