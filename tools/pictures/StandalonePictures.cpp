// The standalone synth's own controls, which stand on the dark module panel
// below the synth: the LOAD, SAVE and RESET push buttons, the two halves of
// the rounded pill that steps through the presets (up arrow on the left half,
// down arrow on the right), the round close button with its X, the dark well
// that the preset browser's name sits in, and the FIXED switch for the knob
// notches, its word beside a lamp that is lit while the notches are on.

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include "PushButtonDrawing.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    constexpr float kPushCorner = 5.0f;
    constexpr float kPushFontHeight = 11.0f;

    template <bool pressed>
    void drawPushButton (juce::Graphics& g, const PictureFrame& frame, const char* word)
    {
        const auto labelArea = PushButtonDrawing::drawPlate (g, frame, kPushCorner, pressed);
        PushButtonDrawing::drawLabel (g, word, labelArea, kPushFontHeight, pressed);
    }

    template <bool pressed> void drawLoad (juce::Graphics& g, const PictureFrame& f)  { drawPushButton<pressed> (g, f, "LOAD"); }
    template <bool pressed> void drawSave (juce::Graphics& g, const PictureFrame& f)  { drawPushButton<pressed> (g, f, "SAVE"); }
    template <bool pressed> void drawReset (juce::Graphics& g, const PictureFrame& f) { drawPushButton<pressed> (g, f, "RESET"); }

    //==============================================================================
    // The pill: one push-button plate cut in two, rounded on its outer side
    // only, so that the two halves side by side read as one control.
    constexpr float kPillCorner = 8.0f;
    constexpr float kArrowWidth = 10.0f;
    constexpr float kArrowHeight = 6.0f;

    juce::Path makeArrow (juce::Point<float> centre, bool up)
    {
        const auto direction = up ? -1.0f : 1.0f;
        juce::Path arrow;
        arrow.addTriangle (centre.x - kArrowWidth * 0.5f, centre.y - direction * kArrowHeight * 0.5f,
                           centre.x + kArrowWidth * 0.5f, centre.y - direction * kArrowHeight * 0.5f,
                           centre.x, centre.y + direction * kArrowHeight * 0.5f);
        return arrow.createPathWithRoundedCorners (1.0f);
    }

    template <bool left, bool pressed>
    void drawPillHalf (juce::Graphics& g, const PictureFrame& frame)
    {
        // The plate runs past the cut edge, where the picture clips it square.
        const auto plateArea = PushButtonDrawing::getPlateArea (frame, pressed);
        const auto extended = left ? plateArea.withWidth (plateArea.getWidth() + kPillCorner)
                                   : plateArea.withLeft (plateArea.getX() - kPillCorner);
        const PictureFrame wide { frame.width + (int) kPillCorner, frame.height, 0, 1 };

        {
            juce::Graphics::ScopedSaveState state (g);

            if (! left)
                g.addTransform (juce::AffineTransform::translation (-kPillCorner, 0.0f));

            PushButtonDrawing::drawPlate (g, wide, kPillCorner, pressed);
        }

        // The seam between the halves.
        g.setColour (kShadow.withAlpha (0.35f));
        const auto seamX = left ? (float) frame.width - 0.5f : 0.5f;
        g.drawLine (seamX, extended.getY() + 2.0f, seamX, extended.getBottom() - 2.0f, 1.0f);

        const auto centre = plateArea.getCentre().translated (left ? 1.0f : -1.0f, 0.0f);
        g.setColour (PushButtonDrawing::getLabelColour (pressed));
        g.fillPath (makeArrow (centre, left));
    }

    //==============================================================================
    template <bool pressed>
    void drawCloseButton (juce::Graphics& g, const PictureFrame& frame)
    {
        PushButtonDrawing::drawCloseButton (g, frame, pressed);
    }

    //==============================================================================
    // The preset browser's well: darker than the panel, sunk into it.
    const juce::Colour kWellTop    { 0xff151617 };
    const juce::Colour kWellBottom { 0xff222325 };

    void drawPresetWell (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = frame.bounds().reduced (0.5f);
        juce::Path shape;
        shape.addRoundedRectangle (area, 4.0f);
        g.setGradientFill (verticalGradient (kWellTop, kWellBottom, area));
        g.fillPath (shape);
        drawInnerShadow (g, shape, 0.7f);
        g.setColour (kHighlight.withAlpha (0.12f));
        g.strokePath (shape, juce::PathStrokeType (1.0f));
    }

    //==============================================================================
    // FIXED: the word in the panel's light caption grey, the lamp to its right.
    const juce::Colour kCaption    { 0xffd8d8d8 };
    const juce::Colour kLampLit    { 0xff6fd8cb };
    const juce::Colour kLampLitRim { 0xff1d6f66 };
    const juce::Colour kLampOff    { 0xff3b3c3f };
    const juce::Colour kLampOffRim { 0xff111213 };
    constexpr float kFixedFontHeight = 14.0f;
    constexpr float kLampSize = 13.0f;

    template <bool lit, bool pressed>
    void drawFixedSwitch (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = frame.bounds().translated (0.0f, pressed ? 1.0f : 0.0f);
        const auto lamp = juce::Rectangle<float> (kLampSize, kLampSize)
                              .withCentre ({ area.getRight() - 6.0f - kLampSize * 0.5f, area.getCentreY() });

        g.setFont (getPictureFont (PictureFace::arialBold, kFixedFontHeight));
        g.setColour (kShadow.withAlpha (0.6f));
        const auto wordArea = area.withRight (lamp.getX() - 5.0f).withTrimmedLeft (4.0f);
        g.drawText ("FIXED", wordArea.translated (0.0f, 1.0f), juce::Justification::centredRight, false);
        g.setColour (pressed ? kCaption.darker (0.3f) : kCaption);
        g.drawText ("FIXED", wordArea, juce::Justification::centredRight, false);

        juce::Path glass;
        glass.addEllipse (lamp);

        if (lit)
        {
            // A soft halo round a lit lamp.
            g.setColour (kLampLit.withAlpha (pressed ? 0.12f : 0.25f));
            g.fillEllipse (lamp.expanded (3.0f));
        }

        const auto centre = lit ? (pressed ? kLampLit.darker (0.25f) : kLampLit.brighter (0.3f)) : kLampOff.brighter (0.2f);
        const auto edge = lit ? kLampLitRim : kLampOff.darker (0.5f);
        g.setGradientFill (juce::ColourGradient (centre, lamp.getCentreX(), lamp.getY() + lamp.getHeight() * 0.4f,
                                                 edge, lamp.getCentreX(), lamp.getBottom() + 1.0f, true));
        g.fillPath (glass);
        g.setColour (lit ? kLampLitRim.darker (0.6f) : kLampOffRim);
        g.strokePath (glass, juce::PathStrokeType (1.0f));

        // The glass catches a small reflection at its top.
        const auto spot = lamp.reduced (3.0f).withHeight (lamp.getHeight() * 0.3f).translated (0.0f, -1.5f);
        g.setGradientFill (verticalGradient (kHighlight.withAlpha (lit ? 0.7f : 0.25f), kHighlight.withAlpha (0.0f), spot));
        g.fillEllipse (spot);
    }
}

