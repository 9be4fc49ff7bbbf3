// The look-and-feel is checked by drawing with pictures of distinct solid
// colours in place of the real ones and reading back which one landed where.

#include <gtest/gtest.h>
#include "UiTestHelpers.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"
#include "ui/resources/EmbeddedTypefaces.h"

namespace tonequill
{
namespace
{

const juce::Colour kTrackColour { 0xff102030 };
const juce::Colour kThumbColour { 0xffa0b0c0 };
const juce::Colour kOnColour { 0xff00ff00 };
const juce::Colour kOffColour { 0xffff0000 };

// Swaps the look-and-feel's pictures for solid ones before each test. The pointer and wheel frames
// carry their index in the red channel, so a test can draw a slider, read a single pixel and know
// which frame was chosen.
class SynthLookAndFeelTest : public ::testing::Test
{
protected:
    SynthLookAndFeel look;

    void SetUp() override
    {
        for (int i = 0; i < SynthLookAndFeel::kNumPointerFrames; ++i)
            look.pointerFrames[(size_t) i] = test::solidPicture (49, 51, test::frameColour (i));

        for (int i = 0; i < SynthLookAndFeel::kNumWheelFrames; ++i)
            look.wheelFrames[(size_t) i] = test::solidPicture (17, 47, test::frameColour (i));

        // Empty scale pictures leave the area around the pointer transparent, which the notch test
        // needs when it expects alpha 0 away from its line.
        look.scaleImageLarge = look.scaleImageMedium = look.scaleImageSmall = {};
        look.faderThumbOnImage = test::solidPicture (18, 17, kOnColour);
        look.faderThumbOffImage = test::solidPicture (18, 17, kOffColour);
        look.scrollTrackImage = test::solidPicture (9, 638, kTrackColour);
        look.scrollThumbImage = test::solidPicture (9, 26, kThumbColour);
    }

    /** A plain slider drawn by the look-and-feel alone. */
    juce::Image drawSlider (const juce::String& name, juce::Slider::SliderStyle style,
                            int width, int height, double minimum, double maximum, double value)
    {
        juce::Slider slider (name);
        slider.setLookAndFeel (&look);
        slider.setSliderStyle (style);
        // A text box would take up part of the bounds and shift the pixels that the tests read.
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRange (minimum, maximum);
        slider.setValue (value);
        slider.setSize (width, height);
        auto image = test::render (slider);
        slider.setLookAndFeel (nullptr);
        return image;
    }

