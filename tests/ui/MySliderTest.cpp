/*
 * Exercises sliders through synthetic mouse events, renders and a second thread, covering the
 * value bubble, the read-only mode, values posted from elsewhere, the disabled look and the choice
 * of picture. The bubble tests put the slider in a window on the desktop, because the bubble is
 * judged by its screen position, and they follow each press with a release. The tests that read
 * pixels use a look-and-feel with empty pointer frames, so that what they see comes from the
 * slider's own pictures, and they detach it before they end.
 */
#include <gtest/gtest.h>
#include <thread>
#include "UiTestHelpers.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"
#include "ui/sliders/ValueTextSliders.h"

namespace tonequill
{
namespace
{

/** A top-level window holding one slider, so the bubble can be placed on the desktop. */
class SliderWindow : public juce::Component
{
public:
    explicit SliderWindow (MySlider& sliderToHold) : slider (sliderToHold)
    {
        setBounds (300, 300, 400, 300);
        addAndMakeVisible (slider);
        slider.setBounds (180, 130, 40, 40);
        // The bubble is compared with the slider in screen coordinates, which needs a real desktop
        // window; style 0 asks for one without a title bar or other decorations.
        addToDesktop (0);
        setVisible (true);
    }

    ~SliderWindow() override { removeFromDesktop(); }

    juce::Rectangle<int> sliderOnScreen() const { return slider.getScreenBounds(); }

    // Not owned. The slider has to outlive the window, so the tests declare it first.
    MySlider& slider;
};

// Presses without releasing, because the bubble is looked for while the button is down; the caller
// has to send the mouseUp. An empty rectangle means that no bubble reached the desktop.
juce::Rectangle<int> pressAndFindBubble (MySlider& slider)
{
    slider.mouseDown (test::makeMouseEvent (slider, { 20.0f, 20.0f }));
    return slider.popupDisplay->isOnDesktop() ? slider.popupDisplay->getScreenBounds() : juce::Rectangle<int>();
}

TEST (MySlider, BubbleShowsTheValueTextOnTheSidesTheNameAllows)
{
    struct Case { const char* name; int side; };
    const Case cases[] {
        { "cutoff", juce::BubbleComponent::right },
        { "sFilEnv", juce::BubbleComponent::right },
        { "res", juce::BubbleComponent::below },
        { "key", juce::BubbleComponent::below },
    };

    for (const auto& c : cases)
    {
        DBSlider slider (c.name, { -82.0f, -8.0f, 0.0f, 6.0f });
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setRange (-82.0, 6.0);
        slider.setValue (-8.0);
        SliderWindow window (slider);

        const auto bubble = pressAndFindBubble (slider);
        ASSERT_FALSE (bubble.isEmpty()) << c.name;
        EXPECT_TRUE (slider.popupDisplay->isVisible());
        EXPECT_EQ (slider.popupDisplay->getText(), "-8.00 dB");

        // With the window at (300, 300) and the slider at (180, 130) in it, the slider covers x
        // 480 to 520 and y 430 to 470 on screen. A bubble on the right is centred beyond x 520,
        // one below it beyond y 470.
        const auto target = window.sliderOnScreen();
        if (c.side == juce::BubbleComponent::right)
            EXPECT_GT (bubble.getCentreX(), target.getRight()) << c.name;
        else
            EXPECT_GT (bubble.getCentreY(), target.getBottom()) << c.name;

        // The text follows the value while the mouse is down.
        slider.setValue (6.0);
        EXPECT_EQ (slider.popupDisplay->getText(), "6.00 dB");

        slider.mouseUp (test::makeMouseEvent (slider, { 20.0f, 20.0f }));
        EXPECT_FALSE (slider.popupDisplay->isOnDesktop()) << c.name;
        EXPECT_FALSE (slider.mouseIsDown);
    }
}

TEST (MySlider, SomeSlidersNeverShowTheBubble)
{
    for (auto* name : { "responseVolumeKnob", "pbSlider", "mwSlider" })
    {
        MySlider slider (name);
        SliderWindow window (slider);
        EXPECT_TRUE (pressAndFindBubble (slider).isEmpty()) << name;
        slider.mouseUp (test::makeMouseEvent (slider, { 20.0f, 20.0f }));
    }

    // This name does get a bubble in the test above, so here it is the flag, and further down the
    // disabled state, that keeps it away.
    MySlider quiet ("cutoff");
    quiet.showBubble = false;
    SliderWindow window (quiet);
    EXPECT_TRUE (pressAndFindBubble (quiet).isEmpty());
    quiet.mouseUp (test::makeMouseEvent (quiet, { 20.0f, 20.0f }));

    MySlider disabled ("cutoff");
    SliderWindow otherWindow (disabled);
    disabled.setEnabled (false);
    EXPECT_TRUE (pressAndFindBubble (disabled).isEmpty());
    disabled.mouseUp (test::makeMouseEvent (disabled, { 20.0f, 20.0f }));
}

TEST (MySlider, AReadOnlySliderReturnsToItsHeldValue)
{
    MySlider slider ("cutoff");
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.2);
    slider.setSize (40, 40);

    // Not interactive from the start: a press does not drag.
    slider.interactive = false;
    slider.heldValue = 0.2f;
    // An upward drag of 100 pixels would raise the value of an interactive slider, so an unchanged
    // 0.2 shows that the press was ignored.
    test::dragBy (slider, { 20.0f, 20.0f }, 0.0f, -100.0f);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.2);

