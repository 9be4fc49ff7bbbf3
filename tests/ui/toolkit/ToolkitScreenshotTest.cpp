// Every button, combo box, label, field and panel kind, drawn from the real
// pictures on a panel plate and saved as screenshots/toolkit.png to look at.
// The popup of a picture combo box and the message box are saved by their
// own tests under the display.

#include <gtest/gtest.h>
#include "../UiTestHelpers.h"
#include "ui/buttons/ChallengeButton.h"
#include "ui/buttons/MyButton.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/buttons/PlayButton.h"
#include "ui/combos/ComboImageBox.h"
#include "ui/fields/MyListBox.h"
#include "ui/fields/MyTextEditor.h"
#include "ui/labels/PassThruLabel.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"
#include "ui/panels/AdvancedSettingsComponent.h"
#include "ui/panels/BackgroundComponent.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/resources/HeadingTypeface.h"

namespace tonequill
{
namespace
{

// A list that is its own model, with three fixed names.
struct ChannelList : MyListBox
{
    ChannelList()
    {
        itemNames = { "Output 1 + 2", "Output 3 + 4", "Output 5 + 6" };
        setModel (this);
        setRowHeight (20);
        // Comes after setModel, because a row can be selected only once the list knows how many
        // rows there are.
        selectRow (0);
    }

