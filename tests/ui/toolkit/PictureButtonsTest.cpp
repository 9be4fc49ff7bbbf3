/*
 * Checks which picture a button shows, and how large it is, as it is pressed, toggled or told to
 * play. Mouse events are passed straight to mouseDown and mouseUp, so no window is needed and the
 * pressed picture can be read between the two. Pictures are told apart either by a plain colour at
 * one pixel or by their shared pixel storage. The MyButton tests also use a fake panel as parent,
 * which records the clicks it hears about.
 */
#include <gtest/gtest.h>
#include "../UiTestHelpers.h"
#include "ui/buttons/ChallengeButton.h"
#include "ui/buttons/MyButton.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/buttons/PlayButton.h"
#include "ui/widgets/MidiLearnMenu.h"

namespace tonequill
{
namespace
{

/** The colour a button shows in its normal state, or transparent without a picture. */
juce::Colour shownColour (juce::ImageButton& button)
{
    const auto image = button.getNormalImage();
    return image.isValid() ? image.getPixelAt (0, 0) : juce::Colours::transparentBlack;
}

// Copies of a juce::Image share their pixel data, so equal pointers mean the same picture, not
// just an equal looking one. The validity check is needed because two empty images also have
// equal, null pointers.
bool shows (juce::ImageButton& button, const juce::Image& picture)
{
    return button.getNormalImage().getPixelData() == picture.getPixelData()
        && button.getNormalImage().isValid();
}

TEST (PictureButtons, SizesComeFromThePictures)
{
    MyImageButton plain ("plain");
    plain.setBoundsFromImage (5, 6);
    // Without a picture the position is kept and the size is zero.
    EXPECT_EQ (plain.getBounds(), juce::Rectangle<int> (5, 6, 0, 0));
    showButtonPictures (plain, test::solidPicture (57, 32, juce::Colours::red), test::solidPicture (50, 30, juce::Colours::blue));
    plain.setBoundsFromImage (5, 6);
    // The size follows the normal picture, 57 x 32, and not the pressed one of 50 x 30.
    EXPECT_EQ (plain.getBounds(), juce::Rectangle<int> (5, 6, 57, 32));

    LampPictures lamps;
    // Lamps 0 and 3, the pair for variant 0, are 17 x 19 and the others 19 x 21, so the toggle's
    // size shows which lamp was measured.
    for (size_t i = 0; i < lamps.size(); ++i)
        lamps[i] = test::solidPicture (i % 3 == 0 ? 17 : 19, i % 3 == 0 ? 19 : 21, test::frameColour ((int) i));
    const auto pressed = test::solidPicture (17, 19, juce::Colours::black);
    MyButton toggle ("osc1On", &lamps, &pressed, 0);
    toggle.setBoundsFromImage (10, 20);
    EXPECT_EQ (toggle.getBounds(), juce::Rectangle<int> (10, 20, 17, 19));

    // A letter button takes only its y position and places itself at x = 19.
    LetterButton a ("a", "a");
    a.setBoundsFromImage (40);
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (19, 40, 31, 31));

    // The size is known here although no picture has been shown on the button yet.
    ChallengeButton lamp ("tryAgainButton");
    lamp.setBoundsFromImage (356, 127);
    EXPECT_EQ (lamp.getBounds(), juce::Rectangle<int> (356, 127, 15, 18));
}

//==============================================================================
struct FakePanel : juce::Component, RadioButtonPanel
{
    // Keeps each button in the order of the calls, repeats included, so the tests can count them.
    void selectRadioButton (MyButton* button) override { selected.add (button); }
    juce::Array<MyButton*> selected;
};

class MyButtonTest : public ::testing::Test
{
protected:
    MyButtonTest()
    {
        // Fills the lamps in place, since the button was built earlier with their address. No lamp
        // is black, so black means the pressed picture.
        for (size_t i = 0; i < lamps.size(); ++i)
            lamps[i] = test::solidPicture (17, 19, test::frameColour ((int) i + 1));

        button.setClickingTogglesState (true);
        button.setBounds (0, 0, 17, 19);
        // The button is given no other link to the panel; being its child is how a click finds its
        // way to selectRadioButton.
        panel.addAndMakeVisible (button);
        panel.setBounds (0, 0, 100, 100);
    }

