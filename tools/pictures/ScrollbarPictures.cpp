// Scrollbars without arrow buttons: a dark rounded track and a light thumb,
// whole or in three parts (rounded top, body, rounded bottom) that the
// look-and-feel joins at any length. The parts share one cross-section so the
// joins do not show.

#include "PictureRegistry.h"
#include "PictureStyle.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    constexpr float kEndRadius = 4.0f;
    constexpr float kTrackInset = 0.5f;
    constexpr float kThumbInset = 1.0f;

    void drawTrack (juce::Graphics& g, const PictureFrame& f)
    {
        const auto area = f.bounds().reduced (kTrackInset);
        juce::Path track;
        track.addRoundedRectangle (area, kEndRadius);

        g.setGradientFill (horizontalGradient (juce::Colour (0xff242424), juce::Colour (0xff3c3c3c), area));
        g.fillPath (track);
        g.setColour (kShadow.withAlpha (0.6f));
        g.strokePath (track, juce::PathStrokeType (1.0f));
    }

    /** The thumb's cross-section over the area, with rounded ends where asked.
        The area runs past the picture at an open end so no edge is drawn there. */
    void drawThumb (juce::Graphics& g, const PictureFrame& f, bool roundTop, bool roundBottom)
    {
        auto area = f.bounds().reduced (kThumbInset, 0.0f);
        area = area.withTrimmedTop (roundTop ? kThumbInset : -kEndRadius)
                   .withTrimmedBottom (roundBottom ? kThumbInset : -kEndRadius);

        juce::Path thumb;
        thumb.addRoundedRectangle (area, kEndRadius - kThumbInset);

        g.setGradientFill (horizontalGradient (juce::Colour (0xfff2f2f2), juce::Colour (0xffb9b9b9), area));
        g.fillPath (thumb);

        // A lit stripe down the left third gives the thumb its roundness.
        g.setColour (kHighlight.withAlpha (0.5f));
        g.fillRect (area.getX() + 1.0f, area.getY() + kEndRadius, 1.0f, area.getHeight() - 2.0f * kEndRadius);

        g.setColour (kShadow.withAlpha (0.45f));
        g.strokePath (thumb, juce::PathStrokeType (0.8f));
    }

    void drawWholeThumb (juce::Graphics& g, const PictureFrame& f)  { drawThumb (g, f, true, true); }
    void drawThumbTop (juce::Graphics& g, const PictureFrame& f)    { drawThumb (g, f, true, false); }
    void drawThumbBottom (juce::Graphics& g, const PictureFrame& f) { drawThumb (g, f, false, true); }
    void drawThumbMiddle (juce::Graphics& g, const PictureFrame& f) { drawThumb (g, f, false, false); }
}

PictureList getScrollbarPictures()
{
    return {
        { "scrollTrackImage",       9, 638, 1, drawTrack },
        { "scrollThumbTopImage",    9, 20,  1, drawThumbTop },
        { "scrollThumbBottomImage", 9, 20,  1, drawThumbBottom },
        { "scrollThumbMiddleImage", 9, 30,  1, drawThumbMiddle },
        { "scrollThumbImage",       9, 26,  1, drawWholeThumb },
    };
}

} // namespace tonequill