    // Made read-only in the middle of a drag: the drag ends at the held value.
    slider.interactive = true;
    slider.mouseDown (test::makeMouseEvent (slider, { 20.0f, 20.0f }));
    slider.interactive = false;
    slider.mouseDrag (test::makeMouseEvent (slider, { 20.0f, -80.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), { 20.0f, 20.0f }, true));
    // Going read-only does not stop a drag that is under way: the value still moves, and it is the
    // release that puts the held value back.
    EXPECT_GT (slider.getValue(), 0.3);
    slider.mouseUp (test::makeMouseEvent (slider, { 20.0f, -80.0f }, {}, { 20.0f, 20.0f }, true));
    // The held value was given as 0.2f, which is not exactly 0.2 once widened to double, so the
    // comparison is made in float.
    EXPECT_FLOAT_EQ ((float) slider.getValue(), 0.2f);
}

TEST (MySlider, PendingValueFromAnotherThreadArrivesWithoutNotifying)
{
    struct Counter : juce::Slider::Listener
    {
        int changes = 0;
        void sliderValueChanged (juce::Slider*) override { ++changes; }
    } counter;

    MySlider wheel ("mwSlider");
    wheel.setRange (0.0, 127.0, 1.0);
    wheel.addListener (&counter);

    std::thread audio ([&wheel]
    {
        for (int value = 1; value <= 127; ++value)
            wheel.setPendingValue (value);
    });
    // Joining before the message loop runs fixes the order: 127 is the last value posted by the
    // time the slider takes one up.
    audio.join();

    // The posted value is taken up while messages are handled, so the loop has to run for a while
    // before the slider is read.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_DOUBLE_EQ (wheel.getValue(), 127.0);
    EXPECT_FALSE (wheel.valuePending.load());
    EXPECT_EQ (counter.changes, 0);
    wheel.removeListener (&counter);
}

TEST (MySlider, GreyLookFadesThePictureHidesTheMarkerAndReachesTheEnvelopeFlag)
{
    SynthLookAndFeel look;
    look.pointerFrames.fill ({});
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    // The picture is opaque only in the middle, so the marker shows at the top.
    juce::Image ring (juce::Image::ARGB, 38, 40, true);
    // The temporary Graphics ends with this statement, so the drawing is finished before the ring
    // is copied into the set. The opaque part covers x 10 to 27 and y 20 to 29: (19, 25) is inside
    // it, (20, 5) and (15, 5) are not.
    juce::Graphics (ring).fillRect (10, 20, 18, 10);
    const PictureSet rings { ring, ring, ring };
    const auto marker = test::solidPicture (10, 10, juce::Colours::red);

    {
        FixedSlider knob ("osc1Fine", { 0.0f, 30.0f });
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.images = &rings;
        knob.markerImage = &marker;
        knob.showMarker = true;
        knob.markerPosition = 1;
        knob.setBoundsFromImage (0, 0);

        auto image = test::render (knob);
        EXPECT_EQ (image.getPixelAt (20, 5), juce::Colour (juce::Colours::red));     // marker at x = width / 2
        // The marker's left edge is at 38 / 2 = 19, so x 20 lies on it and x 15 just beside it.
        EXPECT_EQ (image.getPixelAt (15, 5).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (19, 25).getAlpha(), 255);

        knob.setEnabledLook (false);
        EXPECT_FALSE (knob.isEnabled());
        image = test::render (knob);
        EXPECT_EQ (image.getPixelAt (20, 5).getAlpha(), 0);
        // 255 * 0.2 = 51: the ring is faded to a fifth, while the marker is not drawn at all.
        EXPECT_EQ (image.getPixelAt (19, 25).getAlpha(), juce::roundToInt (255 * 0.2f));

        // Enabling again only frees a slider that is not locked.
        knob.lockState = 2;
        knob.setEnabledLook (true);
        EXPECT_FALSE (knob.isEnabled());
        // The lock keeps the slider disabled, yet its picture is back at full strength.
        EXPECT_FLOAT_EQ (knob.imageAlpha, 1.0f);
        knob.lockState = 0;
        knob.setEnabledLook (true);
        EXPECT_TRUE (knob.isEnabled());
    }

    {
        TimeSlider fader ("dFilEnv", { 0.0f, 10000.0f });
        fader.setSliderStyle (juce::Slider::LinearVertical);
        fader.setEnabledLook (false);
        // The flag is reached through the default look-and-feel set above, as the fader was given
        // none of its own.
        EXPECT_FALSE (look.envelopeFaderEnabled[5]);
        fader.setEnabledLook (true);
        EXPECT_TRUE (look.envelopeFaderEnabled[5]);

        MySlider knob ("dFilEnv");     // same name, not a fader: the flags stay
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setEnabledLook (false);
        EXPECT_TRUE (look.envelopeFaderEnabled[5]);
    }

    // look is a local, so the global default has to let go of it before this function returns.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST (MySlider, MatchStatePicksThePictureWithinTheSet)
{
    SynthLookAndFeel look;
    look.pointerFrames.fill ({});
    const PictureSet rings { test::solidPicture (38, 40, juce::Colours::grey),
                             test::solidPicture (38, 40, juce::Colours::green),
                             test::solidPicture (38, 40, juce::Colours::red) };

    MySlider knob ("unnamedKnob");
    knob.setLookAndFeel (&look);
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // The knob keeps the address of the set, so rings is declared before it and outlives it.
    knob.images = &rings;
    knob.setSize (38, 40);

    // State 7 lies beyond the three pictures and is expected to draw the last one, red, so a state
    // that is too high is limited to the set.
    for (auto [state, colour] : { std::pair { 0, juce::Colours::grey }, std::pair { 1, juce::Colours::green },
                                  std::pair { 2, juce::Colours::red }, std::pair { 7, juce::Colours::red } })
    {
        knob.matchState = state;
        EXPECT_EQ (test::render (knob).getPixelAt (19, 20), juce::Colour (colour)) << state;
    }

    knob.setLookAndFeel (nullptr);
}

} // namespace
} // namespace tonequill
