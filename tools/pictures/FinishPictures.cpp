// The result panel of a lesson or quiz: the plate (a light upper band for the
// score and the comment, a dark lower band for the buttons), the row of three
// grey stars with the one lit star the panel draws over each earned star, the
// word buttons (NEXT LESSON and TRY AGAIN large and blue, EXIT, a small TRY
// AGAIN and a small NEXT LESSON grey), and the two share buttons: neutral
// icons of our own, a share sign and a paper plane, on grey plates.
//
// The panel draws the star row at 326 across the plate and lit star i at
// 349 + 17 i, so the grey stars are centred 7, 24 and 41 across the row, under
// the centres of the lit ones.

#include "CourseButtonDrawing.h"
#include "PictureRegistry.h"
#include "PictureStyle.h"
#include "PushButtonDrawing.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;
    using CourseButtonDrawing::Plate;

    const juce::Colour kUpperTop     { 0xfff4f4f4 };
    const juce::Colour kUpperBottom  { 0xffdadada };
    const juce::Colour kLowerTop     { 0xff3b3c3f };
    const juce::Colour kLowerBottom  { 0xff222325 };
    const juce::Colour kPlateRim     { 0xff151516 };
    const juce::Colour kGreyStar     { 0xffb9b9b9 };
    const juce::Colour kGreyStarRim  { 0xff8e8e8e };
    const juce::Colour kLitTop       { 0xff8adcf8 };
    const juce::Colour kLitBottom    { 0xff2586c4 };
    const juce::Colour kLitRim       { 0xff135a88 };

    constexpr float kPlateCorner = 10.0f;
    constexpr float kUpperBandHeight = 150.0f;
    constexpr float kBigFontHeight = 15.0f;
    constexpr float kSmallFontHeight = 12.0f;
    const float kRowStarCentres[] { 7.0f, 24.0f, 41.0f };
    constexpr float kRowStarSize = 15.0f;

    //==============================================================================
    void drawPlate (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = frame.bounds().reduced (1.0f);
        juce::Path shape;
        shape.addRoundedRectangle (area, kPlateCorner);
        g.setColour (kPlateRim);
        g.fillPath (shape);

        const auto inner = area.reduced (2.0f);
        const auto upper = inner.withHeight (kUpperBandHeight);
        const auto lower = inner.withTrimmedTop (kUpperBandHeight);

        juce::Path upperShape;
        upperShape.addRoundedRectangle (upper.getX(), upper.getY(), upper.getWidth(), upper.getHeight(),
                                        kPlateCorner - 2.0f, kPlateCorner - 2.0f, true, true, false, false);
        g.setGradientFill (verticalGradient (kUpperTop, kUpperBottom, upper));
        g.fillPath (upperShape);

        juce::Path lowerShape;
        lowerShape.addRoundedRectangle (lower.getX(), lower.getY(), lower.getWidth(), lower.getHeight(),
                                        kPlateCorner - 2.0f, kPlateCorner - 2.0f, false, false, true, true);
        g.setGradientFill (verticalGradient (kLowerTop, kLowerBottom, lower));
        g.fillPath (lowerShape);

        // The seam between the bands: a dark line with a light one under it.
        g.setColour (kShadow.withAlpha (0.55f));
        g.fillRect (lower.getX(), lower.getY(), lower.getWidth(), 1.0f);
        g.setColour (kHighlight.withAlpha (0.12f));
        g.fillRect (lower.getX(), lower.getY() + 1.0f, lower.getWidth(), 1.0f);
    }

    void drawStarRow (juce::Graphics& g, const PictureFrame& frame)
    {
        for (const auto centre : kRowStarCentres)
        {
            const auto star = CourseButtonDrawing::makeStar ({ centre - kRowStarSize * 0.5f, 1.5f, kRowStarSize, kRowStarSize });
            g.setColour (kGreyStar);
            g.fillPath (star);
            g.setColour (kGreyStarRim);
            g.strokePath (star, juce::PathStrokeType (1.0f));
        }

        juce::ignoreUnused (frame);
    }

    void drawLitStar (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto star = CourseButtonDrawing::makeStar (frame.bounds().reduced (0.5f));
        g.setGradientFill (verticalGradient (kLitTop, kLitBottom, star.getBounds()));
        g.fillPath (star);
        g.setColour (kLitRim);
        g.strokePath (star, juce::PathStrokeType (1.0f));
    }

    template <Plate plate, bool pressed>
    void drawNextLesson (juce::Graphics& g, const PictureFrame& frame)
    {
        const bool big = plate == Plate::blue;
        CourseButtonDrawing::drawWordButton (g, frame, plate, pressed, { "NEXT", "LESSON" },
                                             big ? kBigFontHeight : kSmallFontHeight);
    }

    template <Plate plate, bool pressed>
    void drawTryAgain (juce::Graphics& g, const PictureFrame& frame)
    {
        if (plate == Plate::blue)
            CourseButtonDrawing::drawWordButton (g, frame, plate, pressed, { "TRY", "AGAIN" }, kBigFontHeight);
        else
            CourseButtonDrawing::drawWordButton (g, frame, plate, pressed, { "TRY AGAIN" }, kSmallFontHeight);
    }

    template <bool pressed>
    void drawExit (juce::Graphics& g, const PictureFrame& frame)
    {
        CourseButtonDrawing::drawWordButton (g, frame, Plate::grey, pressed, { "EXIT" }, kSmallFontHeight + 1.0f);
    }

    //==============================================================================
    // The share icons: drawn in the label colour of a grey push button.

    /** Three dots joined by two lines, the common sign for sharing. */
    juce::Path makeShareSign (juce::Point<float> centre, float size)
    {
        const auto r = size * 0.16f;
        const juce::Point<float> left { centre.x - size * 0.36f, centre.y };
        const juce::Point<float> top { centre.x + size * 0.34f, centre.y - size * 0.34f };
        const juce::Point<float> bottom { centre.x + size * 0.34f, centre.y + size * 0.34f };

        juce::Path lines;
        lines.startNewSubPath (left);
        lines.lineTo (top);
        lines.startNewSubPath (left);
        lines.lineTo (bottom);

        juce::Path sign;
        juce::PathStrokeType (size * 0.09f).createStrokedPath (sign, lines);
        for (const auto dot : { left, top, bottom })
            sign.addEllipse (dot.x - r, dot.y - r, 2.0f * r, 2.0f * r);
        return sign;
    }

    /** A paper plane flying up to the right: sending a message. */
    juce::Path makePaperPlane (juce::Point<float> centre, float size)
    {
        const auto h = size * 0.5f;
        juce::Path plane;
        plane.startNewSubPath (centre.x - h, centre.y + h * 0.05f);
        plane.lineTo (centre.x + h, centre.y - h * 0.7f);
        plane.lineTo (centre.x + h * 0.25f, centre.y + h * 0.75f);
        plane.lineTo (centre.x - h * 0.05f, centre.y + h * 0.2f);
        plane.closeSubPath();
        return plane;
    }

    template <bool plane, bool pressed>
    void drawShareButton (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = PushButtonDrawing::drawPlate (g, frame, 6.0f, pressed);
        const auto size = area.getHeight() * 0.62f;
        const auto icon = plane ? makePaperPlane (area.getCentre(), size) : makeShareSign (area.getCentre(), size);
        g.setColour (kHighlight.withAlpha (pressed ? 0.25f : 0.6f));
        g.fillPath (icon, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (PushButtonDrawing::getLabelColour (pressed));
        g.fillPath (icon);
    }
}

