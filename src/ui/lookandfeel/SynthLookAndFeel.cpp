/*
 * Draws the program's controls from embedded pictures that the constructor loads once. Scrollbars,
 * slider thumbs, knobs and combo box text choose their pictures, fonts or offsets by the
 * component's name, so renaming a component changes its look without any error. A knob is drawn in
 * layers: its group's scale first, then a pointer frame or, with changeKnobNotches on, a plain
 * line. That flag and envelopeFaderEnabled are read while painting, so a change to them shows at
 * the next repaint.
 */
#include "SynthLookAndFeel.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/resources/EmbeddedTypefaces.h"
#include <cmath>

namespace tonequill
{

namespace
{
    // A name's position here is its index in envelopeFaderEnabled, so code that sets a flag by
    // number depends on this order.
    const char* const kEnvelopeFaderNames[] {
        "aAmpEnv", "dAmpEnv", "sAmpEnv", "rAmpEnv", "aFilEnv", "dFilEnv", "sFilEnv", "rFilEnv", "aModEnv", "dModEnv"
    };
    // With fewer names than kNumEnvelopeFaders, envelopeFaderIndex() would read past the end of
    // the table; with more, it would miss the last ones.
    static_assert (std::size (kEnvelopeFaderNames) == SynthLookAndFeel::kNumEnvelopeFaders);

    const char* const kDeviceBoxNames[] { "audio output", "audio input", "sample rate", "buffer size" };

    constexpr float kSmallFontHeight = 11.0f;   // combo boxes and popup menus
    constexpr float kLargeFontHeight = 14.0f;   // the device and preset boxes
    constexpr int kThumbEndHeight = 20;     // height of the top and bottom thumb-end pictures
    constexpr int kPlainTrackOffset = 8;    // an unnamed scrollbar's track sits this far right of the thumb area
    constexpr int kPopupThumbOverhang = 2;  // popup and drop-down thumbs reach past both sides of the bar
    constexpr float kCornerSize = 6.0f;     // progress bar corners
    constexpr int kSeparatorHeight = 10;
    constexpr float kNotchThickness = 1.5f;
    // Angles start at the right and grow clockwise, because y points down. The line runs from 2.25
    // (about 129 degrees) to 7.108 radians, and half way, at 4.679, it points almost straight up.
    constexpr double kNotchStartAngle = 2.25;   // radians, the lower left
    constexpr double kNotchSweep = 4.858;       // radians to the lower right
    constexpr float kDisabledPointerAlpha = 0.8f;
    // Has to agree with getSliderThumbRadius(), which gives 7 + 2 = 9 for a slider of at least 14
    // pixels in both directions.
    constexpr int kWheelTrackInset = 9;         // the thumb radius of a wheel slider

    bool nameIsOneOf (const juce::String& name, const std::vector<const char*>& names)
    {
        // juce::String's == compares the characters and not the pointers, and it tells upper from
        // lower case.
        for (auto* n : names)
            if (name == n)
                return true;

        return false;
    }

    /** How a knob of one size group is drawn. */
    struct KnobGroup
    {
        std::vector<const char*> names;
        // A pointer to member, because this table is shared while each look-and-feel object loads
        // its own pictures. Null means that no scale is drawn.
        juce::Image SynthLookAndFeel::* scale;
        bool scaleAtOwnSize;        // drawn into (-1, -1, own size); else into the knob's bounds
        int pointerOffsetY;
        float lineCentreY;          // times the height
        int lineRadiusInset;        // subtracted from the smaller integer half
    };

    const KnobGroup kKnobGroups[] {
        { { "mainVol", "cutoff", "oscMix" }, &SynthLookAndFeel::scaleImageLarge, true, 0, 0.47f, 8 },
        { { "subVol", "noise", "res", "lfoRate", "lfoAmt", "distAmt" }, &SynthLookAndFeel::scaleImageMedium, false, -1, 0.45f, 7 },
        { { "osc1Semi", "osc1Fine", "osc1PW", "osc2Semi", "osc2Fine", "osc2PW", "fm", "fEnvAmt", "mEnvAmt",
            "porta", "mwAmt", "velAmt", "phaserFeed", "phaserMix", "chorusRate", "chorusMix", "delayMix",
            "delayFeed", "delaySpread", "delayTime", "reverbMix", "reverbSize", "unisonDetune",
            "unisonSpread", "key" }, &SynthLookAndFeel::scaleImageSmall, false, -1, 0.45f, 7 },
    };

