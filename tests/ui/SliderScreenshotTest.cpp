// Every slider kind, drawn from the real pictures on a panel plate, saved as
// screenshots/sliders.png (and sliders-notches.png with the drawn notch line)
// to look at. The test fails when a picture is missing or has the wrong size,
// because each widget takes its size from its picture.

#include <gtest/gtest.h>
#include "UiTestHelpers.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/resources/EmbeddedTypefaces.h"
#include "ui/sliders/ValueTextSliders.h"

namespace tonequill
{
namespace
{

// A fixed 560 x 250 panel of knobs, faders, wheels, bars and labels. The test picks sliders out of
// the arrays by index, so the order in which the constructor adds them matters.
class SliderSampler : public juce::Component
{
public:
    SliderSampler()
    {
        setSize (560, 250);
        const juce::Array<float> unit { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };

        // Creates a knob owned by the knobs array and sizes it from its picture. The set is kept
        // by address, so it has to be one of the members below and not a temporary.
        auto addKnob = [&] (const char* name, const PictureSet& rings, int state, double value, int x, int y)
        {
            auto* knob = knobs.add (new FixedSlider (name, unit));
            knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
            knob->setRange (0.0, 1.0);
            knob->setValue (value);
            knob->images = &rings;
            knob->matchState = state;
            addAndMakeVisible (knob);
            // Comes after images is set, because the size is read from there.
            knob->setBoundsFromImage (x, y);
            return knob;
        };

        // Each round adds a large, a medium and a small knob, in that order. So knobs[0] to
        // knobs[2] are the three sizes in state 0, and knobs[3] is the large knob of state 1 with
        // the value 0.5 * 1 = 0.5, which the test uses as its half-way knob.
        for (int state = 0; state < kNumMatchStates; ++state)
        {
            addKnob ("cutoff", largeRings, state, 0.5 * state, 20 + 60 * state, 30);
            addKnob ("res", mediumRings, state, 0.25 + 0.25 * state, 200 + 50 * state, 34);
            addKnob ("fm", smallRings, state, 0.1 + 0.4 * state, 360 + 45 * state, 36);
        }

        auto* key = addKnob ("key", smallRings, 0, 0.75, 500, 38);
        // Replaces the picture's own 38 x 40 with a smaller box, to show the ring drawn at another
        // size.
        key->setBounds (500, 38, 33, 35);

        auto* disabled = addKnob ("fm", smallRings, 0, 0.6, 360, 100);
        disabled->setEnabledLook (false);

        auto* metronome = addKnob ("metroVolRotary", smallRings, 0, 0.3, 420, 100);
        // Without a picture there is no size to take over, so the bounds are given by hand, and
        // the look-and-feel alone draws the knob.
        metronome->images = nullptr;
        metronome->setBounds (420, 100, 38, 40);

        const juce::Array<float> times { 0.0f, 150.0f, 1000.0f, 2500.0f, 10000.0f };
        const char* const faderNames[] { "aAmpEnv", "dAmpEnv", "sAmpEnv", "rAmpEnv", "aFilEnv" };

        for (int i = 0; i < 5; ++i)
        {
            auto* fader = faders.add (new TimeSlider (faderNames[i], times));
            fader->setSliderStyle (juce::Slider::LinearVertical);
            fader->setRange (0.0, 10000.0);
            // The values climb from 0 to 10000 in steps of 2500 and the states run 0, 1, 2, 0, 1,
            // so the caps stand at five heights and each track picture appears.
            fader->setValue (2500.0 * i);
            fader->images = &faderTracks;
            fader->matchState = i % 3;
            addAndMakeVisible (fader);
            // The tracks are 20 pixels wide, so a step of 26 leaves a gap of 6 between them.
            fader->setBoundsFromImage (20 + 26 * i, 110);
        }

        faders[4]->setEnabledLook (false);

        // 8192 is the middle of 0 to 16383, where the test looks for the centre mark; the other
        // two wheels stand at an end of their range.
        for (auto [name, value, x] : { std::tuple { "pbSlider", 8192.0, 170 }, std::tuple { "pbSlider", 16383.0, 195 },
                                       std::tuple { "mwSlider", 0.0, 220 } })
        {
            auto* wheel = wheels.add (new MySlider (name));
            wheel->setSliderStyle (juce::Slider::LinearVertical);
            // name is a plain char pointer, and comparing it directly would compare addresses, so
            // it is turned into a string first.
            wheel->setRange (0.0, std::string (name) == "pbSlider" ? 16383.0 : 127.0);
            wheel->setValue (value);
            addAndMakeVisible (wheel);
            wheel->setBounds (x, 115, 17, 47);
        }

        bar.setSliderStyle (juce::Slider::LinearHorizontal);
        bar.setRange (0.0, 1.0);
        bar.setValue (0.4);
        addAndMakeVisible (bar);
        bar.setBounds (20, 225, 300, 11);

        sidebarBar.setName ("sidebarScrollbar");
        // Both bars get the same range and thumb; the look-and-feel tells them apart by name.
        for (auto* scrollbar : { &sidebarBar, &plainBar })
        {
            scrollbar->setRangeLimits (0.0, 100.0);
            scrollbar->setCurrentRange (20.0, 30.0);
            addAndMakeVisible (scrollbar);
        }
        sidebarBar.setBounds (260, 100, 9, 110);
        plainBar.setBounds (280, 100, 20, 110);

        ticked.setToggleState (true, juce::dontSendNotification);
        addAndMakeVisible (ticked);
        addAndMakeVisible (unticked);
        ticked.setBounds (480, 150, 60, 20);
        unticked.setBounds (480, 172, 60, 20);

        addAndMakeVisible (progress);
        progress.setBounds (340, 223, 200, 14);

        header.setFont (juce::Font (EmbeddedTypefaces::getHeavy()).withHeight (15.0f));
        header.setColour (juce::Label::textColourId, juce::Colour (0xff393939));
        addAndMakeVisible (header);
        header.setBounds (20, 6, 200, 14);

        caption.setFont (juce::Font ("Arial", 9.0f, juce::Font::plain));
        addAndMakeVisible (caption);
        caption.setBounds (20, 82, 220, 10);
    }

