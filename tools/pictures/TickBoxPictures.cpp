// The round tick box of lists and settings: a ring, with a grey disc inside
// when ticked.

#include "PictureRegistry.h"
#include "PictureStyle.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    // In the 16 by 16 picture this spans 1.5 to 14.5 across and 1 to 14 down, so the 1.2 wide
    // outline ends at about 14.6 and leaves a little room below for the highlight.
    const juce::Rectangle<float> kRing { 1.5f, 1.0f, 13.0f, 13.0f };

    void drawRingOnly (juce::Graphics& g)
    {
        juce::Path ring;
        ring.addEllipse (kRing);

        drawLowerHighlight (g, ring, 0.9f);
        g.setGradientFill (verticalGradient (juce::Colour (0xffdcdcdc), juce::Colour (0xfffbfbfb), kRing));
        g.fillPath (ring);
        drawInnerShadow (g, ring, 0.25f);
        // The outline goes on last so that it covers the edges of the fill and the inner shadow.
        g.setColour (juce::Colour (0xff5c5c5c));
        g.strokePath (ring, juce::PathStrokeType (1.2f));
    }

    void drawUnticked (juce::Graphics& g, const PictureFrame&)
    {
        drawRingOnly (g);
    }

    void drawTicked (juce::Graphics& g, const PictureFrame&)
    {
        // Both states start from the same ring, so it stays put when the tick changes.
        drawRingOnly (g);

        const auto disc = kRing.reduced (3.2f);
        g.setGradientFill (verticalGradient (juce::Colour (0xff7a7a7a), juce::Colour (0xff3e3e3e), disc));
        g.fillEllipse (disc);
        g.setColour (kHighlight.withAlpha (0.35f));
        // The gloss is a flat sliver near the disc's top: 6.6 less 1.6 a side is 3.4, and trimming
        // 2.4 leaves it 1 high.
        g.fillEllipse (disc.reduced (1.6f).withTrimmedBottom (2.4f));
    }
}

PictureList getTickBoxPictures()
{
    return {
        { "tickedImage",   16, 16, 1, drawTicked },
        { "untickedImage", 16, 16, 1, drawUnticked },
    };
}

} // namespace tonequill
