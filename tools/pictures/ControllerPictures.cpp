// The performance strip below the synth panel, and the small arrows of the
// preset browser's box.
//
// The strip's background is 644 x 77: a plate like the panel's, a dark well
// behind the on-screen keyboard and two slots behind the pitch and
// modulation wheels. The strip draws it two rows below its own top (centred
// in 79 rows from row 1), so the keyboard's frame at (94, 11) in the strip
// is at (94, 9) here, and the wheels at (26, 11) and (56, 11) are at
// (26, 9) and (56, 9).

#include "PictureRegistry.h"
#include "PictureStyle.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    constexpr int kStripWidth = 644;
    constexpr int kStripHeight = 77;
    constexpr float kBorderWidth = 2.0f;

    const juce::Rectangle<float> kKeyboardWell { 93.0f, 8.0f, 543.0f, 69.0f };
    const juce::Rectangle<float> kWheelSlots[] { { 23.0f, 6.0f, 23.0f, 53.0f }, { 53.0f, 6.0f, 23.0f, 53.0f } };
    const juce::Rectangle<float> kWheelPlate { 12.0f, 3.0f, 73.0f, 71.0f };

    void drawRecess (juce::Graphics& g, juce::Rectangle<float> area, float corner)
    {
        juce::Path shape;
        shape.addRoundedRectangle (area, corner);

        drawLowerHighlight (g, shape, 0.9f);
        g.setGradientFill (verticalGradient (kSlotTop, kSlotBottom, area));
        g.fillPath (shape);
        drawInnerShadow (g, shape, 0.6f);
    }

    void drawControllerBackground (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto all = frame.bounds();

        g.setColour (kBorder);
        g.fillRect (all);

        const auto plate = all.reduced (kBorderWidth);
        g.setGradientFill (verticalGradient (juce::Colour (0xfff1f1f1), juce::Colour (0xffe4e4e4), plate));
        g.fillRect (plate);
        g.setColour (kHighlight.withAlpha (0.85f));
        g.fillRect (plate.withHeight (1.0f));

        // The wheels sit on a raised plate of their own, a shade darker.
        juce::Path wheelPlate;
        wheelPlate.addRoundedRectangle (kWheelPlate, 4.0f);
        drawShadow (g, wheelPlate, 0.25f, 3, { 0, 1 });
        g.setGradientFill (verticalGradient (juce::Colour (0xffdedede), juce::Colour (0xffcfcfcf), kWheelPlate));
        g.fillPath (wheelPlate);
        g.setColour (kShadow.withAlpha (0.2f));
        g.strokePath (wheelPlate, juce::PathStrokeType (0.8f));

        for (const auto& slot : kWheelSlots)
            drawRecess (g, slot, 3.0f);

        drawRecess (g, kKeyboardWell, 2.0f);
    }

    // The preset box's arrows, pixel by pixel: a triangle pointing up in the
    // top three rows and one pointing down in the bottom three, the two
    // middle rows empty; light grey at 60 %.
    void drawPresetBoxArrows (juce::Graphics& g, const PictureFrame& frame)
    {
        constexpr int kArrowRows = 3;
        g.setColour (juce::Colour::fromRGBA (183, 183, 183, 153));

        for (int row = 0; row < kArrowRows; ++row)
        {
            const int inset = kArrowRows - row;     // 3, 2, 1 pixels in from each side
            const int width = frame.width - 2 * inset;
            g.fillRect (inset, row, width, 1);
            g.fillRect (inset, frame.height - 1 - row, width, 1);
        }
    }
}

PictureList getControllerPictures()
{
    return {
        { "controllerBackground", kStripWidth, kStripHeight, 1, drawControllerBackground },
        { "presetBoxArrows",      8, 8, 1, drawPresetBoxArrows },
    };
}

} // namespace tonequill
