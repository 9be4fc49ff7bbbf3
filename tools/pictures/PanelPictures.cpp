// The synth panel's own pictures: the 644 x 377 background with its plates,
// dividers, screws, header bars, fader scales and the product logo, and the
// two blue range arcs beside the fine-tuning knobs.
//
// The plates are given by the lines that bound them: the 2-pixel outer
// border (columns 0-1 and 642-643, rows 0-1 and 375-376) and 1-pixel
// dividers at the listed columns and rows. The panel shows 645 x 375 pixels
// of it, so the bottom border falls outside the panel. The section headers
// and captions are labels drawn by the panel over this picture.

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include <cmath>

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    constexpr int kWidth = 644;
    constexpr int kHeight = 377;
    constexpr int kBorder = 2;

    const juce::Colour kOuterBorder { 0xff555555 };
    const juce::Colour kPlateTop    { 0xfff1f1f1 };
    const juce::Colour kPlateBottom { 0xffe7e7e7 };
    const juce::Colour kBarTop      { 0xffdcdcdc };
    const juce::Colour kBarBottom   { 0xffc9c9c9 };
    const juce::Colour kTick        { 0xff8c8c8c };
    const juce::Colour kLogoText    { 0xff3b3d40 };

    struct Plate
    {
        int left, top, right, bottom;   // the lines around it
        int barBottom;                  // the row below its header bar; 0 for none
        bool screwsBelowBar = false;    // the header caption reaches the bar's corners
    };

    // The header bars end above the controls below them; the unison bar is
    // taller because the unison lamp sits in it beside the header.
    const Plate kPlates[] {
        {   0,   0, 218, 239,   0 },    // oscillators: the header strips are per oscillator
        { 218,   0, 389, 203,  17 },    // filter
        { 389,   0, 527, 103,  17 },    // amplitude envelope
        { 389, 103, 527, 203, 117 },    // modulation envelope
        { 527,   0, 643, 185,  17 },    // LFO
        { 527, 185, 643, 255,   0 },    // volume
        { 218, 203, 527, 255,   0 },    // logo
        {   0, 239,  99, 376, 255 },    // voices
        {  99, 239, 218, 376, 255 },    // performance
        { 218, 255, 312, 376, 281 },    // unison
        { 312, 255, 370, 376, 271, true },    // distortion
        { 370, 255, 428, 376, 271, true },    // phaser
        { 428, 255, 486, 376, 271, true },    // chorus
        { 486, 255, 584, 376, 271, true },    // delay
        { 584, 255, 643, 376, 271, true },    // reverb
    };

    // The header strips of oscillator 1, oscillator 2 and the sub
    // oscillator: behind each one's lamp, header and wave box.
    const juce::Rectangle<int> kOscillatorStrips[] {
        { 4,  16, 124, 20 },
        { 4, 107, 124, 20 },
        { 4, 197, 124, 20 },
    };

    // Etched grooves that group the oscillator plate's parts and part the
    // filter's knobs from its envelope: x1, y1, x2, y2 (one of them equal).
    const juce::Rectangle<int> kGrooves[] {
        { 131,   8, 0, 224 },   // oscillators | mix and levels
        {   8,  98, 118, 0 },   // oscillator 1 | oscillator 2
        {   8, 189, 118, 0 },   // oscillator 2 | sub
        { 226, 111, 156, 0 },   // filter knobs | filter envelope
    };

    // The envelope faders' left edges and tops; their caps travel from 9 to
    // 58 pixels below the top, which the scale ticks follow.
    const juce::Point<int> kFaders[] {
        { 250, 116 }, { 280, 116 }, { 310, 116 }, { 340, 116 },
        { 404,  20 }, { 434,  20 }, { 464,  20 }, { 494,  20 },
        { 402, 120 }, { 432, 120 },
    };
    constexpr int kFaderWidth = 20;
    constexpr int kCapTravelTop = 9;
    constexpr int kCapTravel = 49;
    constexpr int kScaleTicks = 5;

    constexpr float kScrewInset = 5.0f;
    constexpr float kScrewRadius = 2.3f;

    //==============================================================================
    /** The inside of a plate: within its border or divider lines. */
    juce::Rectangle<int> plateInterior (const Plate& p)
    {
        const auto left = p.left == 0 ? kBorder : p.left + 1;
        const auto top = p.top == 0 ? kBorder : p.top + 1;
        const auto right = p.right == kWidth - 1 ? kWidth - kBorder : p.right;
        const auto bottom = p.bottom == kHeight - 1 ? kHeight - kBorder : p.bottom;
        return { left, top, right - left, bottom - top };
    }

    void drawPlate (juce::Graphics& g, juce::Rectangle<int> area)
    {
        const auto a = area.toFloat();
        g.setGradientFill (verticalGradient (kPlateTop, kPlateBottom, a));
        g.fillRect (area);

        // A soft bevel: lit along the top and left, shaded along the bottom and right.
        g.setColour (kHighlight.withAlpha (0.85f));
        g.fillRect (area.getX(), area.getY(), area.getWidth(), 1);
        g.setColour (kHighlight.withAlpha (0.5f));
        g.fillRect (area.getX(), area.getY(), 1, area.getHeight());
        g.setColour (kShadow.withAlpha (0.10f));
        g.fillRect (area.getX(), area.getBottom() - 1, area.getWidth(), 1);
        g.fillRect (area.getRight() - 1, area.getY(), 1, area.getHeight());
    }

    void drawHeaderBar (juce::Graphics& g, juce::Rectangle<int> bar)
    {
        g.setGradientFill (verticalGradient (kBarTop, kBarBottom, bar.toFloat()));
        g.fillRect (bar);
        g.setColour (kHighlight.withAlpha (0.7f));
        g.fillRect (bar.getX(), bar.getY(), bar.getWidth(), 1);
        g.setColour (kShadow.withAlpha (0.22f));
        g.fillRect (bar.getX(), bar.getBottom() - 1, bar.getWidth(), 1);
        g.setColour (kHighlight.withAlpha (0.8f));
        g.fillRect (bar.getX(), bar.getBottom(), bar.getWidth(), 1);
    }

    void drawStrip (juce::Graphics& g, juce::Rectangle<int> strip)
    {
        const auto a = strip.toFloat().reduced (0.5f);
        juce::Path shape;
        shape.addRoundedRectangle (a, 3.0f);

        drawLowerHighlight (g, shape, 0.9f);
        g.setGradientFill (verticalGradient (kBarTop, kBarBottom, a));
        g.fillPath (shape);
        drawInnerShadow (g, shape, 0.12f);
        g.setColour (kShadow.withAlpha (0.18f));
        g.strokePath (shape, juce::PathStrokeType (0.8f));
    }

    void drawGroove (juce::Graphics& g, juce::Rectangle<int> groove)
    {
        const auto vertical = groove.getWidth() == 0;
        g.setColour (kShadow.withAlpha (0.16f));

        if (vertical)
            g.fillRect (groove.getX(), groove.getY(), 1, groove.getHeight());
        else
            g.fillRect (groove.getX(), groove.getY(), groove.getWidth(), 1);

        g.setColour (kHighlight.withAlpha (0.9f));

        if (vertical)
            g.fillRect (groove.getX() + 1, groove.getY(), 1, groove.getHeight());
        else
            g.fillRect (groove.getX(), groove.getY() + 1, groove.getWidth(), 1);
    }

    void drawFaderScale (juce::Graphics& g, juce::Point<int> fader)
    {
        for (int i = 0; i < kScaleTicks; ++i)
        {
            const auto y = fader.y + kCapTravelTop + (kCapTravel * i) / (kScaleTicks - 1);
            const auto end = i == 0 || i == kScaleTicks - 1;
            const auto length = end ? 4 : 3;

            for (const auto x : { fader.x + 3 - length, fader.x + kFaderWidth - 3 })
            {
                g.setColour (kHighlight.withAlpha (0.9f));
                g.fillRect (x, y + 1, length, 1);
                g.setColour (kTick);
                g.fillRect (x, y, length, 1);
            }
        }
    }

    void drawScrew (juce::Graphics& g, juce::Point<float> centre)
    {
        const auto r = kScrewRadius;
        const juce::Rectangle<float> head (centre.x - r, centre.y - r, r * 2.0f, r * 2.0f);

        // Sunk into the plate: a light rim below, a dark rim above.
        g.setColour (kHighlight.withAlpha (0.9f));
        g.fillEllipse (head.translated (0.0f, 0.7f).expanded (0.4f));
        g.setColour (kShadow.withAlpha (0.45f));
        g.fillEllipse (head.expanded (0.4f));

        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd9d9d9), head.getX(), head.getY(),
                                                 juce::Colour (0xff7d7d7d), head.getRight(), head.getBottom(), false));
        g.fillEllipse (head);

        // The slot, at an angle.
        juce::Path slot;
        slot.startNewSubPath (centre.x - r * 0.75f, centre.y + r * 0.35f);
        slot.lineTo (centre.x + r * 0.75f, centre.y - r * 0.35f);
        g.setColour (juce::Colour (0xff3c3c3c));
        g.strokePath (slot, juce::PathStrokeType (0.8f));
    }

    void drawScrews (juce::Graphics& g, const Plate& plate)
    {
        auto interior = plateInterior (plate);

        if (plate.screwsBelowBar)
            interior = interior.withTop (plate.barBottom + 1);

        const auto a = interior.toFloat().reduced (kScrewInset);

        for (const auto corner : { a.getTopLeft(), a.getTopRight(), a.getBottomLeft(), a.getBottomRight() })
            drawScrew (g, corner);
    }

    void drawLogo (juce::Graphics& g, juce::Rectangle<int> plate)
    {
        const auto area = plate.toFloat();
        const juce::String name ("VIREON");
        auto font = getPictureFont (PictureFace::sansBold, 25.0f);
        font.setExtraKerningFactor (0.32f);

        const auto textWidth = font.getStringWidthFloat (name);
        const auto markWidth = 30.0f;
        const auto gap = 12.0f;
        const auto left = area.getCentreX() - (markWidth + gap + textWidth) * 0.5f;
        const auto centreY = area.getCentreY() - 1.0f;

        // The mark: a saw wave softening into a sine, in the panel's blue.
        juce::Path wave;
        const auto markArea = juce::Rectangle<float> (left, centreY - 8.0f, markWidth, 16.0f);
        wave.startNewSubPath (markArea.getX(), markArea.getBottom());
        wave.lineTo (markArea.getX() + markWidth * 0.3f, markArea.getY());
        wave.lineTo (markArea.getX() + markWidth * 0.3f, markArea.getBottom());
        wave.quadraticTo (markArea.getX() + markWidth * 0.55f, markArea.getY() - 4.0f,
                          markArea.getX() + markWidth * 0.72f, markArea.getCentreY());
        wave.quadraticTo (markArea.getX() + markWidth * 0.86f, markArea.getBottom() + 4.0f,
                          markArea.getRight(), markArea.getY() + 2.0f);

        const juce::PathStrokeType stroke (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        g.setColour (kHighlight.withAlpha (0.9f));
        g.strokePath (wave, stroke, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (kPlainBlue.darker (0.15f));
        g.strokePath (wave, stroke);

        // The name, embossed: a light copy one pixel below the dark letters.
        const juce::Rectangle<float> textArea (left + markWidth + gap, area.getY(), textWidth + 8.0f, area.getHeight());
        g.setFont (font);
        g.setColour (kHighlight);
        g.drawText (name, textArea.translated (0.0f, 1.0f), juce::Justification::centredLeft, false);
        g.setColour (kLogoText);
        g.drawText (name, textArea, juce::Justification::centredLeft, false);
    }

    void drawBackground (juce::Graphics& g, const PictureFrame& frame)
    {
        // The dividers are whatever the plates leave uncovered; the outer border lies over them.
        g.fillAll (kDivider);
        g.setColour (kOuterBorder);
        g.drawRect (frame.bounds().toNearestInt(), kBorder);

        for (const auto& plate : kPlates)
        {
            const auto interior = plateInterior (plate);
            drawPlate (g, interior);

            if (plate.barBottom > 0)
                drawHeaderBar (g, interior.withBottom (plate.barBottom));
        }

        for (const auto& strip : kOscillatorStrips)
            drawStrip (g, strip);

        for (const auto& groove : kGrooves)
            drawGroove (g, groove);

        for (const auto fader : kFaders)
            drawFaderScale (g, fader);

        drawLogo (g, plateInterior (kPlates[6]));

        for (const auto& plate : kPlates)
            drawScrews (g, plate);
    }

    //==============================================================================
    // The range arcs lie just outside the small knob's ring (centre 19, 17.9 in
    // the knob's 38 x 40 box), under its scale dots: the up arc from the top
    // clockwise to the end of the knob's sweep, the down arc from the start of
    // the sweep to the top. Angles are JUCE's, clockwise from twelve o'clock.
    constexpr float kArcCentreY = 17.9f;
    constexpr float kArcRadius = 15.6f;
    constexpr float kSweepStart = 2.25f + juce::MathConstants<float>::halfPi;   // the knob's lower left
    constexpr float kSweepEnd = kSweepStart + 4.858f;                           // its lower right

    void drawArc (juce::Graphics& g, float centreX, float fromAngle, float toAngle)
    {
        juce::Path arc;
        arc.addCentredArc (centreX, kArcCentreY, kArcRadius, kArcRadius, 0.0f, fromAngle, toAngle, true);

        g.setColour (kPlainBlue.withAlpha (0.25f));
        g.strokePath (arc, juce::PathStrokeType (3.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (kPlainBlue);
        g.strokePath (arc, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (kHighlight.withAlpha (0.35f));
        g.strokePath (arc, juce::PathStrokeType (0.6f), juce::AffineTransform::translation (0.0f, -0.5f));
    }

    void drawFineArcUp (juce::Graphics& g, const PictureFrame&)
    {
        drawArc (g, 0.0f, juce::MathConstants<float>::twoPi, kSweepEnd);
    }

    void drawFineArcDown (juce::Graphics& g, const PictureFrame& frame)
    {
        drawArc (g, (float) frame.width, kSweepStart, juce::MathConstants<float>::twoPi);
    }
}

PictureList getPanelPictures()
{
    return {
        { "panelBackground", kWidth, kHeight, 1, drawBackground },
        { "fineArcUp",       19, 29, 1, drawFineArcUp },
        { "fineArcDown",     19, 29, 1, drawFineArcDown },
    };
}

} // namespace tonequill