    // A knob whose name is in no group gets this one: a pointer or line without a scale behind it.
    const KnobGroup kOtherKnobs { {}, nullptr, false, -1, 0.45f, 7 };

    const KnobGroup& findKnobGroup (const juce::String& name)
    {
        // The groups are searched in order, so a name entered in two of them would take the first.
        for (const auto& group : kKnobGroups)
            if (nameIsOneOf (name, group.names))
                return group;

        return kOtherKnobs;
    }

    constexpr auto kOnlyReduce = juce::RectanglePlacement::onlyReduceInSize;
    constexpr auto kStretch = juce::RectanglePlacement::stretchToFit;

    void drawWithin (juce::Graphics& g, const juce::Image& image, int x, int y, int w, int h, int placement)
    {
        // An empty area is a normal case here: a download scrollbar thumb of 36 pixels leaves 36 -
        // 20 - 20 = -4 for its middle piece, which is then left out.
        if (image.isValid() && w > 0 && h > 0)
            g.drawImageWithin (image, x, y, w, h, juce::RectanglePlacement (placement));
    }

    void drawOwnSize (juce::Graphics& g, const juce::Image& image, int x, int y)
    {
        drawWithin (g, image, x, y, image.getWidth(), image.getHeight(), kOnlyReduce);
    }
}

SynthLookAndFeel::SynthLookAndFeel()
    : comboBoxFont (kSmallFontHeight, juce::Font::plain),
      popupMenuFont (kSmallFontHeight, juce::Font::plain),
      deviceBoxFont (juce::Font (EmbeddedTypefaces::getSans()).withHeight (kLargeFontHeight)),
      presetBoxFont (kLargeFontHeight, juce::Font::plain)
{
    tickedImage = EmbeddedPictures::get ("tickedImage");
    untickedImage = EmbeddedPictures::get ("untickedImage");
    sliderTrackImage = EmbeddedPictures::get ("sliderTrackImage");
    sliderFillImage = EmbeddedPictures::get ("sliderFillImage");
    scrollTrackImage = EmbeddedPictures::get ("scrollTrackImage");
    scrollThumbTopImage = EmbeddedPictures::get ("scrollThumbTopImage");
    scrollThumbBottomImage = EmbeddedPictures::get ("scrollThumbBottomImage");
    scrollThumbMiddleImage = EmbeddedPictures::get ("scrollThumbMiddleImage");
    scrollThumbImage = EmbeddedPictures::get ("scrollThumbImage");
    faderThumbOnImage = EmbeddedPictures::get ("faderThumbOnImage");
    faderThumbOffImage = EmbeddedPictures::get ("faderThumbOffImage");
    scaleImageLarge = EmbeddedPictures::get ("scaleImageLarge");
    scaleImageMedium = EmbeddedPictures::get ("scaleImageMedium");
    scaleImageSmall = EmbeddedPictures::get ("scaleImageSmall");

    // The frames are loaded in index order, because the drawing code computes a frame number
    // straight from the control's position.
    for (int i = 0; i < kNumPointerFrames; ++i)
        pointerFrames[(size_t) i] = EmbeddedPictures::getFrame ("pointerFrames", i);

    for (int i = 0; i < kNumWheelFrames; ++i)
        wheelFrames[(size_t) i] = EmbeddedPictures::getFrame ("wheelFrames", i);

    // The envelope faders start with the lit cap, until a flag here is cleared.
    envelopeFaderEnabled.fill (true);
}

int SynthLookAndFeel::envelopeFaderIndex (const juce::String& name)
{
    for (int i = 0; i < kNumEnvelopeFaders; ++i)
        if (name == kEnvelopeFaderNames[i])
            return i;

    return -1;
}

SynthLookAndFeel* SynthLookAndFeel::getDefault()
{
    // The cast gives null while the default look-and-feel is of another class, so callers have to
    // check the result.
    return dynamic_cast<SynthLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel());
}

//==============================================================================
void SynthLookAndFeel::drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int, int, int, bool, bool, bool)
{
}

int SynthLookAndFeel::getScrollbarButtonSize (juce::ScrollBar&)
{
    // Zero leaves the buttons no room, so the track can take the whole length of the bar.
    return 0;
}

void SynthLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int, int width, int height,
                                      bool, int thumbStart, int thumbSize, bool, bool)
{
    // The direction argument is ignored: each branch takes thumbStart and thumbSize as a y
    // position and a height, so the layout is for vertical bars.
    const auto name = bar.getName();
    const int endT = kThumbEndHeight, endB = kThumbEndHeight;

    if (name == "sidebarScrollbar")
    {
        // The middle piece is drawn last and overlaps both ends, so no gap shows. With thumbStart
        // 10, thumbSize 100 and ends 20 high, the top covers 11 to 31, the bottom 91 to 111 and
        // the middle 30 to 93.
        const int middleWidth = scrollThumbMiddleImage.getWidth();
        drawOwnSize (g, scrollTrackImage, 0, 0);
        drawOwnSize (g, scrollThumbTopImage, 0, thumbStart + 1);
        drawOwnSize (g, scrollThumbBottomImage, 0, thumbStart + 1 + thumbSize - endB);
        drawWithin (g, scrollThumbMiddleImage, 0, thumbStart + endT, middleWidth, thumbSize - endT - endB + 3, kStretch);
    }
    else if (name == "downloadScrollbar")
    {
        drawWithin (g, scrollTrackImage, 0, 0, width, height, kStretch);
        drawWithin (g, scrollThumbTopImage, 0, thumbStart + 1, width, endT, kStretch);
        drawWithin (g, scrollThumbBottomImage, 0, thumbStart + thumbSize - endB, width, endB, kStretch);
        drawWithin (g, scrollThumbMiddleImage, 0, thumbStart + endT, width, thumbSize - endT - endB, kStretch);
    }
    else if (name == "dropboxScrollbar" || name == "popupScrollbar")
    {
        drawWithin (g, scrollTrackImage, 0, 0, width, height, kStretch);
        // A bar 10 pixels wide gets thumb pieces 14 wide that start at -2.
        const int left = -kPopupThumbOverhang, wide = width + 2 * kPopupThumbOverhang;
        drawWithin (g, scrollThumbTopImage, left, thumbStart + 2, wide, endT, kStretch);
        drawWithin (g, scrollThumbBottomImage, left, thumbStart + thumbSize - endB - 1, wide, endB, kStretch);
        drawWithin (g, scrollThumbMiddleImage, left, thumbStart + endT, wide, thumbSize - endT - endB, kStretch);
    }
    else
    {
        drawOwnSize (g, scrollTrackImage, x + kPlainTrackOffset, 0);
        // This thumb is one picture stretched to the thumb's length, so its ends are stretched
        // too, unlike the three-piece thumbs above.
        drawWithin (g, scrollThumbImage, x + kPlainTrackOffset, thumbStart, scrollThumbImage.getWidth(), thumbSize, kStretch);
    }
}

//==============================================================================
void SynthLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float, float,
                                    bool ticked, bool, bool, bool)
{
    // The box size passed in is ignored and the picture keeps its own. Positions are cut to whole
    // pixels after the shift by one: a y of 2.5 becomes 3.5 and then 3.
    drawOwnSize (g, ticked ? tickedImage : untickedImage, (int) x, (int) (y + 1.0f));
}

void SynthLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                        double progress, const juce::String& textToShow)
{
    const auto background = bar.findColour (juce::ProgressBar::backgroundColourId);
    const auto foreground = bar.findColour (juce::ProgressBar::foregroundColourId);

    g.setColour (background);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, kCornerSize);

    // Only values from 0 up to, but not including, 1 are drawn as an amount; a negative value and
    // 1 itself get the moving stripes.
    if (progress >= 0.0 && progress < 1.0)
    {
        // The bar starts one pixel in: at width 200 and progress 0.5 it is 99 wide and ends at
        // 100. At progress 0 the sum is -1, which jmax raises to 0.
        const auto filled = juce::jmax (0, (int) (width * progress - 1.0));
        g.setColour (foreground);
        g.fillRoundedRectangle (1.0f, 1.0f, (float) filled, (float) (height - 2), kCornerSize);
    }
    else if (width > 0 && height > 0)
    {
        // No known amount: stripes moving with the clock.
        const int stripeWidth = height * 2;
        // The stripes move one pixel every 15 ms. At height 20 a stripe period is 40 pixels, so
        // the pattern repeats after 600 ms, and without a jump because the shift wraps at exactly
        // one period.
        const int position = (int) (juce::Time::getMillisecondCounter() / 15) % stripeWidth;

        juce::Path stripes;

        // The loop runs one period past the right edge because each stripe leans to the left at
        // the bottom; stopping at the width would leave the lower right corner bare.
        for (float sx = (float) -position; sx < (float) (width + stripeWidth); sx += (float) stripeWidth)
            stripes.addQuadrilateral (sx, 0.0f,
                                      sx + (float) stripeWidth * 0.5f, 0.0f,
                                      sx, (float) height,
                                      sx - (float) stripeWidth * 0.5f, (float) height);

        // A transparent picture holding the rounded bar serves as the fill of the stripes, which
        // keeps them inside the rounded corners. An image needs a positive size, hence the test on
        // width and height above.
        juce::Image filling (juce::Image::ARGB, width, height, true);

        {
            juce::Graphics fillingGraphics (filling);
            fillingGraphics.setColour (foreground);
            fillingGraphics.fillRoundedRectangle (1.0f, 1.0f, (float) (width - 2), (float) (height - 2), kCornerSize);
        }

        g.setTiledImageFill (filling, 0, 0, 0.85f);
        g.fillPath (stripes);
    }

    if (textToShow.isNotEmpty())
    {
        g.setColour (juce::Colour::contrasting (background, foreground));
        g.setFont ((float) height * 0.6f);
        g.drawText (textToShow, 0, 0, width, height, juce::Justification::centred, false);
    }
}

