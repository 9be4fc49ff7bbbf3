// The main window's header and frame: the dark panel behind the screens, the
// teal display bar of the status line with the glass laid over it, the three
// empty stars of a challenge and the one lit star drawn into them, the strip
// behind the guide line, and the sidebar toggle (">>" to show the table of
// contents, "<<" to hide it, each normal and pressed).
//
// The star frame's outlines sit where the content component draws the lit
// stars: a star w wide at 0, w + 1 and 2w + 3 across, one pixel lower than
// the frame's top (w = 28, the lit star's width).

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include <cmath>

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    const juce::Colour kPanelTop       { 0xff3a3b3d };
    const juce::Colour kPanelBottom    { 0xff242526 };
    const juce::Colour kDisplayTop     { 0xff10343d };
    const juce::Colour kDisplayBottom  { 0xff0a2329 };
    const juce::Colour kDisplayRim     { 0xff061418 };
    const juce::Colour kDisplayText    { 0xff6dd4f8 };   // the status line's own colour
    const juce::Colour kStripTop       { 0xff333436 };
    const juce::Colour kStripBottom    { 0xff26272a };
    const juce::Colour kToggleTop      { 0xff4a4c50 };
    const juce::Colour kToggleBottom   { 0xff2c2d30 };

    constexpr float kPanelCorner = 6.0f;
    constexpr float kDisplayCorner = 5.0f;
    constexpr float kStripCorner = 4.0f;
    constexpr float kToggleCorner = 5.0f;

    constexpr int kStarWidth = 28;
    constexpr int kStarHeight = 27;
    const int kStarOffsets[] { 0, kStarWidth + 1, 2 * kStarWidth + 3 };

    juce::Path roundedRectangle (juce::Rectangle<float> area, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (area, corner);
        return p;
    }

    /** A five-pointed star filling the area, point up. */
    juce::Path makeStar (juce::Rectangle<float> area)
    {
        juce::Path p;
        const auto outer = juce::jmin (area.getWidth(), area.getHeight() * 1.05f) * 0.5f;
        const auto centre = area.getCentre().translated (0.0f, outer * 0.1f);
        p.addStar (centre, 5, outer * 0.45f, outer);
        return p.createPathWithRoundedCorners (1.2f);
    }

    //==============================================================================
    void drawModuleBackground (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = frame.bounds().reduced (0.5f);
        const auto shape = roundedRectangle (area, kPanelCorner);
        g.setGradientFill (verticalGradient (kPanelTop, kPanelBottom, area));
        g.fillPath (shape);

        // A lit upper rim and a dark outline, as if the panel were set into the window.
        g.setColour (kHighlight.withAlpha (0.10f));
        g.strokePath (roundedRectangle (area.reduced (1.0f), kPanelCorner - 1.0f), juce::PathStrokeType (1.0f));
        g.setColour (kShadow.withAlpha (0.6f));
        g.strokePath (shape, juce::PathStrokeType (1.0f));
    }

    void drawStatusBackground (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = frame.bounds().reduced (0.5f);
        const auto shape = roundedRectangle (area, kDisplayCorner);
        g.setColour (kDisplayRim);
        g.fillPath (shape);

        const auto screen = area.reduced (2.0f);
        const auto screenShape = roundedRectangle (screen, kDisplayCorner - 2.0f);
        g.setGradientFill (verticalGradient (kDisplayTop, kDisplayBottom, screen));
        g.fillPath (screenShape);
        drawInnerShadow (g, screenShape, 0.6f);

        // Faint scan lines across the display, as on a backlit panel.
        g.setColour (kDisplayText.withAlpha (0.035f));
        for (auto y = screen.getY() + 2.0f; y < screen.getBottom() - 1.0f; y += 3.0f)
            g.fillRect (screen.getX() + 2.0f, y, screen.getWidth() - 4.0f, 1.0f);
    }

    void drawStatusGlass (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto screen = frame.bounds().reduced (2.5f);

        // The glass catches the light over its upper half and along its top edge.
        juce::Path upper;
        upper.addRoundedRectangle (screen.getX(), screen.getY(), screen.getWidth(), screen.getHeight() * 0.48f,
                                   kDisplayCorner - 2.0f, kDisplayCorner - 2.0f, true, true, false, false);
        g.setGradientFill (verticalGradient (kHighlight.withAlpha (0.16f), kHighlight.withAlpha (0.04f),
                                             upper.getBounds()));
        g.fillPath (upper);

        g.setColour (kHighlight.withAlpha (0.22f));
        g.fillRect (screen.getX() + kDisplayCorner, screen.getY() + 0.5f, screen.getWidth() - 2.0f * kDisplayCorner, 1.0f);
    }

    void drawStarFrame (juce::Graphics& g, const PictureFrame&)
    {
        for (const auto offset : kStarOffsets)
        {
            const auto star = makeStar ({ (float) offset, 1.0f, (float) kStarWidth, (float) kStarHeight });
            g.setColour (kShadow.withAlpha (0.35f));
            g.fillPath (star);
            g.setColour (kDisplayText.withAlpha (0.55f));
            g.strokePath (star, juce::PathStrokeType (1.2f));
        }
    }

    void drawHeaderStar (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto star = makeStar (frame.bounds());

        // A soft glow around a lit star, then the star itself, brightest at its top.
        g.setColour (kDisplayText.withAlpha (0.25f));
        g.strokePath (star, juce::PathStrokeType (2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setGradientFill (verticalGradient (kDisplayText.brighter (0.5f), kDisplayText.darker (0.15f), star.getBounds()));
        g.fillPath (star);
        g.setColour (kHighlight.withAlpha (0.5f));
        g.strokePath (star, juce::PathStrokeType (0.7f));
    }

    void drawGuideBackground (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = frame.bounds().reduced (0.5f);
        const auto shape = roundedRectangle (area, kStripCorner);
        g.setGradientFill (verticalGradient (kStripTop, kStripBottom, area));
        g.fillPath (shape);
        g.setColour (kShadow.withAlpha (0.55f));
        g.strokePath (shape, juce::PathStrokeType (1.0f));
    }

    /** A double chevron centred in the area, pointing right or left. */
    juce::Path makeDoubleChevron (juce::Rectangle<float> area, bool pointsRight)
    {
        constexpr float height = 10.0f;
        constexpr float depth = 5.0f;
        constexpr float spacing = 6.0f;
        const auto centre = area.getCentre();
        const auto direction = pointsRight ? 1.0f : -1.0f;

        juce::Path line;
        for (int i = 0; i < 2; ++i)
        {
            const auto tipX = centre.x + direction * (depth * 0.5f + spacing * ((float) i - 0.5f));
            line.startNewSubPath (tipX - direction * depth, centre.y - height * 0.5f);
            line.lineTo (tipX, centre.y);
            line.lineTo (tipX - direction * depth, centre.y + height * 0.5f);
        }

        juce::Path stroked;
        juce::PathStrokeType (2.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded)
            .createStrokedPath (stroked, line);
        return stroked;
    }

    template <bool pointsRight, bool pressed>
    void drawToggle (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto plate = frame.bounds().reduced (1.0f).withTrimmedBottom (1.0f).translated (0.0f, pressed ? 1.0f : 0.0f);
        const auto shape = roundedRectangle (plate, kToggleCorner);

        if (! pressed)
            drawShadow (g, shape, 0.45f, 2, { 0, 1 });

        g.setGradientFill (verticalGradient (pressed ? kToggleBottom : kToggleTop,
                                             pressed ? kToggleBottom.darker (0.3f) : kToggleBottom, plate));
        g.fillPath (shape);
        g.setColour (kShadow.withAlpha (0.7f));
        g.strokePath (shape, juce::PathStrokeType (1.0f));

        const auto chevron = makeDoubleChevron (plate, pointsRight);
        g.setColour (kShadow.withAlpha (0.5f));
        g.fillPath (chevron, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (pressed ? kDisplayText.darker (0.4f) : kDisplayText);
        g.fillPath (chevron);
    }
}

PictureList getHeaderPictures()
{
    return {
        { "moduleBackground",     652, 566, 1, drawModuleBackground },
        { "statusBackground",     465,  38, 1, drawStatusBackground },
        { "statusGlass",          465,  38, 1, drawStatusGlass },
        { "starFrame",             87,  29, 1, drawStarFrame },
        { "headerStar",    kStarWidth, kStarHeight, 1, drawHeaderStar },
        { "guideBackground",      651,  24, 1, drawGuideBackground },
        { "showSidebar",           52,  28, 1, drawToggle<true, false> },
        { "showSidebarDown",       52,  28, 1, drawToggle<true, true> },
        { "hideSidebar",           52,  28, 1, drawToggle<false, false> },
        { "hideSidebarDown",       52,  28, 1, drawToggle<false, true> },
    };
}

} // namespace tonequill
