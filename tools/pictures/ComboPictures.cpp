// Combo boxes: the synth panel's box faces in three widths (pale blue plain,
// green matched, red differs) with a drop-down notch at the right, the small
// arrow of the settings dialogs' boxes, and the wave icons of the wave
// selectors, drawn as dark traces.

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include <cmath>

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    constexpr float kFaceCorner = 3.5f;

    // The faces are 21 pixels high; the face itself fills the top 18 rows.
    // The small set also serves the wave selectors, which stretch it to 25
    // rows and show only the top 21, and on the panel the rows below a face
    // belong to the caption under the box.
    constexpr float kFaceHeight = 18.0f;
    constexpr float kNotchWidth = 17.0f;   // the drop-down part at the right

    /** The pale field colour of each match state. */
    juce::Colour faceTint (int state)
    {
        return blueStateColour (state).interpolatedWith (kHighlight, 0.8f);
    }

    void drawFace (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto state = frame.index;
        const auto face = juce::Rectangle<float> (0.5f, 0.5f, (float) frame.width - 1.0f, kFaceHeight - 1.0f);
        juce::Path shape;
        shape.addRoundedRectangle (face, kFaceCorner);

        drawLowerHighlight (g, shape, 0.8f);
        const auto tint = faceTint (state);
        g.setGradientFill (verticalGradient (tint.brighter (0.08f), tint.darker (0.06f), face));
        g.fillPath (shape);
        drawInnerShadow (g, shape, 0.18f);

        const auto edge = blueStateColour (state).darker (0.35f);
        g.setColour (edge);
        g.strokePath (shape, juce::PathStrokeType (1.0f));

        // The drop-down notch: a thin divider and a small triangle in the
        // right part, which the box's text never reaches.
        const auto divider = face.getRight() - kNotchWidth;
        g.setColour (edge.withAlpha (0.35f));
        g.drawVerticalLine ((int) divider, face.getY() + 3.0f, face.getBottom() - 3.0f);
        g.setColour (kHighlight.withAlpha (0.6f));
        g.drawVerticalLine ((int) divider + 1, face.getY() + 3.0f, face.getBottom() - 3.0f);

        const auto cx = divider + kNotchWidth * 0.5f + 0.5f;
        const auto cy = face.getCentreY() + 0.5f;
        juce::Path arrow;
        arrow.addTriangle (cx - 3.5f, cy - 2.0f, cx + 3.5f, cy - 2.0f, cx, cy + 2.5f);
        g.setColour (edge.darker (0.3f));
        g.fillPath (arrow);
    }

    void drawArrow (juce::Graphics& g, const PictureFrame&)
    {
        juce::Path arrow;
        arrow.addTriangle (2.0f, 5.0f, 11.0f, 5.0f, 6.5f, 11.0f);
        arrow = arrow.createPathWithRoundedCorners (1.0f);
        g.setColour (kHighlight.withAlpha (0.7f));
        g.fillPath (arrow, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (kDivider);
        g.fillPath (arrow);
    }

    //==============================================================================
    // Wave icons: one trace between a high and a low level.
    const juce::Colour kTrace { 0xff2e3338 };
    constexpr float kTraceThickness = 1.5f;

    void strokeTrace (juce::Graphics& g, const juce::Path& trace)
    {
        g.setColour (kTrace);
        g.strokePath (trace, juce::PathStrokeType (kTraceThickness, juce::PathStrokeType::curved,
                                                   juce::PathStrokeType::rounded));
    }

    // The pulse icons' duty cycles: square, medium, thin.
    constexpr float kPulseWidths[] { 0.5f, 0.25f, 0.12f };

    void drawPulse (juce::Graphics& g, const PictureFrame& frame)
    {
        const float left = 1.5f, right = (float) frame.width - 1.5f;
        const float high = 2.0f, low = (float) frame.height - 2.0f;
        const auto period = right - left - 2.0f;
        const auto rise = left + 1.0f;
        const auto fall = rise + std::round (period * kPulseWidths[frame.index]);

        juce::Path trace;
        trace.startNewSubPath (left, low);
        trace.lineTo (rise, low);
        trace.lineTo (rise, high);
        trace.lineTo (fall, high);
        trace.lineTo (fall, low);
        trace.lineTo (right - 1.0f, low);
        trace.lineTo (right - 1.0f, high);
        trace.lineTo (right, high);
        strokeTrace (g, trace);
    }

    void drawSaw (juce::Graphics& g, const PictureFrame& frame)
    {
        const float left = 1.5f, right = (float) frame.width - 1.5f;
        const float high = 2.0f, low = (float) frame.height - 2.0f;
        const auto middle = (left + right) * 0.5f;

        juce::Path trace;
        trace.startNewSubPath (left, low);
        trace.lineTo (middle, high);
        trace.lineTo (middle, low);
        trace.lineTo (right, high);
        trace.lineTo (right, low);
        strokeTrace (g, trace);
    }

    void drawTriangle (juce::Graphics& g, const PictureFrame& frame)
    {
        const float left = 1.5f, right = (float) frame.width - 1.5f;
        const float high = 2.0f, low = (float) frame.height - 2.0f;
        const auto quarter = (right - left) * 0.25f;
        const auto middle = (high + low) * 0.5f;

        juce::Path trace;
        trace.startNewSubPath (left, middle);
        trace.lineTo (left + quarter, high);
        trace.lineTo (left + 3.0f * quarter, low);
        trace.lineTo (right, middle);
        strokeTrace (g, trace);
    }

    void drawSine (juce::Graphics& g, const PictureFrame& frame)
    {
        const float left = 1.5f, right = (float) frame.width - 1.5f;
        const float high = 2.0f, low = (float) frame.height - 2.0f;
        const auto middle = (high + low) * 0.5f;
        const auto amplitude = (low - high) * 0.5f;
        constexpr int kSteps = 40;

        juce::Path trace;

        for (int i = 0; i <= kSteps; ++i)
        {
            const auto t = (float) i / (float) kSteps;
            const auto x = left + t * (right - left);
            const auto y = middle - amplitude * std::sin (t * juce::MathConstants<float>::twoPi);

            if (i == 0)
                trace.startNewSubPath (x, y);
            else
                trace.lineTo (x, y);
        }

        strokeTrace (g, trace);
    }

    // Sample and hold: steps at levels that look random, from top (0) to bottom (1).
    constexpr float kHoldLevels[] { 0.55f, 0.1f, 0.8f, 0.35f, 0.95f };

    void drawSampleHold (juce::Graphics& g, const PictureFrame& frame)
    {
        const float left = 1.5f, right = (float) frame.width - 1.5f;
        const float high = 2.0f, low = (float) frame.height - 2.0f;
        const auto step = (right - left) / (float) std::size (kHoldLevels);

        juce::Path trace;
        auto x = left;

        for (size_t i = 0; i < std::size (kHoldLevels); ++i)
        {
            const auto y = high + kHoldLevels[i] * (low - high);

            if (i == 0)
                trace.startNewSubPath (x, y);
            else
                trace.lineTo (x, y);

            x += step;
            trace.lineTo (x, y);
        }

        strokeTrace (g, trace);
    }
}

PictureList getComboPictures()
{
    return {
        { "comboBackgroundsWide",   92, 21, 3, drawFace },
        { "comboBackgroundsMedium", 70, 21, 3, drawFace },
        { "comboBackgroundsSmall",  52, 21, 3, drawFace },
        { "comboArrowImage",        13, 15, 1, drawArrow },
        { "pulseIcons",             21, 12, 3, drawPulse },
        { "sawIcon",                18, 12, 1, drawSaw },
        { "sineIcon",               20, 12, 1, drawSine },
        { "triangleIcon",           20, 12, 1, drawTriangle },
        { "sampleHoldIcon",         19, 13, 1, drawSampleHold },
    };
}

} // namespace tonequill
