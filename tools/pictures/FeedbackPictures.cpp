// The feedback dialog: its grey background (stretched from 587 x 346 over the
// 500 x 303 dialog), the message box's light blue field with a dark frame
// (stretched over the box), and its SUBMIT and CLOSE buttons.

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include "PushButtonDrawing.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    const juce::Colour kBackgroundTop    { 0xffeeeeee };
    const juce::Colour kBackgroundBottom { 0xffc4c4c4 };
    // The field is darker at the top than at the bottom, which together with the inner shadow
    // makes it look set into the dialog.
    const juce::Colour kFieldTop         { 0xffdcecf7 };
    const juce::Colour kFieldBottom      { 0xffeff7fc };
    const juce::Colour kFieldEdge        { 0xff3a4046 };

    constexpr float kFieldCorner = 3.0f;
    constexpr float kButtonCorner = 5.0f;
    constexpr float kSubmitFontHeight = 14.0f;
    constexpr float kCloseFontHeight = 11.0f;

    void drawBackground (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = frame.bounds();
        g.setGradientFill (verticalGradient (kBackgroundTop, kBackgroundBottom, area));
        g.fillRect (area);

        // A light rule under the explanation and a darker band behind the buttons.
        g.setColour (kHighlight.withAlpha (0.6f));
        // Both positions are shares of the height, so they keep their place when the picture is
        // stretched. At 346 rows the rule lies near row 59 and the band starts near row 277; over
        // 303 rows that becomes about 52 and 242. The rule's row is counted from 0, which holds as
        // long as the frame's bounds start there.
        g.fillRect (area.getX(), area.getHeight() * 0.17f, area.getWidth(), 1.0f);
        g.setColour (kShadow.withAlpha (0.06f));
        g.fillRect (area.withTrimmedTop (area.getHeight() * 0.80f));
    }

    void drawTextBox (juce::Graphics& g, const PictureFrame& frame)
    {
        // The half pixel inset puts the 1 pixel outline on whole pixels: centred on 0.5, it covers
        // 0 to 1 and stays sharp instead of spreading over two rows.
        const auto area = frame.bounds().reduced (0.5f);
        juce::Path shape;
        shape.addRoundedRectangle (area, kFieldCorner);
        g.setGradientFill (verticalGradient (kFieldTop, kFieldBottom, area));
        g.fillPath (shape);
        drawInnerShadow (g, shape, 0.25f);
        g.setColour (kFieldEdge);
        g.strokePath (shape, juce::PathStrokeType (1.0f));
    }

    // The state is a template argument because the table needs a separate plain function for each
    // picture.
    template <bool pressed>
    void drawSubmit (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto labelArea = PushButtonDrawing::drawPlate (g, frame, kButtonCorner, pressed);
        PushButtonDrawing::drawLabel (g, "SUBMIT", labelArea, kSubmitFontHeight, pressed);
    }

    template <bool pressed>
    void drawClose (juce::Graphics& g, const PictureFrame& frame)
    {
        // The label is placed in the area the plate returns, so the plate has to be drawn first.
        const auto labelArea = PushButtonDrawing::drawPlate (g, frame, kButtonCorner, pressed);
        PushButtonDrawing::drawLabel (g, "CLOSE", labelArea, kCloseFontHeight, pressed);
    }
}

PictureList getFeedbackPictures()
{
    return {
        { "feedbackBackground",    587, 346, 1, drawBackground },
        { "feedbackTextBox",       190,  66, 1, drawTextBox },
        { "feedbackSubmit",         85,  44, 1, drawSubmit<false> },
        { "feedbackSubmitPressed",  85,  44, 1, drawSubmit<true> },
        { "feedbackClose",          57,  32, 1, drawClose<false> },
        { "feedbackClosePressed",   57,  32, 1, drawClose<true> },
    };
}

} // namespace tonequill
