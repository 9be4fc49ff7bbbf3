// The download window's pictures: the rows' pill-shaped buttons DOWNLOAD,
// PAUSE, CONTINUE, REMOVE and UPDATE (180 x 82, a normal and a pressed
// picture each, drawn large because the rows show them at 70 x 40), the
// window's CLOSE button (107 x 55), its light grey gradient background
// (2048 x 1536, stretched over the window) and the light blue panel with its
// dark frame behind the list (1006 x 620).

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include "PushButtonDrawing.h"

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    constexpr int kRowButtonWidth = 180;
    constexpr int kRowButtonHeight = 82;
    constexpr float kRowCaptionHeight = 30.0f;

    constexpr int kCloseWidth = 107;
    constexpr int kCloseHeight = 55;
    constexpr float kCloseCaptionHeight = 20.0f;

    // The normal pill is lighter at the top and the pressed one lighter at the bottom, so swapping
    // the pictures makes the pill seem to turn from raised to sunken.
    const juce::Colour kPillTop        { 0xff8fdcf9 };
    const juce::Colour kPillBottom     { 0xff3fa9d6 };
    const juce::Colour kPillPressedTop { 0xff3393bd };
    const juce::Colour kPillPressedBottom { 0xff5cb8e0 };
    const juce::Colour kPillEdge       { 0xff1f6f93 };
    const juce::Colour kPillCaption    { 0xffffffff };

    const juce::Colour kBackgroundTop    { 0xfff2f2f2 };
    const juce::Colour kBackgroundBottom { 0xffc4c4c4 };
    const juce::Colour kPanelTop         { 0xffe3f4fb };
    const juce::Colour kPanelBottom      { 0xffc5e6f3 };
    const juce::Colour kPanelFrame       { 0xff2d3a40 };

    /** A pill filling the frame less room for its shadow, with its caption. */
    void drawPill (juce::Graphics& g, const PictureFrame& frame, const char* caption, bool pressed)
    {
        // For the 180 x 82 picture the pill is 176 x 75 and covers rows 2 to 77. Pressed, it
        // becomes 173 x 72 and covers rows 5 to 77, so its bottom edge stays where it was and only
        // the top and sides draw in.
        auto pill = frame.bounds().reduced (2.0f).withTrimmedBottom (3.0f);
        if (pressed)
            pill = pill.reduced (1.5f).translated (0.0f, 1.5f);

        juce::Path shape;
        // Half the height as corner radius makes both ends full semicircles. It is taken after the
        // pressed change, so the smaller pill gets 36 instead of 37.5.
        shape.addRoundedRectangle (pill, pill.getHeight() * 0.5f);

        if (! pressed)
            drawShadow (g, shape, 0.35f, 3, { 0, 2 });
        g.setGradientFill (verticalGradient (pressed ? kPillPressedTop : kPillTop,
                                             pressed ? kPillPressedBottom : kPillBottom, pill));
        g.fillPath (shape);
        if (pressed)
            drawInnerShadow (g, shape, 0.4f);

        // A gloss over the upper half.
        {
            // The saved state limits the clip to this block. Without it the edge and the caption
            // below would also be cut off at the pill's middle.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (pill.withHeight (pill.getHeight() * 0.5f).toNearestInt());
            juce::Path gloss;
            // The gloss is a smaller pill, 3 pixels in on every side. Its radius is again half its
            // own height, 34.5 for a height of 69, so its ends run parallel to the outer ones; the
            // clip leaves just the upper half.
            gloss.addRoundedRectangle (pill.reduced (3.0f), (pill.getHeight() - 6.0f) * 0.5f);
            g.setColour (kHighlight.withAlpha (pressed ? 0.12f : 0.3f));
            g.fillPath (gloss);
        }

        // The edge is stroked after the fill, shadow and gloss so that it covers their rims. The
        // line is centred on the outline and reaches 1 pixel outside it, within the 2 pixels left
        // free at the sides and top.
        g.setColour (kPillEdge);
        g.strokePath (shape, juce::PathStrokeType (2.0f));

        const auto font = getPictureFont (PictureFace::arialBold, kRowCaptionHeight);
        g.setFont (font);
        g.setColour (kShadow.withAlpha (0.3f));
        // The caption stays on one line and may be squeezed to 0.7 of its width. Both copies use
        // the same box and limits, so they are squeezed alike and the dark one stays exactly a
        // pixel below.
        g.drawFittedText (caption, pill.toNearestInt().translated (0, 1), juce::Justification::centred, 1, 0.7f);
        g.setColour (kPillCaption);
        g.drawFittedText (caption, pill.toNearestInt(), juce::Justification::centred, 1, 0.7f);
    }

    // The picture table takes drawing functions with just a graphics context and a frame, so the
    // caption and the state are fixed as template arguments, giving one function for each picture.
    template <int captionIndex, bool pressed>
    void drawRowButton (juce::Graphics& g, const PictureFrame& frame)
    {
        // The order matters: the table below picks captions by position, so drawRowButton<2, true>
        // is the pressed CONTINUE. Insert a new caption at the end or renumber the table.
        static constexpr const char* captions[] = { "DOWNLOAD", "PAUSE", "CONTINUE", "REMOVE", "UPDATE" };
        drawPill (g, frame, captions[captionIndex], pressed);
    }

    template <bool pressed>
    void drawClose (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = PushButtonDrawing::drawPlate (g, frame, 9.0f, pressed);
        PushButtonDrawing::drawLabel (g, "CLOSE", area, kCloseCaptionHeight, pressed);
    }

    void drawBackground (juce::Graphics& g, const PictureFrame& frame)
    {
        g.setGradientFill (verticalGradient (kBackgroundTop, kBackgroundBottom, frame.bounds()));
        // This fills the whole clip region, not a given rectangle, so it has to come before
        // anything else drawn on the picture.
        g.fillAll();
    }

    void drawListPanel (juce::Graphics& g, const PictureFrame& frame)
    {
        // The 3 pixel frame line is centred on the outline, half of it outside. With the panel 3
        // pixels in, 1.5 pixels of that margin stay free and the line is not cut at the picture's
        // edge.
        const auto panel = frame.bounds().reduced (3.0f);
        juce::Path shape;
        shape.addRoundedRectangle (panel, 10.0f);
        g.setGradientFill (verticalGradient (kPanelTop, kPanelBottom, panel));
        g.fillPath (shape);
        drawInnerShadow (g, shape, 0.3f);
        g.setColour (kPanelFrame);
        g.strokePath (shape, juce::PathStrokeType (3.0f));
    }
}