    ~MyButtonTest() override { MidiLearnMenu::setResponder ({}); }

    // Notes the colour between press and release, because the release replaces the pressed
    // picture. The point (8, 8) lies within the 17 x 19 button, so the release counts as a click.
    void click (juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
    {
        button.mouseDown (test::makeMouseEvent (button, { 8.0f, 8.0f }, mods));
        shownWhileDown = shownColour (button);
        button.mouseUp (test::makeMouseEvent (button, { 8.0f, 8.0f }, mods));
    }

    LampPictures lamps;
    juce::Image pressed = test::solidPicture (17, 19, juce::Colours::black);
    FakePanel panel;
    MyButton button { "mono", &lamps, &pressed, 43 };
    juce::Colour shownWhileDown;
};

TEST_F (MyButtonTest, PressAndReleaseToggleAndShowTheVariantsLamps)
{
    // A variant's lit lamp is at its own index and the unlit one three further on: variant 2 uses
    // lamps 2 and 5.
    for (int variant : { 0, 2 })
    {
        SCOPED_TRACE (variant);
        button.setImageVariant (variant);
        EXPECT_EQ (shownColour (button), lamps[(size_t) variant + 3].getPixelAt (0, 0));

        click();
        EXPECT_EQ (shownWhileDown, juce::Colours::black);
        EXPECT_TRUE (button.getToggleState());
        EXPECT_EQ (shownColour (button), lamps[(size_t) variant].getPixelAt (0, 0));

        click();
        EXPECT_FALSE (button.getToggleState());
        EXPECT_EQ (shownColour (button), lamps[(size_t) variant + 3].getPixelAt (0, 0));
    }

    // Two variants with two clicks each make four calls, so switching off is reported as well as
    // switching on.
    EXPECT_EQ (panel.selected.size(), 4);
    EXPECT_EQ (panel.selected.getFirst(), &button);
}

TEST_F (MyButtonTest, TheTryAgainButtonLeavesThePanelAlone)
{
    // The name alone makes the difference: the button still toggles, but the panel hears nothing.
    button.setName (MyButton::kTryAgainButtonName);
    click();
    EXPECT_TRUE (button.getToggleState());
    EXPECT_TRUE (panel.selected.isEmpty());
}

TEST_F (MyButtonTest, SetToggleChangesThePictureOnlyWhileVisible)
{
    struct Counter : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { ++clicks; }
        int clicks = 0;
    } counter;
    button.addListener (&counter);

    button.setImageVariant (1);
    // The second argument decides whether listeners are told: false leaves the count at 0, and
    // true below raises it to 1 before the call returns.
    button.setToggle (true, false);
    EXPECT_EQ (shownColour (button), lamps[1].getPixelAt (0, 0));
    EXPECT_EQ (counter.clicks, 0);

    button.setVisible (false);
    // While hidden, the button changes its state and tells its listener but keeps the lit lamp, so
    // picture and state disagree until the picture is set again.
    button.setToggle (false, true);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (shownColour (button), lamps[1].getPixelAt (0, 0));
    EXPECT_EQ (counter.clicks, 1);

