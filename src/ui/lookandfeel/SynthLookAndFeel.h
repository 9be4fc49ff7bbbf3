#pragma once

// The program's look-and-feel: knobs, wheels, envelope faders, scrollbars,
// tick boxes and the horizontal bar are drawn from the embedded pictures, the
// progress bar as flat rounded shapes, and combo boxes and popup menus get
// their fonts. Many decisions are keyed on the component name of the widget
// being drawn (a knob's parameter identifier, a scrollbar's or a box's name),
// compared exactly.
//
// The content component owns one instance and installs it as the default
// look-and-feel before it makes any widget; the envelope-fader flags and the
// knob-notch switch of that instance are changed by the panel and the menu
// command. Every font the program asks for resolves to a typeface it carries
// (see EmbeddedTypefaces). Message thread only.

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class SynthLookAndFeel : public juce::LookAndFeel_V2
{
public:
    static constexpr int kNumEnvelopeFaders = 10;
    static constexpr int kNumPointerFrames = 48;
    static constexpr int kNumWheelFrames = 32;

    SynthLookAndFeel();

    /** The index of an envelope fader's name ("aAmpEnv" 0 ... "dModEnv" 9), or -1. */
    static int envelopeFaderIndex (const juce::String& name);

    /** The look-and-feel installed as the default, when it is one of these. */
    static SynthLookAndFeel* getDefault();

    //==============================================================================
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isHighlighted, bool isDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStart, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
    int getScrollbarButtonSize (juce::ScrollBar&) override;

    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;

    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height,
                          double progress, const juce::String& textToShow) override;

    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;

    /** Every font resolves to a carried typeface, so text looks the same on
        every machine: "Arial" to the carried Arial face, "Arial Rounded MT
        Bold" to the heavy face, every other name to the carried sans. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    //==============================================================================
    juce::Font comboBoxFont;
    juce::Font popupMenuFont;
    juce::Font deviceBoxFont;
    juce::Font presetBoxFont;

    // The pictures, loaded from the embedded data when constructed. Public so
    // that a test can put pictures of its own in their place.
    juce::Image tickedImage, untickedImage;
    juce::Image sliderTrackImage, sliderFillImage;
    juce::Image scrollTrackImage, scrollThumbTopImage, scrollThumbBottomImage, scrollThumbMiddleImage;
    juce::Image scrollThumbImage;
    juce::Image faderThumbOnImage, faderThumbOffImage;
    juce::Image scaleImageLarge, scaleImageMedium, scaleImageSmall;
    std::array<juce::Image, kNumPointerFrames> pointerFrames;
    std::array<juce::Image, kNumWheelFrames> wheelFrames;

    /** One per envelope fader, by envelopeFaderIndex: false draws the plain cap. */
    std::array<bool, kNumEnvelopeFaders> envelopeFaderEnabled;

    /** Knob pointers as a drawn black line instead of the pointer pictures. */
    bool changeKnobNotches = false;

private:
    /** The pointer picture for a proportion, alpha-reduced when disabled. */
    juce::Image getPointerFrame (float proportion, bool enabled) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthLookAndFeel)
};

} // namespace tonequill