PictureList getDownloadPictures()
{
    // A normal picture and its pressed partner must keep the same size, since the sinking is drawn
    // inside the frame and relies on both sharing one origin.
    return {
        { "downloadRowDownload",        kRowButtonWidth, kRowButtonHeight, 1, drawRowButton<0, false> },
        { "downloadRowDownloadPressed", kRowButtonWidth, kRowButtonHeight, 1, drawRowButton<0, true> },
        { "downloadRowPause",           kRowButtonWidth, kRowButtonHeight, 1, drawRowButton<1, false> },
        { "downloadRowPausePressed",    kRowButtonWidth, kRowButtonHeight, 1, drawRowButton<1, true> },
        { "downloadRowContinue",        kRowButtonWidth, kRowButtonHeight, 1, drawRowButton<2, false> },
        { "downloadRowContinuePressed", kRowButtonWidth, kRowButtonHeight, 1, drawRowButton<2, true> },
        { "downloadRowRemove",          kRowButtonWidth, kRowButtonHeight, 1, drawRowButton<3, false> },
        { "downloadRowRemovePressed",   kRowButtonWidth, kRowButtonHeight, 1, drawRowButton<3, true> },
        { "downloadRowUpdate",          kRowButtonWidth, kRowButtonHeight, 1, drawRowButton<4, false> },
        { "downloadRowUpdatePressed",   kRowButtonWidth, kRowButtonHeight, 1, drawRowButton<4, true> },
        { "downloadClose",              kCloseWidth,     kCloseHeight,     1, drawClose<false> },
        { "downloadClosePressed",       kCloseWidth,     kCloseHeight,     1, drawClose<true> },
        { "downloadBackground",         2048,            1536,             1, drawBackground },
        { "downloadListPanel",          1006,            620,              1, drawListPanel },
    };
}

} // namespace tonequill
