// The view: the frame fitted with its aspect ratio and centred on black,
// clicks passing through to the parent, black with no film.

#include "BackendTestSupport.h"
#include "lessons/video/VideoView.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    FilmColour pixel (const juce::Image& image, int x, int y) { return classify (image.getPixelAt (x, y)); }
}

TEST (VideoView, PaintsTheFrameFittedAndCentredOnBlack)
{
    const auto& films = FixtureFilms::get();
    ASSERT_TRUE (films.made.wasOk());

    // The 16:9 film in each size: the picture's rectangle (x, y, w, h).
    const struct { int width, height; juce::Rectangle<int> picture; } cases[] = {
        { 644, 454, { 0, 46, 644, 362 } },    // letterboxed, as the players show it
        { 400, 400, { 0, 88, 400, 225 } },
        { 640, 360, { 0, 0, 640, 360 } },     // exactly the film's shape
        { 800, 180, { 240, 0, 320, 180 } },   // pillarboxed
    };

    auto clock = std::make_shared<ManualVideoClock>();
    auto owned = std::make_unique<FfmpegVideoBackend> (clock);
    // Taken before the move and still valid after it: moving the unique_ptr hands over ownership,
    // while the backend stays where it is for as long as the view lives.
    auto& backend = *owned;
    VideoView view (std::move (owned));
    ASSERT_TRUE (view.load (films.film).wasOk());
    // Decoding takes time, so without this wait the snapshots could show black. The film is never
    // played and the manual clock never advanced, so the picture stays the first second's red.
    ASSERT_TRUE (backend.waitForCurrentFrame (2000));
    EXPECT_EQ (view.getVideoNativeSize(), juce::Rectangle<int> (320, 180));

    // The rectangles follow from the 16:9 shape: at 644 x 454 the height is 644 * 9 / 16 = 362.25,
    // so 362, and (454 - 362) / 2 = 46 rows stay black above it. At 400 x 400 the margin of 87.5
    // is rounded to 88.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        view.setSize (c.width, c.height);
        const auto image = view.createComponentSnapshot (view.getLocalBounds());
        // Two pixels in from the edge, where scaling may blend the picture with the black around
        // it.
        const auto inner = c.picture.reduced (2);
        const auto centre = c.picture.getCentre();

        EXPECT_STREQ (nameOf (pixel (image, centre.x, centre.y)), "red");
        EXPECT_STREQ (nameOf (pixel (image, inner.getX(), inner.getY())), "red");
        EXPECT_STREQ (nameOf (pixel (image, inner.getRight() - 1, inner.getBottom() - 1)), "red");
        // Bars are looked for only where the case has them. For the first size the rows probed are
        // 43 and 410, just outside the picture's 46 to 407.
        if (c.picture.getY() > 2)
        {
            EXPECT_STREQ (nameOf (pixel (image, centre.x, c.picture.getY() - 3)), "black");
            EXPECT_STREQ (nameOf (pixel (image, centre.x, c.picture.getBottom() + 2)), "black");
        }
        if (c.picture.getX() > 2)
        {
            EXPECT_STREQ (nameOf (pixel (image, c.picture.getX() - 3, centre.y)), "black");
            EXPECT_STREQ (nameOf (pixel (image, c.picture.getRight() + 2, centre.y)), "black");
        }
    }

    view.closeVideo();
    const auto closed = view.createComponentSnapshot (view.getLocalBounds());
    // The view still has the last case's 800 x 180, so this is its centre, which was red before
    // the close.
    EXPECT_STREQ (nameOf (pixel (closed, 400, 90)), "black");
}

TEST (VideoView, ClicksReachTheComponentThatHoldsIt)
{
    juce::Component parent;
    VideoView view;
    parent.setSize (644, 454);
    parent.setVisible (true);
    parent.addAndMakeVisible (view);
    view.setBounds (parent.getLocalBounds());

    // The view covers the whole parent, so this point lies on both. Getting the parent back means
    // the view's hit test turned the point down.
    EXPECT_EQ (parent.getComponentAt (322, 227), &parent);
    EXPECT_EQ (view.getNumChildComponents(), 0) << "no controls of its own";
}
