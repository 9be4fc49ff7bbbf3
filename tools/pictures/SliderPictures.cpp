// Linear controls: the horizontal bar with its light-blue fill, the envelope
// fader's slot (grey, green, red) and cap, and the 32 frames of the pitch and
// modulation wheels seen edge-on.

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include <cmath>

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    constexpr int kWheelFrames = 32;

    // ----------------------------------------------------------------- bar

    void drawBarTrack (juce::Graphics& g, const PictureFrame& f)
    {
        const auto area = f.bounds().reduced (0.5f, 1.0f).withTrimmedBottom (0.0f);
        juce::Path bar;
        bar.addRoundedRectangle (area.withTrimmedBottom (0.5f), 4.0f);

        drawLowerHighlight (g, bar, 0.7f);
        g.setGradientFill (verticalGradient (kSlotTop, kSlotBottom, area));
        g.fillPath (bar);
        drawInnerShadow (g, bar, 0.6f);
    }

    void drawBarFill (juce::Graphics& g, const PictureFrame& f)
    {
        const auto area = f.bounds().reduced (0.5f, 1.0f).withTrimmedBottom (0.5f);
        juce::Path bar;
        bar.addRoundedRectangle (area, 4.0f);

        g.setGradientFill (verticalGradient (kLightBlue.brighter (0.35f), kLightBlue.darker (0.3f), area));
        g.fillPath (bar);

        // Gloss on the upper half.
        g.setGradientFill (verticalGradient (kHighlight.withAlpha (0.55f), kHighlight.withAlpha (0.05f),
                                             area.withHeight (area.getHeight() * 0.5f)));
        g.fillRoundedRectangle (area.reduced (1.5f, 1.0f).withHeight (area.getHeight() * 0.45f), 2.5f);

        g.setColour (kLightBlue.darker (0.9f).withAlpha (0.6f));
        g.strokePath (bar, juce::PathStrokeType (0.8f));
    }

    // ----------------------------------------------------------------- faders

    void drawFaderTrack (juce::Graphics& g, const PictureFrame& f)
    {
        const auto plate = f.bounds().reduced (0.5f).withTrimmedBottom (0.5f);
        juce::Path frame;
        frame.addRoundedRectangle (plate, 3.0f);

        const auto tint = f.index == 0 ? juce::Colour (0xffcfcfcf) : greyStateColour (f.index);
        g.setGradientFill (verticalGradient (tint.brighter (0.25f), tint.darker (0.2f), plate));
        g.fillPath (frame);
        g.setColour (kShadow.withAlpha (0.4f));
        g.strokePath (frame, juce::PathStrokeType (0.8f));

        // The slot the cap runs in; the cap's centre travels from 9 to 58.
        const juce::Rectangle<float> slot (4.5f, 5.0f, 3.0f, 57.0f);
        juce::Path groove;
        groove.addRoundedRectangle (slot, 1.5f);
        drawLowerHighlight (g, groove, 0.6f);
        g.setGradientFill (horizontalGradient (kSlotTop, kSlotBottom, slot));
        g.fillPath (groove);
    }

    void drawFaderCap (juce::Graphics& g, const PictureFrame& f, bool enabled)
    {
        const juce::Rectangle<float> area (1.5f, 1.0f, 15.0f, 13.5f);
        juce::Path cap;
        cap.addRoundedRectangle (area, 2.5f);

        if (enabled)
            drawShadow (g, cap, 0.5f, 2, { 0, 1 });

        g.setGradientFill (verticalGradient (enabled ? kCapTop : juce::Colour (0xfffafafa),
                                             enabled ? kCapBottom : juce::Colour (0xffdedede), area));
        g.fillPath (cap);
        g.setColour (enabled ? juce::Colour (0xff4a4a4a) : juce::Colour (0xffb4b4b4));
        g.strokePath (cap, juce::PathStrokeType (0.9f));

        if (enabled)
        {
            // The grip: a dark line across the cap's middle with a light line below.
            const auto y = area.getCentreY() - 0.5f;
            g.setColour (kGrip);
            g.fillRect (juce::Rectangle<float> (area.getX() + 2.0f, y - 0.5f, area.getWidth() - 4.0f, 1.5f));
            g.setColour (kHighlight.withAlpha (0.8f));
            g.fillRect (juce::Rectangle<float> (area.getX() + 2.0f, y + 1.0f, area.getWidth() - 4.0f, 1.0f));
        }

        juce::ignoreUnused (f);
    }

    void drawFaderThumbOn (juce::Graphics& g, const PictureFrame& f)  { drawFaderCap (g, f, true); }
    void drawFaderThumbOff (juce::Graphics& g, const PictureFrame& f) { drawFaderCap (g, f, false); }

    // ----------------------------------------------------------------- wheels

    /** A wheel seen edge-on through a slot: a cylinder whose ribs roll past.
        Frame 0 is turned fully up (the centre mark near the top), the last
        frame fully down. */
    void drawWheel (juce::Graphics& g, const PictureFrame& f)
    {
        const auto well = f.bounds();
        juce::Path slot;
        slot.addRoundedRectangle (well.reduced (0.5f), 3.0f);
        g.setColour (juce::Colour (0xff161616));
        g.fillPath (slot);

        const auto wheel = well.reduced (2.5f, 2.0f);
        const auto cy = wheel.getCentreY();
        const auto radius = wheel.getHeight() * 0.5f;

        // The cylinder: dark where it turns away at top and bottom.
        juce::ColourGradient shade (juce::Colour (0xff1c1c1c), 0.0f, wheel.getY(),
                                    juce::Colour (0xff1c1c1c), 0.0f, wheel.getBottom(), false);
        shade.addColour (0.5, juce::Colour (0xff6a6a6a));
        g.setGradientFill (shade);
        g.fillRoundedRectangle (wheel, 2.0f);

        // Turn: the centre mark at -1.05 rad (up) for frame 0, +1.05 (down) for the last.
        constexpr float kTurn = 1.05f;
        const auto turn = -kTurn + 2.0f * kTurn * f.proportion();
        constexpr int kRibs = 28;
        constexpr float kRibStep = juce::MathConstants<float>::twoPi / kRibs;

        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (wheel.getSmallestIntegerContainer());

        for (int i = -kRibs / 2; i <= kRibs / 2; ++i)
        {
            const auto angle = turn + (float) i * kRibStep;

            if (std::abs (angle) >= juce::MathConstants<float>::halfPi * 0.97f)
                continue;

            const auto y = cy + radius * std::sin (angle);
            const auto facing = std::cos (angle);   // 1 facing the eye, 0 edge-on
            const auto thickness = 1.3f * facing;

            g.setColour (kShadow.withAlpha (0.75f * facing));
            g.fillRect (juce::Rectangle<float> (wheel.getX(), y - thickness * 0.5f, wheel.getWidth(), thickness));
            g.setColour (kHighlight.withAlpha (0.22f * facing));
            g.fillRect (juce::Rectangle<float> (wheel.getX(), y + thickness * 0.5f, wheel.getWidth(), 0.8f * facing));
        }

        // The centre mark: a light band across the wheel.
        if (std::abs (turn) < juce::MathConstants<float>::halfPi)
        {
            const auto y = cy + radius * std::sin (turn);
            const auto band = 3.2f * std::cos (turn);
            g.setColour (juce::Colour (0xffe8e8e8));
            g.fillRect (juce::Rectangle<float> (wheel.getX(), y - band * 0.5f, wheel.getWidth(), band));
        }

        // Side walls of the slot over the wheel's edges.
        g.setGradientFill (horizontalGradient (kShadow.withAlpha (0.55f), kShadow.withAlpha (0.0f),
                                               wheel.withWidth (3.0f)));
        g.fillRect (wheel.withWidth (3.0f));
        g.setGradientFill (horizontalGradient (kShadow.withAlpha (0.0f), kShadow.withAlpha (0.55f),
                                               wheel.withLeft (wheel.getRight() - 3.0f)));
        g.fillRect (wheel.withLeft (wheel.getRight() - 3.0f));
    }
}

PictureList getSliderPictures()
{
    return {
        { "sliderTrackImage",   982, 11, 1, drawBarTrack },
        { "sliderFillImage",    982, 11, 1, drawBarFill },
        { "faderThumbOnImage",  18, 17, 1, drawFaderThumbOn },
        { "faderThumbOffImage", 18, 17, 1, drawFaderThumbOff },
        { "faderTracks",        12, 67, 3, drawFaderTrack },
        { "wheelFrames",        17, 47, kWheelFrames, drawWheel },
    };
}

} // namespace tonequill