PictureList getStandalonePictures()
{
    return {
        { "standaloneLoad",         57, 32, 1, drawLoad<false> },
        { "standaloneLoadDown",     57, 32, 1, drawLoad<true> },
        { "standaloneSave",         57, 32, 1, drawSave<false> },
        { "standaloneSaveDown",     57, 32, 1, drawSave<true> },
        { "standaloneReset",        57, 32, 1, drawReset<false> },
        { "standaloneResetDown",    57, 32, 1, drawReset<true> },
        { "standaloneUp",           29, 32, 1, drawPillHalf<true, false> },
        { "standaloneUpDown",       29, 32, 1, drawPillHalf<true, true> },
        { "standaloneDown",         28, 32, 1, drawPillHalf<false, false> },
        { "standaloneDownDown",     28, 32, 1, drawPillHalf<false, true> },
        { "standaloneClose",        30, 31, 1, drawCloseButton<false> },
        { "standaloneCloseDown",    30, 31, 1, drawCloseButton<true> },
        { "presetBoxBackground",   188, 25, 1, drawPresetWell },
        { "fixedOn",                85, 45, 1, drawFixedSwitch<true, false> },
        { "fixedOnDown",            85, 45, 1, drawFixedSwitch<true, true> },
        { "fixedOff",               85, 45, 1, drawFixedSwitch<false, false> },
        { "fixedOffDown",           85, 45, 1, drawFixedSwitch<false, true> },
    };
}

} // namespace tonequill