//==============================================================================
juce::Font SynthLookAndFeel::getPopupMenuFont()
{
    return popupMenuFont;
}

void SynthLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int,
                                                  int& idealWidth, int& idealHeight)
{
    const auto font = getPopupMenuFont();
    // The standard item height passed in is ignored. With the 11-pixel font an item is 14 high
    // (14.3 rounded), and a text 50.2 wide gives 51 + 2 * 14 = 79.
    idealHeight = isSeparator ? kSeparatorHeight : juce::roundToInt (font.getHeight() * 1.3f);
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;
}

void SynthLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll (juce::Colour (0xffebebeb));
}

juce::Font SynthLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    const auto name = box.getName();

    for (auto* deviceName : kDeviceBoxNames)
        if (name == deviceName)
            return deviceBoxFont;

    // The device boxes have been dealt with above; other names, apart from the preset box, get the
    // small font.
    return name == "presetBox" ? presetBoxFont : comboBoxFont;
}

void SynthLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto name = box.getName();
    const int left = name == "userBox" ? 4 : 1;
    int top = 1;

    for (auto* deviceName : kDeviceBoxNames)
        if (name == deviceName)
            top = 2;

    // The label stops short of the right end, where the arrow belongs: in a box of 120 x 25 it is
    // 98 wide and 23 high. The height does not depend on top, so a device box's label reaches the
    // lower edge.
    label.setBounds (left, top, box.getWidth() + 3 - box.getHeight(), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
void SynthLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                   float, float, float,
                                                   juce::Slider::SliderStyle style, juce::Slider&)
{
    // Other styles get no track from here, so such a slider shows what lies behind it.
    if (style == juce::Slider::LinearHorizontal)
        drawWithin (g, sliderTrackImage, x, y, width, height, kStretch);
}

void SynthLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                              float sliderPos, float minSliderPos, float maxSliderPos,
                                              juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto name = slider.getName();

    if (style == juce::Slider::LinearHorizontal)
    {
        // A horizontal slider has no knob; its thumb is a fill that grows with the position. A
        // sliderPos of 107 gives 100 pixels, and one below 8 gives no width, so nothing is drawn.
        drawWithin (g, sliderFillImage, x + 1, y, (int) (sliderPos - 7.0f), height, kStretch);
    }
    else if (style == juce::Slider::LinearVertical && (name == "pbSlider" || name == "mwSlider"))
    {
        // Frame 0 at the top of the range, the last at the bottom; a track
        // too short to have a position range shows the top frame.
        const auto travel = maxSliderPos - (float) kWheelTrackInset;
        // With maxSliderPos 109 the travel is 100, so a sliderPos of 59 gives 0.5 and the middle
        // frame. The clamp on the next line keeps the index valid when the position falls outside
        // 0 to 1.
        const auto position = travel > 0.0f ? (sliderPos - (float) kWheelTrackInset) / travel : 0.0f;
        const auto frame = juce::jlimit (0, kNumWheelFrames - 1, (int) (position * (float) (kNumWheelFrames - 1)));
        drawWithin (g, wheelFrames[(size_t) frame], 0, 0, slider.getWidth(), slider.getHeight(), kOnlyReduce);
    }
    else if (style == juce::Slider::LinearVertical)
    {
        const auto index = envelopeFaderIndex (name);
        // The index is tested first, since -1 must not reach the array; a vertical slider that is
        // no envelope fader gets the unlit cap.
        const auto& cap = index >= 0 && envelopeFaderEnabled[(size_t) index] ? faderThumbOnImage : faderThumbOffImage;
        // The cap is centred on the position and then moved down by one pixel: with sliderPos 50.6
        // and a cap 10 high, its top is at 50 - 5 + 1 = 46.
        g.drawImageAt (cap,
                       (int) ((float) x + (float) (width / 2) - (float) cap.getWidth() * 0.5f),
                       (int) ((float) (int) sliderPos - (float) cap.getHeight() * 0.5f + 1.0f));
    }
    else
    {
        LookAndFeel_V2::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    }
}

int SynthLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    // Half the shorter side, at most 7, plus 2: a slider 10 wide and 100 high gives 5 + 2 = 7. A
    // change here also affects the wheel frames, which count on kWheelTrackInset.
    return juce::jmin (7, slider.getHeight() / 2, slider.getWidth() / 2) + 2;
}

juce::Image SynthLookAndFeel::getPointerFrame (float proportion, bool enabled) const
{
    // The product is cut down, not rounded, so the last frame appears only at the very top of the
    // range.
    const auto frame = juce::jlimit (0, kNumPointerFrames - 1, (int) ((float) (kNumPointerFrames - 1) * proportion));
    const auto& source = pointerFrames[(size_t) frame];

    if (enabled || ! source.isValid())
        return source;

    // The stored frame shares its pixels with its plain copies, so fading it directly would leave
    // it fainter after each paint: 0.8, then 0.64, and so on.
    auto copy = source.createCopy();
    copy.multiplyAllAlphas (kDisabledPointerAlpha);
    return copy;
}

void SynthLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int width, int height,
                                         float proportion, float, float, juce::Slider& slider)
{
    const auto name = slider.getName();
    const auto enabled = slider.isEnabled();

    // This knob is finished here, before the group lookup: it has no scale and keeps its pointer
    // picture even when changeKnobNotches is on.
    if (name == "metroVolRotary")
    {
        drawWithin (g, getPointerFrame (proportion, enabled), 1, 0, width - 2, height - 2,
                    juce::RectanglePlacement::centred | kOnlyReduce);
        return;
    }

    const auto& group = findKnobGroup (name);

    if (group.scale != nullptr)
    {
        const auto& scale = this->*group.scale;
        const auto placement = juce::RectanglePlacement::xMid | juce::RectanglePlacement::yTop | kOnlyReduce;

        // A large scale ignores the knob's bounds and starts one pixel outside them; the others
        // are shrunk to fit when they are too big.
        if (group.scaleAtOwnSize)
            drawWithin (g, scale, -1, -1, scale.getWidth(), scale.getHeight(), placement);
        else
            drawWithin (g, scale, 0, 0, width, height, placement);
    }

    if (! changeKnobNotches)
    {
        drawWithin (g, getPointerFrame (proportion, enabled), 0, group.pointerOffsetY, width, height,
                    juce::RectanglePlacement::centred | kOnlyReduce);
        return;
    }

    // For a 40 x 40 knob in no named group at proportion 0.5, the angle is 4.679, the centre (20,
    // 18) and the radius 20 - 7 = 13, so the line ends near (19.6, 5).
    const auto angle = (float) (kNotchStartAngle + kNotchSweep * (double) proportion);
    const auto centreX = 0.5f * (float) width;
    const auto centreY = group.lineCentreY * (float) height;
    const auto radius = (float) (juce::jmin (width / 2, height / 2) - group.lineRadiusInset);
    const juce::Point<float> end (centreX + radius * std::cos (angle), centreY + radius * std::sin (angle));
    const juce::Point<float> centre (centreX, centreY);

    g.setColour (juce::Colours::black);
    // The line starts a third of the way out, which leaves the middle of the knob free.
    g.drawLine ({ centre + (end - centre) * 0.33f, end }, kNotchThickness);
}

juce::Typeface::Ptr SynthLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // JUCE asks the default look-and-feel for typefaces, so this choice takes effect for fonts in
    // general only while this object is the default one.
    return EmbeddedTypefaces::getTypefaceForFont (font);
}

} // namespace tonequill