PictureList getFinishPictures()
{
    return {
        { "finishPlate",            603, 274, 1, drawPlate },
        { "finishStarRow",           49,  18, 1, drawStarRow },
        { "finishStar",              18,  18, 1, drawLitStar },
        { "finishNextLesson",       107,  71, 1, drawNextLesson<Plate::blue, false> },
        { "finishNextLessonDown",   107,  71, 1, drawNextLesson<Plate::blue, true> },
        { "finishExit",              85,  44, 1, drawExit<false> },
        { "finishExitDown",          85,  44, 1, drawExit<true> },
        { "finishTryAgainSmall",     85,  44, 1, drawTryAgain<Plate::grey, false> },
        { "finishTryAgainSmallDown", 85,  44, 1, drawTryAgain<Plate::grey, true> },
        { "finishTryAgainBig",      107,  71, 1, drawTryAgain<Plate::blue, false> },
        { "finishTryAgainBigDown",  107,  71, 1, drawTryAgain<Plate::blue, true> },
        { "finishShareFirst",        57,  32, 1, drawShareButton<false, false> },
        { "finishShareFirstDown",    57,  32, 1, drawShareButton<false, true> },
        { "finishShareSecond",       57,  32, 1, drawShareButton<true, false> },
        { "finishShareSecondDown",   57,  32, 1, drawShareButton<true, true> },
        { "finishNextSmall",         85,  44, 1, drawNextLesson<Plate::grey, false> },
        { "finishNextSmallDown",     85,  44, 1, drawNextLesson<Plate::grey, true> },
    };
}

} // namespace tonequill