    // Draws a knob over 0 to 1 at the size of the pointer pictures and reads the frame index back
    // from the red channel near its centre.
    int knobFrame (const juce::String& name, double value)
    {
        return drawSlider (name, juce::Slider::RotaryVerticalDrag, 49, 51, 0.0, 1.0, value).getPixelAt (24, 25).getRed();
    }
};

TEST_F (SynthLookAndFeelTest, KnobPointerFrameFollowsTheProportion)
{
    for (auto* name : { "cutoff", "res", "fm", "unnamed", "metroVolRotary" })
    {
        EXPECT_EQ (knobFrame (name, 0.0), 0) << name;
        // With 48 frames the last index is 47, and 0.5 * 47 = 23.5 is expected as 23: the position
        // is cut down, not rounded up.
        EXPECT_EQ (knobFrame (name, 0.5), 23) << name;
        EXPECT_EQ (knobFrame (name, 1.0), 47) << name;
    }
}

TEST_F (SynthLookAndFeelTest, DisabledKnobPointerIsFainter)
{
    juce::Component parent;
    juce::Slider slider ("cutoff");
    parent.addAndMakeVisible (slider);
    slider.setLookAndFeel (&look);
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setBounds (0, 0, 49, 51);
    // A component counts as enabled only while its parents are, so disabling the parent is enough
    // and the slider itself is left alone.
    parent.setEnabled (false);

    // 255 * 0.8 = 204. The fading applies to the drawing, not to the stored frame, which the next
    // line checks; otherwise the pointer would stay faint for other knobs.
    EXPECT_EQ (test::render (slider).getPixelAt (24, 25).getAlpha(), juce::roundToInt (255 * 0.8f));
    EXPECT_EQ (look.pointerFrames[0].getPixelAt (24, 25).getAlpha(), 255);   // the cached picture is untouched
    slider.setLookAndFeel (nullptr);
}

TEST_F (SynthLookAndFeelTest, KnobNotchLineReplacesThePointerExceptOnTheMetronome)
{
    look.changeKnobNotches = true;

    // Half-way the line points almost straight up from the knob's centre
    // (24.5, 24) and reaches 16 pixels out: it covers (24, 12), never (24, 30).
    const auto knob = drawSlider ("cutoff", juce::Slider::RotaryVerticalDrag, 49, 51, 0.0, 1.0, 0.5);
    EXPECT_EQ (knob.getPixelAt (24, 12).getBrightness(), 0.0f);
    EXPECT_GT (knob.getPixelAt (24, 12).getAlpha(), 200);
    EXPECT_EQ (knob.getPixelAt (24, 30).getAlpha(), 0);
    // (24, 5) is 19 pixels above the centre, past the line's reach of 16.
    EXPECT_EQ (knob.getPixelAt (24, 5).getAlpha(), 0);

    // At the start it points to the lower left.
    const auto start = drawSlider ("res", juce::Slider::RotaryVerticalDrag, 40, 44, 0.0, 1.0, 0.0);
    // x 14 and x 26 lie 6 pixels to either side of the middle of this 40 pixel wide knob, so the
    // pair shows on which side the line is.
    EXPECT_GT (start.getPixelAt (14, 25).getAlpha(), 100);
    EXPECT_EQ (start.getPixelAt (26, 25).getAlpha(), 0);

    // The flag is still on, yet this name reads back frame 47, so its pointer picture is drawn and
    // not the line.
    EXPECT_EQ (knobFrame ("metroVolRotary", 1.0), 47);
}

TEST_F (SynthLookAndFeelTest, WheelFramesRunFromTopToBottomAndStayInRange)
{
    // Draws a wheel at the size of its pictures and reads the frame index at its middle. The
    // maximum gives frame 0 and the minimum gives 31, the last of the 32.
    auto wheelFrame = [this] (const char* name, double minimum, double maximum, double value)
    {
        return drawSlider (name, juce::Slider::LinearVertical, 17, 47, minimum, maximum, value).getPixelAt (8, 23).getRed();
    };

    EXPECT_EQ (wheelFrame ("pbSlider", 0.0, 16383.0, 16383.0), 0);
    EXPECT_EQ (wheelFrame ("pbSlider", 0.0, 16383.0, 0.0), 31);
    EXPECT_EQ (wheelFrame ("mwSlider", 0.0, 127.0, 127.0), 0);
    EXPECT_EQ (wheelFrame ("mwSlider", 0.0, 127.0, 0.0), 31);
    // Half of 31 is 15.5, so the check accepts 14 to 16 and does not depend on how the position is
    // rounded.
    EXPECT_NEAR (wheelFrame ("mwSlider", 0.0, 127.0, 63.5), 15, 1);

    // Ranges without 0 would point outside the frames: the nearest one is drawn.
    EXPECT_EQ (wheelFrame ("mwSlider", 100.0, 200.0, 100.0), 31);
    EXPECT_EQ (wheelFrame ("mwSlider", -200.0, -100.0, -150.0), 0);
    // A wheel only 10 pixels high, far less than its 47 pixel pictures, still has to land on an
    // existing frame.
    EXPECT_LE (drawSlider ("mwSlider", juce::Slider::LinearVertical, 17, 10, 0.0, 127.0, 0.0).getPixelAt (8, 5).getRed(), 31);
}

TEST_F (SynthLookAndFeelTest, EnvelopeFaderCapFollowsItsFlag)
{
    auto capColour = [this] (const char* name)
    {
        // Value 1 of 0..1 puts the cap's centre at the top of the track (y 9).
        return drawSlider (name, juce::Slider::LinearVertical, 20, 67, 0.0, 1.0, 1.0).getPixelAt (10, 10);
    };

    EXPECT_EQ (capColour ("aAmpEnv"), kOnColour);
    EXPECT_EQ (capColour ("dModEnv"), kOnColour);
    // Flag 0 belongs to aAmpEnv alone; dModEnv has index 9 and keeps its own state.
    look.envelopeFaderEnabled[0] = false;
    EXPECT_EQ (capColour ("aAmpEnv"), kOffColour);
    EXPECT_EQ (capColour ("dModEnv"), kOnColour);
    // A fader whose name is not an envelope's gets the off cap.
    EXPECT_EQ (capColour ("volume"), kOffColour);

    EXPECT_EQ (SynthLookAndFeel::envelopeFaderIndex ("aAmpEnv"), 0);
    EXPECT_EQ (SynthLookAndFeel::envelopeFaderIndex ("rFilEnv"), 7);
    EXPECT_EQ (SynthLookAndFeel::envelopeFaderIndex ("dModEnv"), 9);
    // The lookup is case-sensitive and answers -1 for a name it does not know, so the result has
    // to be checked before it is used as an index.
    EXPECT_EQ (SynthLookAndFeel::envelopeFaderIndex ("aampenv"), -1);
    EXPECT_EQ (SynthLookAndFeel::envelopeFaderIndex ("pbSlider"), -1);
}

TEST_F (SynthLookAndFeelTest, ScrollbarTracksByName)
{
    // Calls drawScrollbar directly on a 30 x 700 image, with a thumb 50 pixels long that starts at
    // y 100. The bar only supplies its name, so it needs no size.
    auto draw = [this] (const char* name)
    {
        juce::ScrollBar bar (true);
        bar.setName (name);
        juce::Image image (juce::Image::ARGB, 30, 700, true);
        juce::Graphics g (image);
        look.drawScrollbar (g, bar, 0, 0, 30, 700, true, 100, 50, false, false);
        return image;
    };

    EXPECT_EQ (look.getScrollbarButtonSize (*std::make_unique<juce::ScrollBar> (true)), 0);

    // The sidebar's track keeps its own 9 x 638 size however tall the bar.
    const auto sidebar = draw ("sidebarScrollbar");
    // The track covers x 0 to 8 and y 0 to 637: the first point is inside it, the second below it
    // and the third to its right.
    EXPECT_EQ (sidebar.getPixelAt (4, 600), kTrackColour);
    EXPECT_EQ (sidebar.getPixelAt (4, 650).getAlpha(), 0);
    EXPECT_EQ (sidebar.getPixelAt (12, 600).getAlpha(), 0);

    // Any other bar: the track at x + 8 and the whole thumb stretched over it.
    const auto other = draw ("");
    // The track is 9 pixels wide from x 8, so x 4 misses it and x 12 hits it.
    EXPECT_EQ (other.getPixelAt (4, 600).getAlpha(), 0);
    EXPECT_EQ (other.getPixelAt (12, 600), kTrackColour);
    // The thumb reaches from y 100 to 150, so y 120 shows it and y 160 shows the track again.
    EXPECT_EQ (other.getPixelAt (12, 120), kThumbColour);
    EXPECT_EQ (other.getPixelAt (12, 160), kTrackColour);

    // The download list's track fills the whole bar.
    EXPECT_EQ (draw ("downloadScrollbar").getPixelAt (25, 690), kTrackColour);
}

TEST_F (SynthLookAndFeelTest, ProgressBarShowsStripesWithoutAKnownAmount)
{
    double progress = 0.0;
    juce::ProgressBar bar (progress);
    bar.setColour (juce::ProgressBar::backgroundColourId, juce::Colours::black);
    bar.setColour (juce::ProgressBar::foregroundColourId, juce::Colours::white);

    // The amount goes in as an argument, so progress stays at 0 and the bar only supplies its
    // colours.
    auto draw = [&] (double value)
    {
        juce::Image image (juce::Image::ARGB, 200, 20, true);
        juce::Graphics g (image);
        look.drawProgressBar (g, bar, 200, 20, value, {});
        return image;
    };

    // Counts the light columns from one x up to, but not including, another along the row y 10,
    // the middle of the bar.
    auto countBright = [] (const juce::Image& image, int from, int to)
    {
        int n = 0;
        for (int x = from; x < to; ++x)
            n += image.getPixelAt (x, 10).getBrightness() > 0.5f ? 1 : 0;
        return n;
    };

    const auto half = draw (0.5);
    // Half of 200 pixels is filled, so the 80 columns from 10 to 89 are all light and those from
    // 110 to 189 all dark. Leaving 10 pixels out at the ends and around the middle keeps the edges
    // from counting.
    EXPECT_EQ (countBright (half, 10, 90), 80);
    EXPECT_EQ (countBright (half, 110, 190), 0);

    // A full, a negative and a too large amount all get stripes. Of the 180 columns counted, 31 to
    // 149 have to be light, which neither a solid fill nor an empty bar would give.
    for (auto value : { 1.0, -1.0, 2.0 })
    {
        const auto stripes = draw (value);
        EXPECT_GT (countBright (stripes, 10, 190), 30) << value;
        EXPECT_LT (countBright (stripes, 10, 190), 150) << value;
    }
}

TEST_F (SynthLookAndFeelTest, PopupMenuItemSizesIgnoreTheStandardHeight)
{
    int width = 0, height = 0;
    look.getIdealPopupMenuItemSize ({}, true, 50, width, height);
    EXPECT_EQ (height, 10);
    EXPECT_EQ (width, 20);

    look.getIdealPopupMenuItemSize ("MIDI Learn", false, 50, width, height);
    // 11 * 1.3 = 14.3 rounds to 14, and the width is the text's own, rounded up, plus twice that
    // height, 28.
    EXPECT_EQ (height, juce::roundToInt (11.0f * 1.3f));
    EXPECT_EQ (width, (int) std::ceil (look.getPopupMenuFont().getStringWidthFloat ("MIDI Learn")) + 2 * height);
}

TEST_F (SynthLookAndFeelTest, ComboBoxFontsAndTextPlaceByName)
{
    auto fontFor = [this] (const char* name)
    {
        juce::ComboBox box (name);
        return look.getComboBoxFont (box);
    };

    for (auto* name : { "audio output", "audio input", "sample rate", "buffer size" })
    {
        EXPECT_EQ (fontFor (name).getHeight(), 14.0f) << name;
        // Comparing the typeface pointers shows that the font holds the embedded typeface itself
        // and not an installed font with the same name.
        EXPECT_EQ (fontFor (name).getTypefacePtr(), EmbeddedTypefaces::getSans()) << name;
    }

    EXPECT_EQ (fontFor ("presetBox").getHeight(), 14.0f);
    EXPECT_EQ (fontFor ("presetBox").getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (fontFor ("filterType").getHeight(), 11.0f);
    // Names are matched by exact case, so this spelling falls back to the height that filterType
    // gets too.
    EXPECT_EQ (fontFor ("Presetbox").getHeight(), 11.0f);

    auto labelBounds = [this] (const char* name)
    {
        juce::ComboBox box (name);
        box.setSize (92, 21);
        juce::Label label;
        look.positionComboBoxText (box, label);
        return label.getBounds();
    };

    // In a 92 x 21 box the label is 74 x 19 each time, 18 narrower and 2 lower than the box; the
    // name only moves its top left corner.
    EXPECT_EQ (labelBounds ("userBox"), juce::Rectangle<int> (4, 1, 74, 19));
    EXPECT_EQ (labelBounds ("sample rate"), juce::Rectangle<int> (1, 2, 74, 19));
    EXPECT_EQ (labelBounds ("lfoDest"), juce::Rectangle<int> (1, 1, 74, 19));
}

TEST_F (SynthLookAndFeelTest, TickBoxPictureSitsOnePixelLower)
{
    look.tickedImage = test::solidPicture (16, 16, kOnColour);
    look.untickedImage = test::solidPicture (16, 16, kOffColour);
    juce::ToggleButton button;

    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (image);
    // The position is cut to whole pixels, 3.7 to 3 and 4.2 to 4, and y moves down by one. The
    // picture keeps its 16 x 16 size whatever the 30 x 30 asked for, so it covers x 3 to 18 and y
    // 5 to 20.
    look.drawTickBox (g, button, 3.7f, 4.2f, 30.0f, 30.0f, true, true, false, false);
    EXPECT_EQ (image.getPixelAt (3, 5), kOnColour);
    EXPECT_EQ (image.getPixelAt (18, 20), kOnColour);
    EXPECT_EQ (image.getPixelAt (3, 4).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (19, 5).getAlpha(), 0);
}

TEST_F (SynthLookAndFeelTest, FontsResolveToCarriedTypefaces)
{
    EXPECT_EQ (look.getTypefaceForFont (juce::Font ("Arial", 9.0f, juce::Font::plain)), EmbeddedTypefaces::getArial());
    // A font made from a height alone carries JUCE's default sans-serif name, which has to resolve
    // to the embedded sans typeface.
    EXPECT_EQ (look.getTypefaceForFont (juce::Font (11.0f)), EmbeddedTypefaces::getSans());
}

} // namespace
} // namespace tonequill
