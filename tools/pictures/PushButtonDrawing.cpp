/*
 * Draws push buttons in layers, from the light or shadow beneath up to the outline. A caller draws
 * the plate first and passes the rectangle it returns to the label, so word and plate move
 * together when the button is pressed. The plate's rectangle comes from one helper that can also
 * be called by itself, for a button painted differently on the same outline. The lamp and the
 * round close button work out their own geometry. No state is kept between calls: the look follows
 * from the arguments alone.
 */
#include "PushButtonDrawing.h"
#include "PictureStyle.h"

namespace tonequill::PushButtonDrawing
{

namespace
{
    using namespace PictureStyle;

    const juce::Colour kPlateTop       { 0xfffbfbfb };
    const juce::Colour kPlateBottom    { 0xffcdcdcd };
    // Darker above than below, the reverse of the raised plate's gradient, so the pressed plate
    // reads as a hollow lit from above.
    const juce::Colour kPressedTop     { 0xffb3b3b3 };
    const juce::Colour kPressedBottom  { 0xffc9c9c9 };
    const juce::Colour kPlateEdge      { 0xff8d8d8d };
    const juce::Colour kPressedEdge    { 0xff6f6f6f };

    constexpr float kShadowRoom = 2.0f;     // pixels below the plate kept for its shadow
    constexpr float kSunkenInset = 1.0f;    // a pressed plate is this much smaller on every side
    constexpr float kSmallestSqueeze = 0.7f;

