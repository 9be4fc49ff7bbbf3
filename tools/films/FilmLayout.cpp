/*
 * Turns a drawn screen and a caption into one film frame. findView picks the rectangle of the
 * screen to show, and compose and withHighlights both map it into the picture area through
 * viewTransform, so both must be given the same view for the marks to land on their places.
 * withHighlights draws on a copy, so one plain frame from compose can serve a whole fade.
 * captionFits and drawCaption share one font and one text area, which keeps the check in step with
 * the drawing.
 */
#include "FilmLayout.h"

#include "ui/resources/EmbeddedTypefaces.h"

namespace tonequill::FilmLayout
{

namespace
{
    constexpr float kViewMargin = 14.0f;        // screen pixels around the places a view shows
    constexpr float kLargestZoom = 2.0f;        // screen pixels are shown at most twice as large
    constexpr float kMarkGap = 3.0f;            // frame pixels between a place and its mark
    constexpr float kCaptionFontHeight = 18.0f;
    constexpr int kCaptionPadding = 24;
    constexpr float kCaptionLineSlack = 0.9f;   // word wrapping leaves part of each line empty

    const juce::Colour kPictureBackground { 0xff1e2023 };
    const juce::Colour kCaptionBackground { 0xff141517 };
    const juce::Colour kCaptionRule { 0xff4aa3d8 };
    const juce::Colour kCaptionText { 0xfff2f2f2 };
    const juce::Colour kMark { 0xffffb938 };

    juce::Font captionFont()
    {
        return juce::Font (EmbeddedTypefaces::getSans()).withHeight (kCaptionFontHeight);
    }

    // Leaves out the 2 pixel rule and the padding: 592 x 50 pixels at (24, 306), room for two
    // lines of height 18.
    juce::Rectangle<int> captionTextArea()
    {
        return kCaptionArea.withTrimmedTop (2).reduced (kCaptionPadding, 4);
    }

    /** The transform that puts the view into the picture area. */
    juce::AffineTransform viewTransform (juce::Rectangle<float> view)
    {
        const auto area = kPictureArea.toFloat();
        // One scale serves both directions, so the view must have the picture area's shape, as
        // findView gives it. A 320 x 150 view at (100, 50) has scale 2; its centre (260, 125)
        // becomes (160, 75), then (320, 150), the centre of the area.
        const float scale = area.getWidth() / view.getWidth();
        return juce::AffineTransform::translation (-view.getX(), -view.getY())
            .scaled (scale)
            .translated (area.getX(), area.getY());
    }
}

juce::Result findView (const FilmScreenPicture& screen, const juce::StringArray& names, juce::Rectangle<float>& view)
{
    const auto bounds = screen.image.getBounds().toFloat();
    auto wanted = bounds;
    if (! names.isEmpty())
    {
        wanted = {};
        for (const auto& name : names)
        {
            const auto place = screen.find (name);
            if (place.isEmpty())
                return juce::Result::fail ("no place on this screen is called \"" + name + "\"");
            wanted = wanted.isEmpty() ? place.toFloat() : wanted.getUnion (place.toFloat());
        }
        wanted = wanted.expanded (kViewMargin);
    }

    // The picture area's shape, and no closer than the largest zoom.
    const auto area = kPictureArea.toFloat();
    const float aspect = area.getWidth() / area.getHeight();
    // The largest need wins. A 100 x 40 place with its margin is 128 x 68 and asks for widths of
    // 128, about 145 and 320, so the view is 320 x 150. An unnamed view of a 652 x 561 screen
    // needs about 1197 for its height.
    auto width = juce::jmax (wanted.getWidth(), wanted.getHeight() * aspect, area.getWidth() / kLargestZoom);
    auto shaped = wanted.withSizeKeepingCentre (width, width / aspect);

    // Kept on the screen where the screen is large enough.
    const auto keepWithin = [] (float start, float length, float low, float high)
    {
        // A view longer than the screen is centred on it, with equal background strips; otherwise
        // its start is clamped. On 652 pixels a view 320 long moves from -20 to 0, or from 400 to
        // 332.
        return length >= high - low ? low + (high - low - length) * 0.5f : juce::jlimit (low, high - length, start);
    };
    view = shaped.withPosition (keepWithin (shaped.getX(), shaped.getWidth(), bounds.getX(), bounds.getRight()),
                                keepWithin (shaped.getY(), shaped.getHeight(), bounds.getY(), bounds.getBottom()));
    return juce::Result::ok();
}

juce::Result findHighlights (const FilmScreenPicture& screen, const juce::StringArray& names,
                             juce::Array<juce::Rectangle<int>>& places)
{
    places.clear();
    for (const auto& name : names)
    {
        const auto place = screen.find (name);
        if (place.isEmpty())
            return juce::Result::fail ("no place on this screen is called \"" + name + "\"");
        places.add (place);
    }
    return juce::Result::ok();
}

bool captionFits (const juce::String& caption)
{
    const auto area = captionTextArea();
    const auto font = captionFont();
    // Wrapping happens at blanks, so a single word wider than the line fails even when the whole
    // caption is short.
    for (const auto& word : juce::StringArray::fromTokens (caption, " ", ""))
        if (font.getStringWidthFloat (word) > (float) area.getWidth())
            return false;
    // The limit is 2 x 592 x 0.9, about 1065 pixels of text set in one line.
    return font.getStringWidthFloat (caption) <= 2.0f * (float) area.getWidth() * kCaptionLineSlack;
}

void drawCaption (juce::Graphics& g, const juce::String& caption)
{
    g.setColour (kCaptionBackground);
    g.fillRect (kCaptionArea);
    g.setColour (kCaptionRule);
    g.fillRect (kCaptionArea.withHeight (2));
    g.setColour (kCaptionText);
    g.setFont (captionFont());
    g.drawFittedText (caption, captionTextArea(), juce::Justification::centred, 2, 1.0f);
}

juce::Image compose (const FilmScreenPicture& screen, juce::Rectangle<float> view, const juce::String& caption)
{
    // The image starts uncleared; the picture background and the caption band together must cover
    // all of it.
    juce::Image frame (juce::Image::ARGB, kWidth, kHeight, false);
    juce::Graphics g (frame);
    g.setColour (kPictureBackground);
    g.fillRect (kPictureArea);

    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (kPictureArea);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageTransformed (screen.image, viewTransform (view));
    }

    drawCaption (g, caption);
    return frame;
}

juce::Image withHighlights (const juce::Image& frame, juce::Rectangle<float> view,
                            const juce::Array<juce::Rectangle<int>>& highlights, float highlightAmount)
{
    // Image objects share their pixels when assigned, so without a real copy the marks would stay
    // in the plain frame.
    auto marked = frame.createCopy();
    if (highlightAmount <= 0.0f)
        return marked;

    juce::Graphics g (marked);
    g.reduceClipRegion (kPictureArea);
    const auto transform = viewTransform (view);
    for (const auto& place : highlights)
    {
        // Expanded after the transform, so the gap is the same at any zoom.
        const auto mark = place.toFloat().transformedBy (transform).expanded (kMarkGap);
        g.setColour (kMark.withAlpha (0.25f * highlightAmount));
        g.drawRoundedRectangle (mark, 6.0f, 7.0f);
        g.setColour (kMark.withAlpha (highlightAmount));
        g.drawRoundedRectangle (mark, 5.0f, 2.5f);
    }
    return marked;
}

} // namespace tonequill::FilmLayout