    // The counter is a local and ends before the fixture's button.
    button.removeListener (&counter);
}

TEST_F (MyButtonTest, ARightClickOpensTheMidiMenuAndNeitherTogglesNorTellsThePanel)
{
    int menus = 0;
    MidiLearnMenu::setResponder ([&] (const juce::PopupMenu&) { ++menus; return 0; });
    button.setImageVariant (0);

    click (juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    // Holding Ctrl with the left button counts as a right click, so this opens the second menu.
    click (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));

    EXPECT_EQ (menus, 2);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (shownColour (button), lamps[3].getPixelAt (0, 0));
    EXPECT_TRUE (panel.selected.isEmpty());
}

//==============================================================================
TEST (PlayButtons, PlayAndStopPicturesFollowThePlayingState)
{
    PlayButton play ("playButton", true);
    // The constructor's true picks the play picture at once; with false, as for the button further
    // down, it starts without any.
    EXPECT_TRUE (shows (play, play.playImage));
    play.setPlaying (false);
    EXPECT_TRUE (shows (play, play.stopImage));
    play.showPlayImages (true);
    EXPECT_TRUE (shows (play, play.playImage));

    PlayButton empty ("noPictures", false);
    EXPECT_FALSE (empty.getNormalImage().isValid());
}

TEST (PlayButtons, LetterButtonsShowTheLetterThenTheIcons)
{
    LetterButton b ("bButton", "b");
    EXPECT_TRUE (shows (b, b.letterImage));

    // Calls through the base type, as code that knows only play buttons would, and must still get
    // this class's own icons.
    PlayButton& asPlayButton = b;
    asPlayButton.setPlaying (true);
    EXPECT_TRUE (shows (b, b.playIcon));
    asPlayButton.setPlaying (false);
    EXPECT_TRUE (shows (b, b.stopIcon));
    // Playing false shows the stop icon, so returning to the letter takes this separate call.
    b.showIdleImages();
    EXPECT_TRUE (shows (b, b.letterImage));
    EXPECT_NE (b.letterImage.getPixelData(), LetterButton ("aButton", "a").letterImage.getPixelData());
}

TEST (PlayButtons, AnUnknownLetterHasNoLetterPicturesButItsIconsWork)
{
    // Letters are matched exactly, so a capital A is as unknown as e or an empty name. The button
    // then has zero size, but the icons do not depend on the letter.
    for (auto* letter : { "e", "A", "" })
    {
        SCOPED_TRACE (letter);
        LetterButton button ("eButton", letter);
        EXPECT_FALSE (button.getNormalImage().isValid());

        button.setBoundsFromImage (70);
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (19, 70, 0, 0));

        button.showPlayImages (true);
        EXPECT_TRUE (shows (button, button.playIcon));
    }
}

//==============================================================================
TEST (ChallengeButtons, TwoClicksReturnToOffAndShowTheOffLamp)
{
    ChallengeButton lamp ("autoPlayButton");
    EXPECT_FALSE (lamp.getNormalImage().isValid());
    // A new lamp shows nothing until it is told to.
    lamp.showOffImage();
    lamp.setBounds (0, 0, 15, 18);
    lamp.setVisible (true);

    const auto click = [&lamp] (juce::Image& shownWhileDown)
    {
        lamp.mouseDown (test::makeMouseEvent (lamp, { 7.0f, 7.0f }));
        // Copying the image keeps hold of its pixel data, so it can still be compared after the
        // release has changed the button's picture.
        shownWhileDown = lamp.getNormalImage();
        lamp.mouseUp (test::makeMouseEvent (lamp, { 7.0f, 7.0f }));
    };

    juce::Image whileDown;
    click (whileDown);
    EXPECT_TRUE (lamp.getToggleState());
    // The pressed picture belongs to the state before the click: off-pressed on the way to on, and
    // on-pressed on the way back.
    EXPECT_EQ (whileDown.getPixelData(), lamp.offPressedImage.getPixelData());
    EXPECT_TRUE (shows (lamp, lamp.onImage));

    click (whileDown);
    EXPECT_FALSE (lamp.getToggleState());
    EXPECT_EQ (whileDown.getPixelData(), lamp.onPressedImage.getPixelData());
    EXPECT_TRUE (shows (lamp, lamp.offImage));

    // Setting the state from code changes the picture as well, without a click.
    lamp.setToggle (true);
    EXPECT_TRUE (lamp.getToggleState());
    EXPECT_TRUE (shows (lamp, lamp.onImage));
}

} // namespace
} // namespace tonequill
