// The new-user dialog: its background, a light grey gradient laid in fine
// horizontal bands with a soft frame, the large ENTER button and the small
// CANCEL button, each normal and pressed.

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include "PushButtonDrawing.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    const juce::Colour kBackgroundTop    { 0xfff3f3f3 };
    const juce::Colour kBackgroundBottom { 0xffcfcfcf };
    const juce::Colour kFrame            { 0xff8a8a8a };

    constexpr int kBandHeight = 3;          // the bands alternate every three pixels
    // Faint enough for the gradient to show through the bands.
    constexpr float kBandAlpha = 0.035f;

    void drawBackground (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = frame.bounds();
        g.setGradientFill (verticalGradient (kBackgroundTop, kBackgroundBottom, area));
        g.fillRect (area);

        g.setColour (kShadow.withAlpha (kBandAlpha));
        // Each step covers a dark band and the plain gap after it. At a height of 332 the last
        // band starts at 330 and would end at 333, so the picture's edge cuts off its third row.
        for (int y = 0; y < frame.height; y += 2 * kBandHeight)
            g.fillRect (0, y, frame.width, kBandHeight);

        // The frame follows the bands so that they don't darken it. drawRect keeps its line inside
        // the rectangle, so the light line fills the second pixel from the edge and the grey one
        // the outermost, side by side without overlap.
        g.setColour (kHighlight.withAlpha (0.8f));
        g.drawRect (area.reduced (1.0f), 1.0f);
        g.setColour (kFrame);
        g.drawRect (area, 1.0f);
    }

    constexpr float kEnterCorner = 12.0f;
    constexpr float kEnterFontHeight = 22.0f;
    constexpr float kCancelCorner = 5.0f;
    constexpr float kCancelFontHeight = 11.0f;

    // The state is a template argument because the picture table's draw functions take just the
    // graphics and the frame; each state thus becomes a function of its own.
    template <bool pressed>
    void drawEnter (juce::Graphics& g, const PictureFrame& frame)
    {
        // The plate comes first: it returns the area the word is set in, and the word must lie on
        // top of it.
        const auto labelArea = PushButtonDrawing::drawPlate (g, frame, kEnterCorner, pressed);
        PushButtonDrawing::drawLabel (g, "ENTER", labelArea, kEnterFontHeight, pressed);
    }

    template <bool pressed>
    void drawCancel (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto labelArea = PushButtonDrawing::drawPlate (g, frame, kCancelCorner, pressed);
        PushButtonDrawing::drawLabel (g, "CANCEL", labelArea, kCancelFontHeight, pressed);
    }
}

PictureList getUserPictures()
{
    // A button's normal and pressed pictures have the same size, so one can replace the other in
    // place.
    return {
        { "newUserBackground", 587, 332, 1, drawBackground },
        { "newUserEnter",      107, 71,  1, drawEnter<false> },
        { "newUserEnterDown",  107, 71,  1, drawEnter<true> },
        { "newUserCancel",     57,  33,  1, drawCancel<false> },
        { "newUserCancelDown", 57,  33,  1, drawCancel<true> },
    };
}

} // namespace tonequill
