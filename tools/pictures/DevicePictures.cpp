// The MIDI and audio settings dialog: its light grey background, drawn as a
// soft vertical gradient, and the small TEST push button of the output
// device. (Its CLOSE button is the message box's; its boxes' face is a field.)

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include "PushButtonDrawing.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    const juce::Colour kBackgroundTop    { 0xfff5f5f5 };
    const juce::Colour kBackgroundBottom { 0xffd3d3d3 };

    void drawBackground (juce::Graphics& g, const PictureFrame& frame)
    {
        g.setGradientFill (verticalGradient (kBackgroundTop, kBackgroundBottom, frame.bounds()));
        g.fillRect (frame.bounds());
    }

    constexpr float kTestCorner = 5.0f;
    constexpr float kTestFontHeight = 11.0f;

    template <bool pressed>
    void drawTestButton (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto labelArea = PushButtonDrawing::drawPlate (g, frame, kTestCorner, pressed);
        PushButtonDrawing::drawLabel (g, "TEST", labelArea, kTestFontHeight, pressed);
    }
}

PictureList getDevicePictures()
{
    return {
        { "deviceSettingsBackground", 587, 346, 1, drawBackground },
        { "deviceTestImage",          51, 28,   1, drawTestButton<false> },
        { "deviceTestPressedImage",   51, 28,   1, drawTestButton<true> },
    };
}

} // namespace tonequill