    int getNumRows() override { return itemNames.size(); }
};

// Places the widgets at fixed coordinates on a 640 by 360 plate and puts them into their various
// states by hand, so that one rendering shows them side by side. The test reads its public members
// to check sizes and to find the pixels it samples.
class ToolkitSampler : public juce::Component
{
public:
    ToolkitSampler()
    {
        setSize (640, 360);

        // Toggles: on and off in each variant, and one held down.
        for (int i = 0; i < 7; ++i)
        {
            auto* toggle = toggles.add (new MyButton ("osc1On", &lamps, &lampPressed, 0));
            addAndMakeVisible (toggle);
            // The first three are on and the rest off, while the variant runs 0, 1, 2 and starts
            // again. Toggle 4, for instance, is off in variant 1, and toggle 6 repeats the plain
            // off state for the pressed picture below.
            toggle->setToggle (i < 3, false);
            toggle->setImageVariant (i % 3);
            toggle->setBoundsFromImage (20 + 28 * i, 36);
        }
        // The pressed picture is given for both arguments, so the last toggle looks held down
        // although no mouse is on it.
        showButtonPictures (*toggles.getLast(), lampPressed, lampPressed);

        addAndMakeVisible (play);
        play.setTopLeftPosition (230, 24);
        play.setSize (105, 44);
        addAndMakeVisible (stop);
        // Both buttons are built alike; this call is what turns the second one into the stop
        // button.
        stop.showPlayImages (false);
        stop.setBounds (345, 24, 105, 44);

        for (auto* letter : { "a", "b", "c", "d" })
        {
            // The letter serves twice: "a" gives a button named "aButton" that shows the letter a.
            auto* button = letters.add (new LetterButton (juce::String (letter) + "Button", letter));
            addAndMakeVisible (button);
        }
        // The third and fourth buttons are put into the two playing states, while the first two
        // keep the look they start with.
        letters.getUnchecked (2)->setPlaying (true);
        letters.getUnchecked (3)->setPlaying (false);

        for (int i = 0; i < letters.size(); ++i)
        {
            letters.getUnchecked (i)->setBoundsFromImage (30);
            // Set after the sizing call so that this position is the final one. The four buttons
            // start at 470, 508, 546 and 584, and the last ends at 615, inside the plate.
            letters.getUnchecked (i)->setTopLeftPosition (470 + 38 * i, 30);
        }

        addAndMakeVisible (switchOn);
        switchOn.setToggle (true);
        switchOn.setBoundsFromImage (20, 80);
        addAndMakeVisible (switchOff);
        switchOff.showOffImage();
        switchOff.setBoundsFromImage (44, 80);

        // Combo boxes: text boxes in each match state, picture boxes with
        // each pulse icon, a faded one and a settings box with its arrow.
        const char* const texts[] { "LOW PASS", "HIGH PASS", "BAND PASS" };
        // The state also indexes texts, which has three entries, so kNumMatchStates must not
        // exceed 3 unless texts grows with it.
        for (int state = 0; state < kNumMatchStates; ++state)
        {
            auto* wide = textBoxes.add (new MyComboBox ("filterType", &wideFaces));
            wide->addItem (texts[state], 1);
            // The item has to be added first, since a combo box can select only an id it already
            // holds.
            wide->setSelectedId (1);
            wide->matchState = state;
            addAndMakeVisible (wide);
            wide->setBoundsFromImage (20 + 100 * state, 120);

            auto* medium = textBoxes.add (new MyComboBox ("mEnvDest", &mediumFaces));
            medium->addItem ("PITCH", 1);
            medium->setSelectedId (1);
            medium->matchState = state;
            addAndMakeVisible (medium);
            medium->setBoundsFromImage (320 + 80 * state, 120);
        }

        const float widths[] { 0.5f, 0.25f, 0.12f };
        for (int i = 0; i < 6; ++i)
        {
            // All six boxes get the same four items. Their ids are 1, 2, 4 and 5, so an id is not
            // the item's position in the list: 4 selects the triangle, the third item.
            auto* wave = waveBoxes.add (new ComboImageBox ("osc1Wave", &smallFaces, &pulseIcons));
            wave->addItem (&saw, "SAW", 1);
            wave->addItem (&pulseIcons[0], "PULSE", 2);
            wave->addItem (&triangle, "TRIANGLE", 4);
            wave->addItem (&sine, "SINE", 5);
            wave->imagePlacement = juce::RectanglePlacement::stretchToFit;
            addAndMakeVisible (wave);
            wave->setBoundsFromImage (20 + 62 * i, 160);
        }
        waveBoxes.getUnchecked (0)->setSelectedId (1);
        // Boxes 1 to 3 all show the pulse item and differ in the width given next: 0.5, 0.25 and
        // 0.12.
        for (int i = 0; i < 3; ++i)
        {
            waveBoxes.getUnchecked (i + 1)->setSelectedId (2);
            waveBoxes.getUnchecked (i + 1)->setPulseWidthIcon (widths[i]);
        }
        waveBoxes.getUnchecked (4)->setSelectedId (5);
        waveBoxes.getUnchecked (4)->matchState = 1;
        waveBoxes.getUnchecked (5)->setSelectedId (4);
        // Drawn at a fifth of its strength as well as disabled, which makes this the faded box of
        // the row.
        waveBoxes.getUnchecked (5)->imageAlpha = 0.2f;
        waveBoxes.getUnchecked (5)->setEnabled (false);

        voiceCount.addItem ("8", 8);
        voiceCount.setSelectedId (8);
        addAndMakeVisible (voiceCount);
        voiceCount.setBoundsFromImage (400, 200);

        lfoWave.addItem (&sampleHold, "S&H", 6);
        lfoWave.setSelectedId (6);
        lfoWave.matchState = 2;
        addAndMakeVisible (lfoWave);
        lfoWave.setBoundsFromImage (400, 160);

        settingsBox.addItem ("JACK Audio Connection Kit", 1);
        settingsBox.setSelectedId (1);
        settingsBox.showArrow = true;
        settingsBox.imagePlacement = juce::RectanglePlacement::stretchToFit;
        settingsBox.setColour (juce::ComboBox::textColourId, juce::Colours::black);
        addAndMakeVisible (settingsBox);
        // Sized by hand, not from its picture: the field picture is 232 by 23 and is stretched to
        // 220 by 25 here.
        settingsBox.setBounds (20, 200, 220, 25);

        // Fields and labels.
        addAndMakeVisible (textBox);
        textBox.setText ("My new preset");
        textBox.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
        textBox.setBounds (20, 240, 232, 23);

        addAndMakeVisible (channels);
        // The same size as listFrameImage, 202 by 69, so the frame fits without scaling.
        channels.setBounds (20, 275, 202, 69);

        addAndMakeVisible (folded);
        folded.setBounds (260, 240, 190, 30);
        addAndMakeVisible (unfolded);
        // Opened by a press as a user would do it. The header was built without a panel, so there
        // is none to lay out.
        unfolded.mouseDown (test::makeMouseEvent (unfolded, { 5.0f, 5.0f }));
        unfolded.setBounds (260, 270, 190, 30);

        passLabel.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
        passLabel.setColour (juce::Label::textColourId, juce::Colour (0xff434343));
        addAndMakeVisible (passLabel);
        passLabel.setBounds (260, 310, 190, 20);

        // A font made from a typeface carries no chosen size, so the height is given separately.
        heading.setFont (juce::Font (headingTypeface()).withHeight (30.0f));
        heading.setColour (juce::Label::textColourId, juce::Colour (0xff393939));
        addAndMakeVisible (heading);
        heading.setBounds (470, 280, 160, 40);

    }

    // Fills everything dark and then all but the outer two pixels light, which leaves a dark
    // border. The child widgets are drawn on top afterwards.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff555555));
        g.setColour (juce::Colour (0xffededed));
        g.fillRect (getLocalBounds().reduced (2));
    }