    const juce::Colour kLampGreenDeep { 0xff2c7a27 };
    const juce::Colour kLampGreyTop   { 0xffb0b0b0 };
    const juce::Colour kLampGreyDeep  { 0xff6a6a6a };
}

juce::Rectangle<float> getPlateArea (const PictureFrame& frame, bool pressed)
{
    // The half pixel inset keeps the one pixel outline, centred on this edge, inside the picture.
    // An 85 by 44 frame at the origin gives a plate from 0.5 to 41.5 down; pressed, it runs from 2
    // to 41, so it stays within the raised plate's outline.
    auto plate = frame.bounds().reduced (0.5f).withTrimmedBottom (kShadowRoom);
    return pressed ? plate.reduced (kSunkenInset).translated (0.0f, 0.5f) : plate;
}

juce::Rectangle<float> drawPlate (juce::Graphics& g, const PictureFrame& frame, float cornerSize, bool pressed)
{
    const auto plate = getPlateArea (frame, pressed);
    juce::Path shape;
    shape.addRoundedRectangle (plate, cornerSize);

    if (pressed)
    {
        // Has to come before the fill, which covers all of the light shape but the rim below; the
        // inner shadow in turn must follow the fill or it would be painted over.
        drawLowerHighlight (g, shape, 0.6f);
        g.setGradientFill (verticalGradient (kPressedTop, kPressedBottom, plate));
        g.fillPath (shape);
        drawInnerShadow (g, shape, 0.35f);
        g.setColour (kPressedEdge);
        g.strokePath (shape, juce::PathStrokeType (1.0f));
        return plate;
    }

    drawShadow (g, shape, 0.35f, 2, { 0, 1 });
    g.setGradientFill (verticalGradient (kPlateTop, kPlateBottom, plate));
    g.fillPath (shape);

    // A bright line just inside the upper edge, as if lit from above.
    {
        // The clip limits the bright line to the upper half and is undone at the end of this
        // block, so that the outline below is stroked all the way round.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (plate.withHeight (plate.getHeight() * 0.5f).toNearestInt());
        juce::Path rim;
        // One pixel further in needs a radius one pixel smaller to stay parallel to the edge; the
        // limit keeps it from going negative for corners under one pixel.
        rim.addRoundedRectangle (plate.reduced (1.0f), juce::jmax (0.0f, cornerSize - 1.0f));
        g.setColour (kHighlight.withAlpha (0.8f));
        g.strokePath (rim, juce::PathStrokeType (1.0f));
    }

    g.setColour (kPlateEdge);
    g.strokePath (shape, juce::PathStrokeType (1.0f));
    return plate;
}

juce::Colour getLabelColour (bool pressed)
{
    return pressed ? kText.darker (0.4f) : kText;
}

void drawLabel (juce::Graphics& g, const juce::String& word, juce::Rectangle<float> area,
                float fontHeight, bool pressed)
{
    auto font = getPictureFont (PictureFace::arialBold, fontHeight);
    const auto room = area.getWidth() - 4.0f;
    const auto width = font.getStringWidthFloat (word);

    // Two pixels stay free at each side. In an area 84 wide the room is 80: a word of 100 is
    // scaled to 0.8, while one of 160 would need 0.5, stops at 0.7 and still does not fit.
    if (width > room)
        font.setHorizontalScale (juce::jmax (kSmallestSqueeze, room / width));

    g.setFont (font);

    // A faint light line under the letters, engraved into the plate.
    g.setColour (kHighlight.withAlpha (pressed ? 0.25f : 0.6f));
    g.drawText (word, area.translated (0.0f, 1.0f), juce::Justification::centred, false);
    g.setColour (getLabelColour (pressed));
    g.drawText (word, area, juce::Justification::centred, false);
}

void drawLamp (juce::Graphics& g, juce::Rectangle<float> lamp, bool lit, bool pressed)
{
    juce::Path shape;
    shape.addEllipse (lamp);
    drawLowerHighlight (g, shape, 0.7f);

    // Only a lit lamp responds to pressed, with a less brightened centre; a grey lamp looks the
    // same either way.
    const auto centre = lit ? kMatchGreen.brighter (pressed ? 0.3f : 0.9f) : kLampGreyTop;
    const auto edge = lit ? kLampGreenDeep : kLampGreyDeep;
    // A radial gradient: the second point sets the radius, here 0.6 of the height, and the centre
    // lies a little above the middle.
    g.setGradientFill (juce::ColourGradient (centre, lamp.getCentreX(), lamp.getY() + lamp.getHeight() * 0.4f,
                                             edge, lamp.getCentreX(), lamp.getBottom(), true));
    g.fillPath (shape);
    g.setColour (kShadow.withAlpha (0.6f));
    g.strokePath (shape, juce::PathStrokeType (0.8f));

    // A small reflection at the lamp's upper left.
    g.setColour (kHighlight.withAlpha (lit ? 0.7f : 0.5f));
    // Offset and size are in fixed pixels and do not scale with the lamp; the spot reaches 5.4
    // across and 3.8 down from its corner.
    g.fillEllipse (lamp.getX() + 2.2f, lamp.getY() + 1.6f, 3.2f, 2.2f);
}

void drawCloseButton (juce::Graphics& g, const PictureFrame& frame, bool pressed)
{
    // The extra pixel off the bottom makes a true circle of a frame one pixel taller than wide: 30
    // by 31 gives a disc of 26 by 26.
    const auto disc = frame.bounds().reduced (2.0f).withTrimmedBottom (1.0f).translated (0.0f, pressed ? 0.5f : 0.0f);
    juce::Path shape;
    shape.addEllipse (disc);

    if (! pressed)
        drawShadow (g, shape, 0.45f, 2, { 0, 1 });

    g.setGradientFill (verticalGradient (pressed ? juce::Colour (0xffb3b3b3) : juce::Colour (0xfffbfbfb),
                                         pressed ? juce::Colour (0xffc9c9c9) : juce::Colour (0xffc4c4c4), disc));
    g.fillPath (shape);
    g.setColour (kShadow.withAlpha (0.55f));
    g.strokePath (shape, juce::PathStrokeType (1.0f));

    // Insetting by 0.32 of the width leaves the cross 0.36 of the disc: about 9.4 pixels of 26. It
    // is taken from the shifted disc, so the cross sinks with it.
    const auto cross = disc.reduced (disc.getWidth() * 0.32f);
    juce::Path x;
    x.startNewSubPath (cross.getTopLeft());
    x.lineTo (cross.getBottomRight());
    x.startNewSubPath (cross.getTopRight());
    x.lineTo (cross.getBottomLeft());
    g.setColour (getLabelColour (pressed));
    g.strokePath (x, juce::PathStrokeType (2.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

} // namespace tonequill::PushButtonDrawing
