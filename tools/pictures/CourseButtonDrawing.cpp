/*
 * Paints a plate with one or more lines of text on it, and builds a star outline as a path for the
 * caller to fill or stroke. The blue plate is made here from a gradient, a gloss and an edge,
 * while the grey one comes from PushButtonDrawing. Either way the plate is drawn first and hands
 * back the area it covers, and the text is then centred on that area. Nothing is kept between
 * calls, so the look depends on the arguments alone.
 */
#include "CourseButtonDrawing.h"
#include "PictureStyle.h"
#include "PushButtonDrawing.h"

namespace tonequill::CourseButtonDrawing
{

namespace
{
    using namespace PictureStyle;

    const juce::Colour kBlueTop        { 0xff63c0e6 };
    const juce::Colour kBlueBottom     { 0xff2478ab };
    const juce::Colour kBluePressedTop { 0xff2a6f9a };
    const juce::Colour kBluePressedBot { 0xff3f8fbf };
    const juce::Colour kBlueEdge       { 0xff1a4f70 };
    const juce::Colour kBlueText       { 0xffffffff };

    constexpr float kShadowRoom = 3.0f;
    constexpr float kCornerShare = 0.16f;   // of the plate's smaller side
    constexpr float kLineSpacing = 1.08f;

    juce::Rectangle<float> drawBluePlate (juce::Graphics& g, const PictureFrame& frame, bool pressed)
    {
        // In a 100 x 40 frame the plate covers rows 1 to 36. Pressed, it shrinks by a pixel on
        // each side and moves down one, so it covers rows 3 to 36: the top edge sinks while the
        // bottom edge stays put.
        auto plate = frame.bounds().reduced (1.0f).withTrimmedBottom (kShadowRoom);
        if (pressed)
            plate = plate.reduced (1.0f).translated (0.0f, 1.0f);

        const auto corner = juce::jmin (plate.getWidth(), plate.getHeight()) * kCornerShare;
        juce::Path shape;
        shape.addRoundedRectangle (plate, corner);

        if (! pressed)
            drawShadow (g, shape, 0.45f, 3, { 0, 2 });

        // The pressed pair runs from dark to light, the reverse of the normal one, which makes the
        // plate look hollow.
        g.setGradientFill (verticalGradient (pressed ? kBluePressedTop : kBlueTop,
                                             pressed ? kBluePressedBot : kBlueBottom, plate));
        g.fillPath (shape);

        if (pressed)
        {
            drawInnerShadow (g, shape, 0.45f);
        }
        else
        {
            // A glossy upper half, as on the header's display glass.
            juce::Path gloss;
            const auto upper = plate.reduced (1.5f).withHeight (plate.getHeight() * 0.45f);
            gloss.addRoundedRectangle (upper.getX(), upper.getY(), upper.getWidth(), upper.getHeight(),
                                       corner - 1.0f, corner - 1.0f, true, true, false, false);
            g.setGradientFill (verticalGradient (kHighlight.withAlpha (0.38f), kHighlight.withAlpha (0.06f), upper));
            g.fillPath (gloss);
        }

        g.setColour (kBlueEdge);
        g.strokePath (shape, juce::PathStrokeType (1.0f));
        // The moved plate goes back to the caller so that the words sink with it.
        return plate;
    }

    void drawLines (juce::Graphics& g, const juce::StringArray& lines, juce::Rectangle<float> area,
                    float fontHeight, juce::Colour colour, juce::Colour engraving)
    {
        auto font = getPictureFont (PictureFace::arialBold, fontHeight);
        const auto room = area.getWidth() - 8.0f;

        for (const auto& line : lines)
            if (font.getStringWidthFloat (line) > room)
                font.setHorizontalScale (juce::jmin (font.getHorizontalScale(), room / font.getStringWidthFloat (line)));

        g.setFont (font);
        // The block of lines is centred as a whole: two lines at height 20 take 21.6 each, so the
        // first starts 21.6 above the centre.
        const auto lineHeight = fontHeight * kLineSpacing;
        auto top = area.getCentreY() - lineHeight * (float) lines.size() * 0.5f;

        for (const auto& line : lines)
        {
            const juce::Rectangle<float> row (area.getX(), top, area.getWidth(), lineHeight);
            // The engraving goes down first, a pixel lower, so that the words cover all but its
            // lower rim.
            g.setColour (engraving);
            g.drawText (line, row.translated (0.0f, 1.0f), juce::Justification::centred, false);
            g.setColour (colour);
            g.drawText (line, row, juce::Justification::centred, false);
            top += lineHeight;
        }
    }
}

void drawWordButton (juce::Graphics& g, const PictureFrame& frame, Plate plate, bool pressed,
                     const juce::StringArray& lines, float fontHeight)
{
    if (plate == Plate::blue)
    {
        const auto area = drawBluePlate (g, frame, pressed);
        drawLines (g, lines, area, fontHeight, pressed ? kBlueText.withAlpha (0.8f) : kBlueText,
                   kShadow.withAlpha (0.3f));
        return;
    }

    const auto corner = juce::jmin (frame.bounds().getWidth(), frame.bounds().getHeight()) * kCornerShare;
    const auto area = PushButtonDrawing::drawPlate (g, frame, corner, pressed);
    drawLines (g, lines, area, fontHeight, PushButtonDrawing::getLabelColour (pressed),
               kHighlight.withAlpha (pressed ? 0.25f : 0.6f));
}

juce::Path makeStar (juce::Rectangle<float> area)
{
    juce::Path p;
    // A five-pointed star is a little wider than it is high, so a wide area allows a radius
    // slightly over half its height. The lower points reach only about 0.81 of the radius below
    // the centre, hence the shift down: in a 100 x 100 area the radius is 50, the centre is at row
    // 54, and the star spans about rows 4 to 94 before rounding.
    const auto outer = juce::jmin (area.getWidth(), area.getHeight() * 1.05f) * 0.5f;
    const auto centre = area.getCentre().translated (0.0f, outer * 0.08f);
    p.addStar (centre, 5, outer * 0.45f, outer);
    return p.createPathWithRoundedCorners (outer * 0.08f);
}

} // namespace tonequill::CourseButtonDrawing