    // The pictures are declared before the widgets that take their addresses. Members are built in
    // this order and destroyed in reverse, so a widget's picture pointers stay valid for its whole
    // life; keep new pictures above their users.
    LampPictures lamps { EmbeddedPictures::getFrame ("toggleLamps", 0), EmbeddedPictures::getFrame ("toggleLamps", 1),
                         EmbeddedPictures::getFrame ("toggleLamps", 2), EmbeddedPictures::getFrame ("toggleLamps", 3),
                         EmbeddedPictures::getFrame ("toggleLamps", 4), EmbeddedPictures::getFrame ("toggleLamps", 5) };
    juce::Image lampPressed = EmbeddedPictures::get ("toggleLampPressed");
    PictureSet wideFaces = EmbeddedPictures::getPictureSet ("comboBackgroundsWide");
    PictureSet mediumFaces = EmbeddedPictures::getPictureSet ("comboBackgroundsMedium");
    PictureSet smallFaces = EmbeddedPictures::getPictureSet ("comboBackgroundsSmall");
    PulseWidthIcons pulseIcons { EmbeddedPictures::getFrame ("pulseIcons", 0), EmbeddedPictures::getFrame ("pulseIcons", 1),
                                 EmbeddedPictures::getFrame ("pulseIcons", 2) };
    juce::Image saw = EmbeddedPictures::get ("sawIcon");
    juce::Image sine = EmbeddedPictures::get ("sineIcon");
    juce::Image triangle = EmbeddedPictures::get ("triangleIcon");
    juce::Image sampleHold = EmbeddedPictures::get ("sampleHoldIcon");

    juce::OwnedArray<MyButton> toggles;
    PlayButton play { "playButton", true }, stop { "playButton", true };
    juce::OwnedArray<LetterButton> letters;
    ChallengeButton switchOn { "tryAgainButton" }, switchOff { "autoPlayButton" };
    juce::OwnedArray<MyComboBox> textBoxes;
    juce::OwnedArray<ComboImageBox> waveBoxes;
    ComboImageBox lfoWave { "lfoWave", &smallFaces, nullptr };
    MyComboBox voiceCount { "voiceCount", &smallFaces };
    // The settings dialogs bring a plain field of their own; the text box's is alike.
    PictureSet settingsFaces { EmbeddedPictures::get ("textEditorImage"), {}, {} };
    MyComboBox settingsBox { "audio output", &settingsFaces };
    MyTextEditor textBox { nullptr, "nameTextBox" };
    ChannelList channels;
    AdvancedSettingsComponent folded { nullptr }, unfolded { nullptr };
    PassThruLabel passLabel { "nameLabel", "The Groundwork" };
    juce::Label heading { "titleLabel", "New User" };
};

TEST (ToolkitScreenshots, EveryWidgetKindDrawsFromItsPictures)
{
    SynthLookAndFeel look;
    // Set before the sampler exists and cleared after it is gone. The inner block ends the
    // widgets' lives while the look and feel they draw with is still there.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    {
        ToolkitSampler sampler;
        // The sizes checked here were taken from the pictures by the setBoundsFromImage calls, so
        // a widget that measures the wrong picture is caught.
        EXPECT_EQ (sampler.toggles.getUnchecked (0)->getBounds().getWidth(), 17);
        EXPECT_EQ (sampler.letters.getUnchecked (0)->getWidth(), 31);
        EXPECT_EQ (sampler.switchOn.getBounds().getHeight(), 18);
        EXPECT_EQ (sampler.textBoxes.getUnchecked (0)->getBounds().getWidth(), 92);
        EXPECT_EQ (sampler.textBoxes.getUnchecked (1)->getBounds().getWidth(), 70);
        EXPECT_EQ (sampler.waveBoxes.getUnchecked (0)->getBounds(), juce::Rectangle<int> (20, 160, 52, 21));

        // The same image is saved and sampled below, so the colour checks apply to what the
        // screenshot shows.
        const auto image = test::render (sampler);
        test::saveScreenshot (image, "toolkit");

        for (auto* name : { "standaloneBGComp", "ChallengeBGComp" })
        {
            BackgroundComponent background (name);
            background.setSize (190, 475);
            test::saveScreenshot (test::render (background), juce::String ("background-") + name);
        }

        // An on lamp is lit blue, an off lamp grey.
        const auto on = sampler.toggles.getUnchecked (0)->getBounds().getCentre();
        // Toggles 0 and 3 are the plain lamp on and off. They are direct children of the sampler,
        // so their centres are also positions in the image.
        const auto off = sampler.toggles.getUnchecked (3)->getBounds().getCentre();
        EXPECT_GT (image.getPixelAt (on.x, on.y).getBlue(), image.getPixelAt (on.x, on.y).getRed() + 40);
        // The colour channels widen to int before the subtraction, so the difference can be
        // negative and needs abs. Blue and red within 15 of each other count as grey.
        EXPECT_LT (std::abs (image.getPixelAt (off.x, off.y).getBlue() - image.getPixelAt (off.x, off.y).getRed()), 16);
    }

    // The default is a plain pointer to the local object above, so it has to be cleared before
    // that object goes out of scope.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

} // namespace
} // namespace tonequill
