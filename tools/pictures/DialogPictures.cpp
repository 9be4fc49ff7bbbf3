// The small dialogs of the shell and the panel: the light background that the
// About box stretches over itself and the Preferences draw at their own size,
// the program's logo in the About box, the Preferences' TEST button and the
// favourite dialog's SAVE button. (Their CLOSE button is the message box's,
// the volume knob's rings are the panel's medium ones and the favourite
// dialog's background is the device settings'.)
//
// The logo: a teal tile with a quill pen whose nib draws a sound wave that
// runs out across the tile, the program's name in one picture.

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include "PushButtonDrawing.h"
#include <cmath>

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    const juce::Colour kBackgroundTop    { 0xfffbfbfb };
    const juce::Colour kBackgroundBottom { 0xffdcdcdc };
    const juce::Colour kTileTop          { 0xff2a8f9c };
    const juce::Colour kTileBottom       { 0xff0f4a55 };
    const juce::Colour kTileRim          { 0xff0a3038 };
    const juce::Colour kWave             { 0xff9ff0e6 };
    const juce::Colour kQuill            { 0xfff7f7f2 };
    const juce::Colour kQuillShade       { 0xffc9d6d6 };
    const juce::Colour kNib              { 0xff2b2b2b };

    constexpr float kTileCorner = 34.0f;
    constexpr float kButtonCorner = 5.0f;
    constexpr float kButtonFontHeight = 11.0f;

    //==============================================================================
    void drawBackground (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = frame.bounds();
        g.setGradientFill (verticalGradient (kBackgroundTop, kBackgroundBottom, area));
        g.fillRect (area);

        // A faint five-line stave along the bottom, under the controls' row.
        g.setColour (kShadow.withAlpha (0.045f));
        constexpr int kStaveLines = 5;
        constexpr float kStaveGap = 7.0f;
        const auto staveTop = area.getBottom() - 14.0f - kStaveGap * (float) (kStaveLines - 1);

        for (int line = 0; line < kStaveLines; ++line)
            g.fillRect (area.getX(), staveTop + kStaveGap * (float) line, area.getWidth(), 1.0f);
    }

    //==============================================================================
    /** One period and a half of a wave that starts at the nib and swells as it
        runs right, across the tile's lower half. */
    juce::Path makeWave (juce::Rectangle<float> tile, juce::Point<float> nib)
    {
        juce::Path wave;
        wave.startNewSubPath (nib);

        const auto right = tile.getRight() - tile.getWidth() * 0.08f;
        const auto length = right - nib.x;
        constexpr int kSteps = 120;
        constexpr double kCycles = 2.5;

        for (int i = 1; i <= kSteps; ++i)
        {
            const auto t = (float) i / (float) kSteps;
            const auto swell = tile.getHeight() * (0.03f + 0.10f * t);
            const auto y = nib.y - swell * (float) std::sin (2.0 * juce::MathConstants<double>::pi * kCycles * (double) t);
            wave.lineTo (nib.x + length * t, y);
        }

        return wave;
    }

    /** The quill: a long curved vane from the top right down to a nib at the lower left. */
    juce::Path makeVane (juce::Rectangle<float> tile, juce::Point<float> nib)
    {
        const auto w = tile.getWidth();
        const auto h = tile.getHeight();
        const juce::Point<float> tip (tile.getX() + w * 0.86f, tile.getY() + h * 0.10f);

        juce::Path vane;
        vane.startNewSubPath (nib);
        vane.cubicTo (nib.translated (w * 0.02f, -h * 0.22f), tip.translated (-w * 0.42f, h * 0.14f), tip);
        vane.cubicTo (tip.translated (-w * 0.06f, h * 0.34f), nib.translated (w * 0.30f, -h * 0.14f),
                      nib.translated (w * 0.05f, -h * 0.03f));
        vane.closeSubPath();
        return vane;
    }

    juce::Path makeShaft (juce::Rectangle<float> tile, juce::Point<float> nib)
    {
        const juce::Point<float> end (tile.getX() + tile.getWidth() * 0.84f, tile.getY() + tile.getHeight() * 0.13f);
        juce::Path shaft;
        shaft.startNewSubPath (nib.translated (tile.getWidth() * 0.03f, -tile.getHeight() * 0.03f));
        shaft.quadraticTo (nib.translated (tile.getWidth() * 0.26f, -tile.getHeight() * 0.40f), end);
        return shaft;
    }

    juce::Path makeNib (juce::Point<float> nib, float size)
    {
        juce::Path p;
        p.startNewSubPath (nib);
        p.lineTo (nib.translated (size * 0.95f, -size * 0.55f));
        p.lineTo (nib.translated (size * 0.55f, -size * 0.95f));
        p.closeSubPath();
        return p;
    }

    void drawLogo (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto tile = frame.bounds().reduced (6.0f);

        juce::Path tileShape;
        tileShape.addRoundedRectangle (tile, kTileCorner);
        drawShadow (g, tileShape, 0.35f, 6, { 0, 3 });

        g.setGradientFill (verticalGradient (kTileTop, kTileBottom, tile));
        g.fillPath (tileShape);
        g.setColour (kTileRim);
        g.strokePath (tileShape, juce::PathStrokeType (2.0f));
        g.setColour (kHighlight.withAlpha (0.25f));
        g.drawRoundedRectangle (tile.reduced (2.0f), kTileCorner - 2.0f, 1.0f);

        const juce::Point<float> nib (tile.getX() + tile.getWidth() * 0.16f, tile.getY() + tile.getHeight() * 0.70f);

        g.setColour (kWave.withAlpha (0.35f));
        g.strokePath (makeWave (tile, nib), juce::PathStrokeType (9.0f, juce::PathStrokeType::curved,
                                                                  juce::PathStrokeType::rounded));
        g.setColour (kWave);
        g.strokePath (makeWave (tile, nib), juce::PathStrokeType (3.5f, juce::PathStrokeType::curved,
                                                                  juce::PathStrokeType::rounded));

        const auto vane = makeVane (tile, nib);
        drawShadow (g, vane, 0.4f, 5, { 2, 4 });
        g.setGradientFill (juce::ColourGradient (kQuill, tile.getTopRight(), kQuillShade, nib, false));
        g.fillPath (vane);

        // The vane's barbs, slanting back from the shaft.
        g.saveState();
        g.reduceClipRegion (vane);
        g.setColour (kQuillShade.withAlpha (0.8f));
        constexpr int kBarbs = 9;
        for (int i = 1; i <= kBarbs; ++i)
        {
            const auto t = (float) i / (float) (kBarbs + 1);
            const auto from = nib + (juce::Point<float> (tile.getRight(), tile.getY()) - nib) * t;
            g.drawLine ({ from, from.translated (-tile.getWidth() * 0.10f, tile.getHeight() * 0.14f) }, 1.2f);
            g.drawLine ({ from, from.translated (tile.getWidth() * 0.14f, tile.getHeight() * 0.06f) }, 1.2f);
        }
        g.restoreState();

        g.setColour (kQuillShade.darker (0.35f));
        g.strokePath (makeShaft (tile, nib), juce::PathStrokeType (2.0f, juce::PathStrokeType::curved,
                                                                   juce::PathStrokeType::rounded));

        g.setColour (kNib);
        g.fillPath (makeNib (nib, tile.getWidth() * 0.07f));
    }

    //==============================================================================
    template <bool pressed>
    void drawTestButton (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto labelArea = PushButtonDrawing::drawPlate (g, frame, kButtonCorner, pressed);
        PushButtonDrawing::drawLabel (g, "TEST", labelArea, kButtonFontHeight, pressed);
    }

    template <bool pressed>
    void drawSaveButton (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto labelArea = PushButtonDrawing::drawPlate (g, frame, kButtonCorner, pressed);
        PushButtonDrawing::drawLabel (g, "SAVE", labelArea, kButtonFontHeight, pressed);
    }
}

PictureList getDialogPictures()
{
    return {
        { "aboutBackground",          400, 204, 1, drawBackground },
        { "aboutLogo",                250, 250, 1, drawLogo },
        { "prefsTestImage",            57,  32, 1, drawTestButton<false> },
        { "prefsTestPressedImage",     57,  32, 1, drawTestButton<true> },
        { "favoriteSaveImage",         57,  32, 1, drawSaveButton<false> },
        { "favoriteSavePressedImage",  57,  32, 1, drawSaveButton<true> },
    };
}

} // namespace tonequill