    void paint (juce::Graphics& g) override
    {
        // The darker colour fills everything and the lighter one is inset by 2 pixels, which
        // leaves a border 2 pixels wide.
        g.fillAll (juce::Colour (0xff555555));
        g.setColour (juce::Colour (0xffededed));
        g.fillRect (getLocalBounds().reduced (2));
    }

    // The sets are initialised before the constructor body takes their addresses. They are
    // declared ahead of the slider arrays, so they are also destroyed after the sliders that point
    // to them.
    PictureSet largeRings = EmbeddedPictures::getPictureSet ("knobRingsLarge");
    PictureSet mediumRings = EmbeddedPictures::getPictureSet ("knobRingsMedium");
    PictureSet smallRings = EmbeddedPictures::getPictureSet ("knobRingsSmall");
    PictureSet faderTracks = EmbeddedPictures::getPictureSet ("faderTracks");
    juce::OwnedArray<FixedSlider> knobs, faders;
    juce::OwnedArray<MySlider> wheels;
    MySlider bar { "videoSlider" };
    juce::ScrollBar sidebarBar { true }, plainBar { true };
    juce::ToggleButton ticked { "ticked" }, unticked { "unticked" };
    // The ProgressBar keeps a reference to this variable, so it has to be declared before the bar
    // and outlive it.
    double progressValue = 0.6;
    juce::ProgressBar progress { progressValue };
    juce::Label header { "osc1Label", "OSC 1  FILTER  LFO" };
    // The accented capitals are written as UTF-8 bytes, and CharPointer_UTF8 says so; juce::String
    // expects a plain char pointer to hold ASCII.
    juce::Label caption { "capLabel", juce::CharPointer_UTF8 ("WAVE  FINE  PW  LECCI\xc3\x93N B\xc3\x81SICA") };
};

TEST (SliderScreenshots, EveryKindDrawsFromItsPicturesAtTheirSizes)
{
    SynthLookAndFeel look;
    // Set before the sampler is built, because its constructor already calls setEnabledLook on
    // sliders that have no look-and-feel of their own.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    {
        SliderSampler sampler;

        // Sizes come from the pictures.
        EXPECT_EQ (sampler.knobs[0]->getBounds().getWidth(), 49);
        EXPECT_EQ (sampler.knobs[0]->getBounds().getHeight(), 51);
        EXPECT_EQ (sampler.knobs[1]->getBounds().getWidth(), 40);
        EXPECT_EQ (sampler.knobs[1]->getBounds().getHeight(), 44);
        EXPECT_EQ (sampler.knobs[2]->getBounds().getWidth(), 38);
        EXPECT_EQ (sampler.knobs[2]->getBounds().getHeight(), 40);
        EXPECT_EQ (sampler.faders[0]->getBounds().getWidth(), 20);
        EXPECT_EQ (sampler.faders[0]->getBounds().getHeight(), 67);

        for (auto& [name, count] : { std::pair { "pointerFrames", 48 }, std::pair { "wheelFrames", 32 } })
            for (int i = 0; i < count; ++i)
                EXPECT_TRUE (EmbeddedPictures::getFrame (name, i).isValid()) << name << i;

        const auto image = test::render (sampler);
        test::saveScreenshot (image, "sliders");

        // A half-way large knob shows its light pointer straight above its centre.
        const auto halfWay = sampler.knobs[3]->getBounds();
        // The knob is 49 x 51, so + 24 is its middle column and + 13 lies about half-way between
        // its top edge and its centre.
        EXPECT_GT (image.getPixelAt (halfWay.getX() + 24, halfWay.getY() + 13).getBrightness(), 0.8f);
        // The wheel at rest shows its light centre mark in the middle.
        const auto wheel = sampler.wheels[0]->getBounds();
        EXPECT_GT (image.getPixelAt (wheel.getCentreX(), wheel.getCentreY()).getBrightness(), 0.7f);

        // The flag is read while drawing, so the same sampler can be rendered again without being
        // rebuilt.
        look.changeKnobNotches = true;
        test::saveScreenshot (test::render (sampler), "sliders-notches");

        // The value bubble of a decibel knob.
        DBSlider volume ("mainVol", { -82.0f, 6.0f });
        volume.setRange (-82.0, 6.0);
        volume.setValue (-14.0);
        // No mouse press happens here, so the bubble is given its text and size by hand and
        // rendered without a window.
        volume.popupDisplay->updatePosition (volume.getTextFromValue (volume.getValue()));
        volume.popupDisplay->setSize (juce::jmax (1, volume.popupDisplay->getWidth()), juce::jmax (1, volume.popupDisplay->getHeight()));
        const auto bubble = test::render (*volume.popupDisplay);
        EXPECT_GT (bubble.getWidth(), 40);
        test::saveScreenshot (bubble, "bubble");
    }

    // The inner block has destroyed the widgets by now; the default is reset before look itself
    // goes.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

} // namespace
} // namespace tonequill
