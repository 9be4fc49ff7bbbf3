// Knobs: the three ring sizes of the synth panel (grey, green, red), the 48
// pointer frames that turn over them, and the dotted scale arcs around them.
//
// Every knob shares one geometry: the pointer sweeps from the lower left
// (frame 0) clockwise over the top to the lower right (frame 47), at the
// angle 2.25 + 4.858 x proportion radians measured from the x axis with y
// growing downwards, the sweep the look-and-feel's drawn notch line uses.
// The pointer frames are drawn for the large knob (49 x 51, centre 24.5, 24)
// and reduced by the look-and-feel into the smaller knobs, whose centres lie
// where the reduced frame's centre falls.

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include <cmath>

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    constexpr double kStartAngle = 2.25;    // radians: the lower left
    constexpr double kSweep = 4.858;        // radians to the lower right
    constexpr int kPointerFrames = 48;
    constexpr int kScaleDots = 11;

    juce::Point<float> pointAt (juce::Point<float> centre, double angle, float radius)
    {
        return { centre.x + radius * (float) std::cos (angle), centre.y + radius * (float) std::sin (angle) };
    }

    /** Where a knob of each size has its centre and how large its parts are,
        in the coordinates of its own ring picture. */
    struct KnobGeometry
    {
        juce::Point<float> centre;
        float bodyRadius;
        float ringRadius;       // outer edge of the coloured ring
        float scaleRadius;      // centre line of the scale dots
        float dotRadius;
        juce::Point<float> scaleOffset;   // the scale picture's origin in ring coordinates
    };

    // Large rings are 49 x 51 and show the pointer frame unreduced; medium
    // (40 x 44) and small (38 x 40) show it reduced by 0.816 and 0.776, which
    // puts their centres at (20, 19.8) and (19, 17.9). The large scale arc is
    // drawn one pixel up and left of the knob; the others at its origin.
    const KnobGeometry kLarge  { { 24.5f, 24.0f }, 16.8f, 19.4f, 21.8f, 1.0f, { -1.0f, -1.0f } };
    const KnobGeometry kMedium { { 20.0f, 19.8f }, 13.6f, 15.7f, 17.4f, 0.85f, { 0.0f, 0.0f } };
    const KnobGeometry kSmall  { { 19.0f, 17.9f }, 11.7f, 13.4f, 15.2f, 0.75f, { 0.0f, 0.0f } };

    juce::Path circle (juce::Point<float> centre, float radius)
    {
        juce::Path p;
        p.addEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
        return p;
    }

    void drawRing (juce::Graphics& g, const KnobGeometry& knob, int state)
    {
        const auto c = knob.centre;
        const auto ring = circle (c, knob.ringRadius);
        const auto ringArea = ring.getBounds();

        drawShadow (g, ring, 0.45f, 4, { 0, 2 });

        // The ring: brushed metal for the plain state, lit colour for a match state.
        const auto base = state == 0 ? juce::Colour (0xffb9b9b9) : greyStateColour (state);
        g.setGradientFill (verticalGradient (base.brighter (0.45f), base.darker (0.55f), ringArea));
        g.fillPath (ring);
        g.setColour (kShadow.withAlpha (0.55f));
        g.strokePath (ring, juce::PathStrokeType (0.8f));

        // A bright rim catches the light along the ring's upper half.
        juce::Path rim;
        rim.addCentredArc (c.x, c.y, knob.ringRadius - 0.7f, knob.ringRadius - 0.7f, 0.0f,
                           -1.3f, 1.3f, true);
        g.setColour (kHighlight.withAlpha (0.55f));
        g.strokePath (rim, juce::PathStrokeType (0.9f));

        // The dark body sits in the ring with a thin black seam around it.
        g.setColour (juce::Colour (0xff101010));
        g.fillPath (circle (c, knob.bodyRadius + 0.6f));

        const auto body = circle (c, knob.bodyRadius);
        g.setGradientFill (verticalGradient (kKnobBodyTop, kKnobBodyBottom, body.getBounds()));
        g.fillPath (body);

        // A soft sheen on the upper left of the body's face.
        juce::ColourGradient sheen (kHighlight.withAlpha (0.16f), c.x - knob.bodyRadius * 0.35f, c.y - knob.bodyRadius * 0.5f,
                                    kHighlight.withAlpha (0.0f), c.x, c.y + knob.bodyRadius * 0.4f, true);
        g.setGradientFill (sheen);
        g.fillPath (body);
    }

    void drawScale (juce::Graphics& g, const KnobGeometry& knob)
    {
        const auto c = knob.centre - knob.scaleOffset;

        for (int i = 0; i < kScaleDots; ++i)
        {
            const auto angle = kStartAngle + kSweep * i / (kScaleDots - 1);
            const auto p = pointAt (c, angle, knob.scaleRadius);
            const auto end = i == 0 || i == kScaleDots - 1 || i == kScaleDots / 2;
            const auto r = knob.dotRadius * (end ? 1.25f : 1.0f);

            g.setColour (kHighlight.withAlpha (0.8f));
            g.fillEllipse (p.x - r, p.y - r + 0.6f, r * 2.0f, r * 2.0f);
            g.setColour (kScaleDot);
            g.fillEllipse (p.x - r, p.y - r, r * 2.0f, r * 2.0f);
        }
    }

    void drawPointer (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto angle = kStartAngle + kSweep * frame.index / (kPointerFrames - 1);
        const auto c = kLarge.centre;
        const auto inner = pointAt (c, angle, 6.5f);
        const auto outer = pointAt (c, angle, 14.6f);

        juce::Path mark;
        mark.startNewSubPath (inner);
        mark.lineTo (outer);
        juce::Path stroked;
        juce::PathStrokeType (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (stroked, mark);

        g.setColour (kShadow.withAlpha (0.45f));
        g.strokePath (stroked, juce::PathStrokeType (1.0f));
        g.setColour (kShadow.withAlpha (0.35f));
        g.fillPath (stroked, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (kPointer);
        g.fillPath (stroked);
    }

    void drawLargeRing (juce::Graphics& g, const PictureFrame& f)  { drawRing (g, kLarge, f.index); }
    void drawMediumRing (juce::Graphics& g, const PictureFrame& f) { drawRing (g, kMedium, f.index); }
    void drawSmallRing (juce::Graphics& g, const PictureFrame& f)  { drawRing (g, kSmall, f.index); }
    void drawLargeScale (juce::Graphics& g, const PictureFrame&)   { drawScale (g, kLarge); }
    void drawMediumScale (juce::Graphics& g, const PictureFrame&)  { drawScale (g, kMedium); }
    void drawSmallScale (juce::Graphics& g, const PictureFrame&)   { drawScale (g, kSmall); }
}

PictureList getKnobPictures()
{
    return {
        { "pointerFrames",    49, 51, kPointerFrames, drawPointer },
        { "scaleImageLarge",  51, 43, 1, drawLargeScale },
        { "scaleImageMedium", 40, 35, 1, drawMediumScale },
        { "scaleImageSmall",  38, 31, 1, drawSmallScale },
        { "knobRingsLarge",   49, 51, 3, drawLargeRing },
        { "knobRingsMedium",  40, 44, 3, drawMediumRing },
        { "knobRingsSmall",   38, 40, 3, drawSmallRing },
    };
}

} // namespace tonequill
