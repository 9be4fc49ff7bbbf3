// Picture buttons: the PLAY and STOP push buttons, the quiz's round letter
// buttons with their play and stop icons, the small teal lamp of the on/off
// switches of dialogs, and the synth panel's toggle lamps (blue on, grey off,
// ringed green or red when the lesson marks them matched or differing).

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include "PushButtonDrawing.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    // The result is a circle only for a square area, which every caller here passes.
    juce::Path makeCircle (juce::Rectangle<float> area)
    {
        juce::Path p;
        p.addEllipse (area);
        return p;
    }

    // The size is the triangle's height; its width is 0.87 of that, which makes the sides nearly
    // equal.
    juce::Path makePlayTriangle (juce::Point<float> centre, float size)
    {
        // Optically centred: a triangle's weight lies left of its box centre.
        juce::Path p;
        // With size 11 and centre x 15.5 the triangle runs from 11.1 to about 20.7, so the middle
        // of its box lies some 0.4 pixels right of the centre asked for.
        const auto left = centre.x - size * 0.4f;
        p.addTriangle (left, centre.y - size * 0.5f,
                       left, centre.y + size * 0.5f,
                       left + size * 0.87f, centre.y);
        return p.createPathWithRoundedCorners (size * 0.12f);
    }

    // The size is the full side. A square looks larger than a triangle of the same size, and the
    // callers pass less for it: 9.35 against 11 on the push button, 9.5 against 11 on the disc.
    juce::Path makeStopSquare (juce::Point<float> centre, float size)
    {
        juce::Path p;
        p.addRoundedRectangle (centre.x - size * 0.5f, centre.y - size * 0.5f, size, size, size * 0.12f);
        return p;
    }

    //==============================================================================
    // PLAY and STOP: 105 x 44 push buttons with a symbol before the word.
    constexpr float kPlayCorner = 7.0f;
    constexpr float kPlayFontHeight = 16.0f;
    constexpr float kSymbolSize = 11.0f;

    // Symbol and word are centred on the plate as one group, so the word's width has to be
    // measured before the symbol can be placed.
    template <bool stop, bool pressed>
    void drawPlayButton (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = PushButtonDrawing::drawPlate (g, frame, kPlayCorner, pressed);
        const juce::String word (stop ? "STOP" : "PLAY");
        const auto font = getPictureFont (PictureFace::arialBold, kPlayFontHeight);
        const auto gap = 7.0f;
        // For a word 40 pixels wide the group is 11 + 7 + 40 = 58 wide: it starts 29 left of the
        // centre, and the word 18 after that. The measure holds only while the label is set in
        // this same font and height.
        const auto total = kSymbolSize + gap + font.getStringWidthFloat (word);
        const auto left = area.getCentreX() - total * 0.5f;
        // The symbol is centred in a slot of the full symbol size, so the smaller stop square does
        // not change the distance to the word.
        const juce::Point<float> symbolCentre { left + kSymbolSize * 0.5f, area.getCentreY() };

        const auto symbol = stop ? makeStopSquare (symbolCentre, kSymbolSize * 0.85f)
                                 : makePlayTriangle (symbolCentre, kSymbolSize);
        // A light copy goes one pixel lower and the symbol over it, which leaves a thin bright
        // line along the lower edges. It is fainter on the pressed button.
        g.setColour (kHighlight.withAlpha (pressed ? 0.25f : 0.6f));
        g.fillPath (symbol, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (PushButtonDrawing::getLabelColour (pressed));
        g.fillPath (symbol);

        // The left edge is moved first and the width then counted from it: the measured word plus
        // 4 pixels to spare.
        PushButtonDrawing::drawLabel (g, word, area.withLeft (left + kSymbolSize + gap).withWidth (total - kSymbolSize - gap + 4.0f),
                                      kPlayFontHeight, pressed);
    }

    //==============================================================================
    // Letter buttons: 31 x 31 dark discs with a light letter or symbol.
    const juce::Rectangle<float> kDisc { 1.5f, 1.0f, 28.0f, 28.0f };
    const juce::Colour kDiscTop { 0xff4a4d52 };
    const juce::Colour kDiscBottom { 0xff1f2124 };
    constexpr float kLetterFontHeight = 16.0f;

    /** Draws the disc and returns the colour for what it shows. */
    juce::Colour drawDisc (juce::Graphics& g, bool pressed)
    {
        // The raised disc ends at y 29 of 31, which leaves two rows for its shadow. The pressed
        // one is 26.4 wide and runs from y 2.3 to 28.7, so its centre sinks by the same half pixel
        // as the letter or icon on it.
        const auto disc = pressed ? kDisc.reduced (0.8f).translated (0.0f, 0.5f) : kDisc;
        const auto shape = makeCircle (disc);

        if (! pressed)
            drawShadow (g, shape, 0.5f, 2, { 0, 1 });

        // The pressed gradient begins with the colour at which the raised one ends, so the whole
        // disc turns darker.
        const auto top = pressed ? kDiscBottom : kDiscTop;
        const auto bottom = pressed ? kDiscBottom.darker (0.3f) : kDiscBottom;
        g.setGradientFill (verticalGradient (top, bottom, disc));
        g.fillPath (shape);

        // A soft sheen over the upper half and a dark edge.
        g.setGradientFill (verticalGradient (kHighlight.withAlpha (pressed ? 0.06f : 0.16f),
                                             kHighlight.withAlpha (0.0f), disc.withHeight (disc.getHeight() * 0.55f)));
        // On the raised disc the sheen's ellipse ends at y 17, while its gradient is already fully
        // clear at 16.4, so no hard lower border shows.
        g.fillEllipse (disc.reduced (2.0f).withHeight (disc.getHeight() * 0.5f));
        g.setColour (kShadow.withAlpha (0.7f));
        g.strokePath (shape, juce::PathStrokeType (1.0f));

        return pressed ? kPointer.darker (0.25f) : kPointer;
    }

    template <char letter, bool pressed>
    void drawLetter (juce::Graphics& g, const PictureFrame&)
    {
        // The disc must be drawn before the letter, and it leaves its own edge colour set in the
        // graphics, so the returned colour has to be set afterwards.
        const auto colour = drawDisc (g, pressed);
        const auto area = kDisc.translated (0.0f, pressed ? 0.5f : 0.0f);
        g.setFont (getPictureFont (PictureFace::arialBold, kLetterFontHeight));
        g.setColour (colour);
        g.drawText (juce::String::charToString ((juce::juce_wchar) letter), area, juce::Justification::centred, false);
    }

    template <bool stop, bool pressed>
    void drawIcon (juce::Graphics& g, const PictureFrame&)
    {
        const auto colour = drawDisc (g, pressed);
        const auto centre = kDisc.getCentre().translated (0.0f, pressed ? 0.5f : 0.0f);
        g.setColour (colour);
        g.fillPath (stop ? makeStopSquare (centre, 9.5f) : makePlayTriangle (centre, 11.0f));
    }

    //==============================================================================
    // The dialogs' on/off lamp: 15 x 18, a lamp with room below for its rim light.
    const juce::Rectangle<float> kSwitchLamp { 1.0f, 1.5f, 13.0f, 13.0f };
    const juce::Colour kTealDeep { 0xff2f9e91 };
    const juce::Colour kLampOffTop { 0xff4b4b4b };
    const juce::Colour kLampOffBottom { 0xff1e1e1e };

    // Shared by the dialog switches and the panel toggles, which differ only in area and colours.
    // The sheen is the opacity of the reflection at its top.
    void drawLampGlass (juce::Graphics& g, juce::Rectangle<float> lamp, juce::Colour centre, juce::Colour edge,
                        float sheen, juce::Colour rim)
    {
        const auto shape = makeCircle (lamp);
        drawLowerHighlight (g, shape, 0.85f);

        // The glow is radial, from a point at 40% of the height to one 10% below the lamp. For the
        // 13 pixel lamp that is a radius of 9.1, while its bottom is only 7.8 away, so the edge
        // colour is approached but not fully reached inside the glass.
        juce::ColourGradient glow (centre, lamp.getCentreX(), lamp.getY() + lamp.getHeight() * 0.4f,
                                   edge, lamp.getCentreX(), lamp.getBottom() + lamp.getHeight() * 0.1f, true);
        g.setGradientFill (glow);
        g.fillPath (shape);

        g.setColour (rim);
        g.strokePath (shape, juce::PathStrokeType (1.0f));

        // The glass catches a small reflection at its upper left.
        const auto spot = lamp.reduced (lamp.getWidth() * 0.22f).withHeight (lamp.getHeight() * 0.3f)
                              .translated (-lamp.getWidth() * 0.04f, -lamp.getHeight() * 0.1f);
        // On the 13 pixel lamp the spot is about 7.3 by 3.9 pixels, and it fades out downwards.
        g.setGradientFill (verticalGradient (kHighlight.withAlpha (sheen), kHighlight.withAlpha (0.0f), spot));
        g.fillEllipse (spot);
    }

    template <bool on, bool pressed>
    void drawSwitchLamp (juce::Graphics& g, const PictureFrame&)
    {
        // Pressing takes 0.6 pixels off each side, so the lamp shrinks around its centre, unlike
        // the disc, which also sinks.
        const auto lamp = pressed ? kSwitchLamp.reduced (0.6f) : kSwitchLamp;

        if (on)
            drawLampGlass (g, lamp, pressed ? kTeal.darker (0.25f) : kTeal.brighter (0.25f),
                           pressed ? kTealDeep.darker (0.3f) : kTealDeep, pressed ? 0.3f : 0.7f,
                           kTealDeep.darker (0.8f));
        else
            drawLampGlass (g, lamp, pressed ? kLampOffBottom : kLampOffTop,
                           pressed ? kLampOffBottom.darker (0.4f) : kLampOffBottom, pressed ? 0.12f : 0.3f,
                           kShadow.withAlpha (0.85f));
    }

    //==============================================================================
    // Synth panel toggles: 17 x 19 lamps; the matched and differing states are
    // 19 x 21, the same lamp inside a coloured ring.
    const juce::Rectangle<float> kToggleLamp { 1.5f, 1.5f, 14.0f, 14.0f };
    const juce::Colour kLampBlueDeep { 0xff1f6d9e };
    const juce::Colour kLampGreyTop { 0xffbdbdbd };
    const juce::Colour kLampGreyDeep { 0xff737373 };
    // One pixel on each side turns the 17 x 19 picture into 19 x 21. The lamp keeps its place on
    // the panel if the ringed picture is put one pixel further left and up.
    constexpr float kRingRoom = 1.0f;   // pixels between the ring picture's edge and its lamp's

    void drawToggleLamp (juce::Graphics& g, juce::Rectangle<float> lamp, bool on)
    {
        if (on)
            drawLampGlass (g, lamp, kLightBlue.brighter (0.2f), kLampBlueDeep, 0.75f, kLampBlueDeep.darker (0.7f));
        else
            drawLampGlass (g, lamp, kLampGreyTop, kLampGreyDeep, 0.55f, kShadow.withAlpha (0.55f));
    }

    // State 0 is plain, 1 matched and 2 differing. The ring's colour is asked for only with 1 or
    // 2, since the plain state returns early.
    template <bool on, int state>
    void drawPanelToggle (juce::Graphics& g, const PictureFrame& frame)
    {
        if (state == 0)
        {
            drawToggleLamp (g, kToggleLamp, on);
            return;
        }

        // Moved by the ring's room, the lamp spans 2.5 to 16.5 both ways, with its centre at 9.5,
        // the middle of the picture's width.
        const auto lamp = kToggleLamp.translated (kRingRoom, kRingRoom);
        drawToggleLamp (g, lamp, on);

        // The ring: the match colour around the lamp, with a dark line inside it.
        const auto ringArea = juce::Rectangle<float> (0.0f, 0.0f, (float) frame.width, (float) frame.width)
                                  .reduced (0.9f).withCentre (lamp.getCentre());
        g.setColour (greyStateColour (state));
        // The square is built from the width alone, as the picture is higher than wide. Reduced by
        // 0.9, half the line's thickness, the ring just touches the picture's sides.
        g.drawEllipse (ringArea, 1.8f);
        g.setColour (greyStateColour (state).darker (0.5f).withAlpha (0.6f));
        // The ring's inner edge has a diameter of 15.4. This line, 0.6 thick on a diameter of
        // 14.8, fits against it from inside, close around the 14 pixel lamp.
        g.drawEllipse (ringArea.reduced (1.2f), 0.6f);
    }

    // One pressed picture serves both on and off, so it takes a dark blue between the two instead
    // of following the state. It has the plain size and no ring.
    void drawPanelTogglePressed (juce::Graphics& g, const PictureFrame&)
    {
        const auto lamp = kToggleLamp.reduced (0.6f).translated (0.0f, 0.4f);
        drawLampGlass (g, lamp, kPlainBlue.darker (0.15f), kLampBlueDeep.darker (0.5f), 0.25f, kShadow.withAlpha (0.8f));
        // The inner shadow goes on last, so that it darkens the finished glass and makes the lamp
        // look sunken.
        drawInnerShadow (g, makeCircle (lamp), 0.5f);
    }
}

