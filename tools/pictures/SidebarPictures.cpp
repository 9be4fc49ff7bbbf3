// The table of contents: the dark groove along its right edge, the arrows of
// a closed and an open level, a level's star bar in three layers (back, the
// blue fill of which the row draws the earned share from the left, and the
// gloss), a lesson's GO button (grey, and dark with a blue GO while its
// lesson is open or its question is up), the padlock of a locked lesson, the
// three empty stars with the one lit star drawn over each earned one, and the
// half-filled circle of a challenge left half done.
//
// A lesson row draws the empty stars at 259 across and lit star i at
// 257 + 14 i, one pixel higher: the empty stars are centred 5.5, 19.5 and
// 33.5 across their picture, under the centres of the lit ones.

#include "CourseButtonDrawing.h"
#include "PictureRegistry.h"
#include "PictureStyle.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    const juce::Colour kGrooveDark   { 0xff1c1c1c };
    const juce::Colour kGrooveLight  { 0xff4d4d4d };
    const juce::Colour kArrow        { 0xff5db6d4 };
    const juce::Colour kBarBack      { 0xff1e1e1f };
    const juce::Colour kBarFillTop   { 0xff7fd3f2 };
    const juce::Colour kBarFillBot   { 0xff2385c0 };
    const juce::Colour kGoTop        { 0xffd9d9d9 };
    const juce::Colour kGoBottom     { 0xff9d9d9d };
    const juce::Colour kGoText       { 0xff2f2f2f };
    const juce::Colour kGoActiveTop  { 0xff202122 };
    const juce::Colour kGoActiveBot  { 0xff333436 };
    // The same blue as kArrow but written out separately, so a change to one does not reach the
    // other.
    const juce::Colour kGoActiveText { 0xff5db6d4 };
    const juce::Colour kLockBody     { 0xffb8b8b8 };
    const juce::Colour kLockShackle  { 0xff8a8a8a };
    // Also the dark ground of the progress mark, so changing it alters the unfilled half of that
    // circle too.
    const juce::Colour kEmptyStar    { 0xff232324 };
    const juce::Colour kEmptyRim     { 0xff111112 };
    const juce::Colour kLitTop       { 0xff8adcf8 };
    const juce::Colour kLitBottom    { 0xff2586c4 };
    const juce::Colour kMarkFill     { 0xffe3a33a };

    constexpr float kBarCorner = 4.0f;
    constexpr float kGoCorner = 4.0f;
    constexpr float kGoFontHeight = 11.0f;
    // These follow from the row's positions: a lit star 15 wide drawn at 257 has its centre at
    // 264.5, which is 5.5 into a picture drawn at 259. The step of 14 is the row's step between
    // lit stars, so neither can change alone.
    const float kEmptyStarCentres[] { 5.5f, 19.5f, 33.5f };
    constexpr float kEmptyStarSize = 11.5f;

    juce::Path rounded (juce::Rectangle<float> area, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (area, corner);
        return p;
    }

    //==============================================================================
    void drawEdge (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = frame.bounds();
        g.setGradientFill (horizontalGradient (kGrooveDark, kGrooveLight, area));
        g.fillRect (area);
        // The dark line on the left and the faint light one on the right go over the gradient,
        // each one pixel wide, to give the groove its two edges.
        g.setColour (kShadow.withAlpha (0.6f));
        g.fillRect (area.withWidth (1.0f));
        g.setColour (kHighlight.withAlpha (0.08f));
        // withX moves the rectangle without narrowing it, so the width has to be set as well.
        g.fillRect (area.withX (area.getRight() - 1.0f).withWidth (1.0f));
    }

    template <bool open>
    void drawArrow (juce::Graphics& g, const PictureFrame& frame)
    {
        // In a 9 by 9 picture both triangles have a base of 7 and a depth of 5: open points down
        // from y 2.5 to 7.5, closed points right from x 2.5 to 7.5. The extra 1.5 and 0.5 keep the
        // shallower direction roughly centred.
        const auto a = frame.bounds().reduced (1.0f);
        juce::Path p;
        if (open)
            p.addTriangle (a.getX(), a.getY() + 1.5f, a.getRight(), a.getY() + 1.5f, a.getCentreX(), a.getBottom() - 0.5f);
        else
            p.addTriangle (a.getX() + 1.5f, a.getY(), a.getX() + 1.5f, a.getBottom(), a.getRight() - 0.5f, a.getCentreY());
        g.setColour (kArrow);
        g.fillPath (p);
    }

    // The outline that all three bar layers start from, so that they line up when laid over each
    // other. For 40 by 13 it is 39 by 10, with 1.5 pixels free above and below.
    juce::Rectangle<float> barShape (const PictureFrame& frame)
    {
        return frame.bounds().reduced (0.5f, 1.5f);
    }

    void drawBarBack (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto shape = rounded (barShape (frame), kBarCorner);
        g.setColour (kHighlight.withAlpha (0.08f));
        // The light copy lies one pixel lower and is painted first; the dark fill then leaves only
        // a thin rim of it showing along the bottom, for which the free space below the bar is
        // needed.
        g.fillPath (shape, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (kBarBack);
        g.fillPath (shape);
        drawInnerShadow (g, shape, 0.6f);
    }

    void drawBarFill (juce::Graphics& g, const PictureFrame& frame)
    {
        // One pixel inside the back, so a dark border stays visible around the blue; the corner
        // radius shrinks by the same pixel to keep the curves parallel. As the gradient runs only
        // from top to bottom, a share cut off at any width keeps the same colours.
        const auto area = barShape (frame).reduced (1.0f);
        g.setGradientFill (verticalGradient (kBarFillTop, kBarFillBot, area));
        g.fillPath (rounded (area, kBarCorner - 1.0f));
    }

    void drawBarGloss (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = barShape (frame).reduced (1.5f);
        juce::Path upper;
        // Only the two upper corners are rounded; the lower edge is a straight line across the
        // middle of the bar, where the gloss ends.
        upper.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight() * 0.5f,
                                   kBarCorner - 1.5f, kBarCorner - 1.5f, true, true, false, false);
        g.setColour (kHighlight.withAlpha (0.22f));
        g.fillPath (upper);
    }

    template <bool active>
    void drawGo (juce::Graphics& g, const PictureFrame& frame)
    {
        // The plate is the same in both states, so GO does not move when the lesson becomes
        // active; only the colours and the kind of shadow change. In a 30 by 19 picture it is 28
        // by 16, which leaves two pixels below for the shadow.
        const auto plate = frame.bounds().reduced (1.0f).withTrimmedBottom (1.0f);
        const auto shape = rounded (plate, kGoCorner);

        if (! active)
            drawShadow (g, shape, 0.5f, 1, { 0, 1 });

        g.setGradientFill (verticalGradient (active ? kGoActiveTop : kGoTop, active ? kGoActiveBot : kGoBottom, plate));
        g.fillPath (shape);

        if (active)
            drawInnerShadow (g, shape, 0.6f);

        g.setColour (kShadow.withAlpha (0.75f));
        g.strokePath (shape, juce::PathStrokeType (1.0f));

        g.setFont (getPictureFont (PictureFace::arialBold, kGoFontHeight));
        g.setColour (active ? kGoActiveText : kGoText);
        g.drawText ("GO", plate, juce::Justification::centred, false);
    }

    void drawPadlock (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = frame.bounds();
        // The fixed left edge of 1 takes the picture to start at zero. For 13 by 15 the body is 11
        // wide and runs from 6.75 to 14.5 down.
        const juce::Rectangle<float> body (1.0f, area.getHeight() * 0.45f, area.getWidth() - 2.0f, area.getHeight() * 0.55f - 0.5f);

        juce::Path shackle;
        // Angles are measured clockwise from the top, so this runs from the left end over the top
        // to the right end: the upper half of an ellipse centred on the body's top edge. Its
        // height is chosen to peak at 1.5, which keeps the 1.8 pixel stroke inside the picture.
        shackle.addCentredArc (area.getCentreX(), body.getY(), body.getWidth() * 0.32f, body.getY() - 1.5f,
                               0.0f, -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, true);
        g.setColour (kLockShackle);
        g.strokePath (shackle, juce::PathStrokeType (1.8f));

        // Drawn after the shackle so that the body and its outline cover the ends of the arc.
        const auto bodyShape = rounded (body, 1.5f);
        g.setColour (kLockBody);
        g.fillPath (bodyShape);
        g.setColour (kShadow.withAlpha (0.6f));
        g.strokePath (bodyShape, juce::PathStrokeType (0.8f));
        // The keyhole, filled with the shadow colour still set for the outline; a colour change
        // placed between the two would alter it.
        g.fillEllipse (area.getCentreX() - 1.2f, body.getCentreY() - 1.6f, 2.4f, 2.4f);
    }

    // Places the stars by the fixed centres and ignores the frame, so resizing the picture neither
    // moves nor scales them.
    void drawEmptyStars (juce::Graphics& g, const PictureFrame&)
    {
        for (const auto centre : kEmptyStarCentres)
        {
            const auto star = CourseButtonDrawing::makeStar ({ centre - kEmptyStarSize * 0.5f, 0.5f, kEmptyStarSize, kEmptyStarSize });
            g.setColour (kEmptyStar);
            g.fillPath (star);
            g.setColour (kEmptyRim);
            g.strokePath (star, juce::PathStrokeType (0.8f));
        }
    }

    void drawLitStar (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto star = CourseButtonDrawing::makeStar (frame.bounds().reduced (0.5f));
        // The gradient spans the star's own bounds instead of the frame, so its tips get the full
        // range from light to dark.
        g.setGradientFill (verticalGradient (kLitTop, kLitBottom, star.getBounds()));
        g.fillPath (star);
        g.setColour (kLitBottom.darker (0.4f));
        g.strokePath (star, juce::PathStrokeType (0.8f));
    }

    void drawProgressMark (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto circle = frame.bounds().reduced (1.0f);
        g.setColour (kEmptyStar);
        g.fillEllipse (circle);

        juce::Path half;
        // From 0 to pi clockwise from the top is the right half; the last argument, zero, leaves
        // no hole in the middle. The dark disc painted before shows on the left.
        half.addPieSegment (circle, 0.0f, juce::MathConstants<float>::pi, 0.0f);
        g.setColour (kMarkFill);
        g.fillPath (half);

        // The outline comes last so that it runs evenly over both halves and covers the corners of
        // the half disc.
        g.setColour (kMarkFill.darker (0.3f));
        g.drawEllipse (circle, 1.0f);
    }
}

// The drawing functions mostly take their geometry from the sizes given here. The three star bar
// layers have to keep one common size or they no longer line up, and the width of tocStar is tied
// to the centres of the empty stars.
PictureList getSidebarPictures()
{
    return {
        { "tocEdge",           9, 638, 1, drawEdge },
        { "tocArrowClosed",    9,   9, 1, drawArrow<false> },
        { "tocArrowOpen",      9,   9, 1, drawArrow<true> },
        { "tocStarBarBack",   40,  13, 1, drawBarBack },
        { "tocStarBarFill",   40,  13, 1, drawBarFill },
        { "tocStarBarGloss",  40,  13, 1, drawBarGloss },
        { "tocGo",            30,  19, 1, drawGo<false> },
        { "tocGoActive",      30,  19, 1, drawGo<true> },
        { "tocPadlock",       13,  15, 1, drawPadlock },
        { "tocEmptyStars",    39,  12, 1, drawEmptyStars },
        { "tocStar",          15,  14, 1, drawLitStar },
        { "tocProgressMark",  12,  12, 1, drawProgressMark },
    };
}

} // namespace tonequill
