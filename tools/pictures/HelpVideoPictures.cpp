// The help-video window's pictures: its small push buttons FULL (full
// screen), MIN (back to the window, shown on the same button while full
// screen), EXIT and the LAUNCH button that goes on to the next lesson (a
// double arrow; the window writes NEXT LESSON beside it), each 57 x 32 with a
// lighter normal and a darker pressed picture; and the control bar behind
// them, a dark bar with a light top edge that the window stretches along its
// bottom.

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include "PushButtonDrawing.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    constexpr int kButtonWidth = 57;
    constexpr int kButtonHeight = 32;
    constexpr float kButtonCorner = 6.0f;
    constexpr float kButtonFontHeight = 11.0f;
    constexpr float kSymbolSize = 11.0f;

    constexpr int kBarWidth = 993;
    constexpr int kBarHeight = 76;
    const juce::Colour kBarTop    { 0xff2f3032 };
    const juce::Colour kBarBottom { 0xff161718 };
    const juce::Colour kBarEdge   { 0xff8c8e92 };

    /** Four corner brackets of a square: at its corners pointing out (FULL),
        or set in by their own length so that they open outwards (MIN). */
    juce::Path makeCornerMarks (float size, bool pointingOut)
    {
        juce::Path marks;
        const auto arm = size * 0.32f;

        for (int corner = 0; corner < 4; ++corner)
        {
            const auto sx = corner % 2 == 1 ? -1.0f : 1.0f;   // inwards from the corner, across
            const auto sy = corner / 2 == 1 ? -1.0f : 1.0f;   // and down
            const juce::Point<float> cornerPoint { sx > 0.0f ? 0.0f : size, sy > 0.0f ? 0.0f : size };
            const auto vertex = pointingOut ? cornerPoint : cornerPoint.translated (sx * arm, sy * arm);
            const auto reach = pointingOut ? arm : -arm;

            marks.startNewSubPath (vertex.translated (sx * reach, 0.0f));
            marks.lineTo (vertex);
            marks.lineTo (vertex.translated (0.0f, sy * reach));
        }

        return marks;
    }

    /** A word with a small symbol before it, centred on the plate. */
    void drawWordWithSymbol (juce::Graphics& g, const juce::String& word, const juce::Path& symbol,
                             juce::Rectangle<float> area, bool pressed, bool strokeSymbol)
    {
        const auto font = getPictureFont (PictureFace::arialBold, kButtonFontHeight);
        const auto symbolSize = symbol.getBounds().getWidth();
        constexpr float gap = 4.0f;
        const auto total = symbolSize + gap + font.getStringWidthFloat (word);
        const auto left = area.getCentreX() - total * 0.5f;
        const auto placed = juce::AffineTransform::translation (left - symbol.getBounds().getX(),
                                                                area.getCentreY() - symbol.getBounds().getCentreY());
        const juce::PathStrokeType stroke (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

        for (int layer = 0; layer < 2; ++layer)
        {
            // First a faint light copy one pixel lower, engraved into the plate.
            const auto transform = layer == 0 ? placed.translated (0.0f, 1.0f) : placed;
            g.setColour (layer == 0 ? kHighlight.withAlpha (pressed ? 0.25f : 0.6f)
                                    : PushButtonDrawing::getLabelColour (pressed));
            if (strokeSymbol)
                g.strokePath (symbol, stroke, transform);
            else
                g.fillPath (symbol, transform);
        }

        PushButtonDrawing::drawLabel (g, word, area.withLeft (left + symbolSize + gap).withWidth (total - symbolSize - gap + 4.0f),
                                      kButtonFontHeight, pressed);
    }

    template <bool pressed>
    void drawFull (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = PushButtonDrawing::drawPlate (g, frame, kButtonCorner, pressed);
        drawWordWithSymbol (g, "FULL", makeCornerMarks (kSymbolSize, true), area, pressed, true);
    }

    template <bool pressed>
    void drawMin (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = PushButtonDrawing::drawPlate (g, frame, kButtonCorner, pressed);
        drawWordWithSymbol (g, "MIN", makeCornerMarks (kSymbolSize, false), area, pressed, true);
    }

    template <bool pressed>
    void drawExit (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = PushButtonDrawing::drawPlate (g, frame, kButtonCorner, pressed);
        PushButtonDrawing::drawLabel (g, "EXIT", area, kButtonFontHeight, pressed);
    }

    /** LAUNCH: two arrow heads pointing on, to the next lesson. */
    template <bool pressed>
    void drawLaunch (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = PushButtonDrawing::drawPlate (g, frame, kButtonCorner, pressed);
        constexpr float height = 12.0f, width = 8.0f, overlap = 2.0f;
        const auto left = area.getCentreX() - (2.0f * width - overlap) * 0.5f;
        const auto top = area.getCentreY() - height * 0.5f;

        juce::Path arrows;
        for (int i = 0; i < 2; ++i)
        {
            const auto x = left + (float) i * (width - overlap);
            arrows.addTriangle (x, top, x, top + height, x + width, top + height * 0.5f);
        }

        g.setColour (kHighlight.withAlpha (pressed ? 0.25f : 0.6f));
        g.fillPath (arrows, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (PushButtonDrawing::getLabelColour (pressed));
        g.fillPath (arrows);
    }

    void drawControlBar (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = frame.bounds();
        g.setGradientFill (verticalGradient (kBarTop, kBarBottom, area));
        g.fillRect (area);

        // The light top edge, with a soft glow fading below it.
        g.setGradientFill (verticalGradient (kHighlight.withAlpha (0.12f), kHighlight.withAlpha (0.0f),
                                             area.withHeight (8.0f)));
        g.fillRect (area.withHeight (8.0f));
        g.setColour (kBarEdge);
        g.fillRect (area.withHeight (1.0f));
        g.setColour (kShadow.withAlpha (0.5f));
        g.fillRect (area.withY (1.0f).withHeight (1.0f));
    }
}

PictureList getHelpVideoPictures()
{
    return {
        { "helpFullImage",          kButtonWidth, kButtonHeight, 1, drawFull<false> },
        { "helpFullPressedImage",   kButtonWidth, kButtonHeight, 1, drawFull<true> },
        { "helpMinImage",           kButtonWidth, kButtonHeight, 1, drawMin<false> },
        { "helpMinPressedImage",    kButtonWidth, kButtonHeight, 1, drawMin<true> },
        { "helpExitImage",          kButtonWidth, kButtonHeight, 1, drawExit<false> },
        { "helpExitPressedImage",   kButtonWidth, kButtonHeight, 1, drawExit<true> },
        { "helpLaunchImage",        kButtonWidth, kButtonHeight, 1, drawLaunch<false> },
        { "helpLaunchPressedImage", kButtonWidth, kButtonHeight, 1, drawLaunch<true> },
        { "helpControlBar",         kBarWidth,    kBarHeight,    1, drawControlBar },
    };
}

} // namespace tonequill