// The sizes here must agree with the fixed rectangles above: discs, icons and lamps are drawn at
// constant positions and do not grow with the frame. Only the push buttons' plates and the toggle
// rings take their measures from it.
PictureList getButtonPictures()
{
    // In the template arguments the kind or lit state comes first and pressed second; the panel
    // toggles take on and then the match state instead.
    return {
        { "playImage",            105, 44, 1, drawPlayButton<false, false> },
        { "playPressedImage",     105, 44, 1, drawPlayButton<false, true> },
        { "stopImage",            105, 44, 1, drawPlayButton<true, false> },
        { "stopPressedImage",     105, 44, 1, drawPlayButton<true, true> },

        { "letterAImage",         31, 31, 1, drawLetter<'A', false> },
        { "letterAPressedImage",  31, 31, 1, drawLetter<'A', true> },
        { "letterBImage",         31, 31, 1, drawLetter<'B', false> },
        { "letterBPressedImage",  31, 31, 1, drawLetter<'B', true> },
        { "letterCImage",         31, 31, 1, drawLetter<'C', false> },
        { "letterCPressedImage",  31, 31, 1, drawLetter<'C', true> },
        { "letterDImage",         31, 31, 1, drawLetter<'D', false> },
        { "letterDPressedImage",  31, 31, 1, drawLetter<'D', true> },
        { "playIconImage",        31, 31, 1, drawIcon<false, false> },
        { "playIconPressedImage", 31, 31, 1, drawIcon<false, true> },
        { "stopIconImage",        31, 31, 1, drawIcon<true, false> },
        { "stopIconPressedImage", 31, 31, 1, drawIcon<true, true> },

        { "switchOnImage",         15, 18, 1, drawSwitchLamp<true, false> },
        { "switchOnPressedImage",  15, 18, 1, drawSwitchLamp<true, true> },
        { "switchOffImage",        15, 18, 1, drawSwitchLamp<false, false> },
        { "switchOffPressedImage", 15, 18, 1, drawSwitchLamp<false, true> },

        // Stored as frames of one set, in the order on plain, matched,
        // differs, then off plain, matched, differs.
        { "toggleLamps_00", 17, 19, 1, drawPanelToggle<true, 0> },
        { "toggleLamps_01", 19, 21, 1, drawPanelToggle<true, 1> },
        { "toggleLamps_02", 19, 21, 1, drawPanelToggle<true, 2> },
        { "toggleLamps_03", 17, 19, 1, drawPanelToggle<false, 0> },
        { "toggleLamps_04", 19, 21, 1, drawPanelToggle<false, 1> },
        { "toggleLamps_05", 19, 21, 1, drawPanelToggle<false, 2> },
        { "toggleLampPressed", 17, 19, 1, drawPanelTogglePressed },
    };
}

} // namespace tonequill
