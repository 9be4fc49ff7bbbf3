/*
 * Checks picture combo boxes in two stages: by direct calls and off-screen rendering, then with a
 * real popup on the display. The first fixture fills its pictures with plain colours, so a single
 * pixel tells which one was drawn, and the tests compare picture addresses to see which one a
 * record points to. The second fixture puts the same box in a desktop window and lets a timer
 * answer the menu, because showPopup does not return until the menu has closed.
 */
#include <gtest/gtest.h>
#include "../UiTestHelpers.h"
#include "ui/combos/ComboImageBox.h"
#include "ui/combos/CustomBox.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"
#include "ui/widgets/MidiLearnMenu.h"

namespace tonequill
{
namespace
{

class ComboBoxTest : public ::testing::Test
{
protected:
    // The box already exists when this body runs and holds the addresses of faces and pulseIcons,
    // so filling the arrays in place is enough. Its bounds are taken last, once there is a picture
    // to measure.
    ComboBoxTest()
    {
        for (size_t i = 0; i < faces.size(); ++i)
            faces[i] = test::solidPicture (52, 21, test::frameColour (10 * (int) i + 10));

        for (size_t i = 0; i < pulseIcons.size(); ++i)
            pulseIcons[i] = test::solidPicture (21, 12, test::frameColour (100 + (int) i));

        box.setBoundsFromImage (0, 0);
    }

    // The responder is shared by the whole program, and a test's lambda refers to that test's
    // locals. Clearing it here keeps a later right click from calling into a finished test.
    ~ComboBoxTest() override { MidiLearnMenu::setResponder ({}); }

    // The ids skip from 2 to 5, so a mix-up of record index and item id shows: SINE has index 2
    // and id 5.
    void addWaves()
    {
        box.addItem (&saw, "SAW", 1);
        box.addItem (&pulseIcons[0], "PULSE", 2);
        box.addItem (&sine, "SINE", 5);
    }

    // Copies the items, so the result stays usable after a temporary menu is gone.
    static juce::Array<juce::PopupMenu::Item> itemsOf (const juce::PopupMenu& menu)
    {
        juce::Array<juce::PopupMenu::Item> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.add (it.getItem());
        return items;
    }

    // The pictures are declared before the box that points to them, so they are destroyed after
    // it.
    PictureSet faces;
    PulseWidthIcons pulseIcons;
    juce::Image saw = test::solidPicture (18, 12, juce::Colours::orange);
    juce::Image sine = test::solidPicture (20, 12, juce::Colours::magenta);
    ComboImageBox box { "osc1Wave", &faces, &pulseIcons };
};

TEST_F (ComboBoxTest, PulseWidthChoosesThePulseIcon)
{
    addWaves();

    struct Case { float width; int icon; };
    // The pairs 0.39/0.38 and 0.2/0.19 sit on both sides of the two switching points. The last row
    // returns to 0.5 to show that the icon also changes back from 2 to 0.
    const Case cases[] { { 0.5f, 0 }, { 0.39f, 0 }, { 0.38f, 1 }, { 0.2f, 1 }, { 0.19f, 2 }, { 0.12f, 2 }, { 0.5f, 0 } };

    for (const auto& c : cases)
    {
        box.setPulseWidthIcon (c.width);
        EXPECT_EQ (box.pulseWidthIconIndex, c.icon) << c.width;
        EXPECT_EQ (box.items[1].picture, &pulseIcons[(size_t) c.icon]) << c.width;
        EXPECT_EQ (box.items[0].picture, &saw);
        EXPECT_EQ (box.items[2].picture, &sine);
    }
}

// A width of 0.1 would choose icon 2. Here either the PULSE record or the icon set is absent, so
// the index or the record's picture must stay as it was.
TEST_F (ComboBoxTest, PulseWidthDoesNothingWithoutAPulseItemOrIcons)
{
    box.addItem (&saw, "SAW", 1);
    box.setPulseWidthIcon (0.1f);
    EXPECT_EQ (box.pulseWidthIconIndex, 0);
    EXPECT_EQ (box.items[0].picture, &saw);

    ComboImageBox noIcons ("lfoWave", &faces, nullptr);
    noIcons.addItem (&saw, "SAW", 3);
    noIcons.addItem (&pulseIcons[0], "PULSE", 5);
    noIcons.setPulseWidthIcon (0.1f);
    EXPECT_EQ (noIcons.items[1].picture, &pulseIcons[0]);
}

// The placeholder takes id 1 but is disabled, so it cannot be chosen as if it were a real item 1.
TEST_F (ComboBoxTest, AnEmptyBoxOffersOneDisabledNuthin)
{
    const auto items = itemsOf (box.buildPopupMenu());
    ASSERT_EQ (items.size(), 1);
    EXPECT_EQ (items[0].itemID, 1);
    EXPECT_EQ (items[0].text, "nuthin");
    EXPECT_FALSE (items[0].isEnabled);
}

TEST_F (ComboBoxTest, ThePopupListsEveryRecordWithItsPicture)
{
    addWaves();
    const auto items = itemsOf (box.buildPopupMenu());
    ASSERT_EQ (items.size(), 3);
    EXPECT_EQ (items[1].itemID, 2);
    EXPECT_EQ (items[1].text, "PULSE");
    EXPECT_TRUE (items[1].isEnabled);
    EXPECT_NE (items[1].image, nullptr);
}

TEST_F (ComboBoxTest, PopupItemsAreAsHighAsTheBoxWithin12To24)
{
    struct Case { int boxHeight; int itemHeight; };

    // The height is clamped: 30 drops to 24, 10 rises to 12, and 21 passes through. The two limits
    // themselves stay unchanged.
    for (const auto& c : { Case { 30, 24 }, Case { 10, 12 }, Case { 21, 21 }, Case { 24, 24 }, Case { 12, 12 } })
    {
        box.setSize (52, c.boxHeight);
        const auto options = box.getPopupOptions();
        EXPECT_EQ (options.getStandardItemHeight(), c.itemHeight) << c.boxHeight;
        EXPECT_EQ (options.getMinimumWidth(), 52);
        EXPECT_EQ (options.getMaximumNumColumns(), 1);
        EXPECT_EQ (options.getTargetComponent(), &box);
        // Nothing is selected yet, and 0 is the id for no selection.
        EXPECT_EQ (options.getItemThatMustBeVisible(), 0);
    }
}

// Without a picture the item goes into the combo box but not into the picture records, so the two
// counts can differ. Id 0 does the reverse: SAW's picture becomes a record, but no selectable item
// is added, as JUCE keeps 0 for no selection.
TEST_F (ComboBoxTest, AnItemWithoutAPictureCanStillBeSelected)
{
    box.addItem (nullptr, "NONE", 7);
    EXPECT_TRUE (box.items.empty());
    ASSERT_EQ (box.getNumItems(), 1);
    EXPECT_EQ (box.getItemText (0), " ");

    // Taken before selecting, so the later render can show that the item paints nothing over the
    // face.
    const auto bare = test::render (box);
    box.setSelectedId (7, juce::dontSendNotification);
    EXPECT_EQ (box.getSelectedId(), 7);
    EXPECT_EQ (test::render (box).getPixelAt (15, 12), bare.getPixelAt (15, 12));

    box.addItem (&saw, "ZERO", 0);
    EXPECT_EQ (box.items.size(), 1u);
    EXPECT_EQ (box.getNumItems(), 1);
}

TEST_F (ComboBoxTest, TheFaceShowsTheMatchStatesPictureAndTheSelectedItem)
{
    addWaves();
    box.setSelectedId (1, juce::dontSendNotification);

    box.matchState = 2;
    auto image = test::render (box);
    // Point (45, 3) lies to the right of the item picture and (5, 12) to its left, so both show
    // the bare face, while (15, 12) falls within the item.
    EXPECT_EQ (image.getPixelAt (45, 3), faces[2].getPixelAt (0, 0));
    EXPECT_EQ (image.getPixelAt (15, 12), saw.getPixelAt (0, 0));     // inside (9, 7, 18, 11)
    EXPECT_EQ (image.getPixelAt (5, 12), faces[2].getPixelAt (0, 0));

    box.setSelectedId (5, juce::dontSendNotification);
    EXPECT_EQ (test::render (box).getPixelAt (15, 12), sine.getPixelAt (0, 0));
}

TEST_F (ComboBoxTest, ImageAlphaFadesTheFaceWhetherOrNotTheBoxIsEnabled)
{
    addWaves();
    box.setSelectedId (1, juce::dontSendNotification);
    box.imageAlpha = 0.2f;

    for (bool enabled : { true, false })
    {
        box.setEnabled (enabled);
        const auto image = test::render (box);
        // The face alone gives 0.2 x 255 = 51. Where the item picture covers it, both layers are
        // faded: 1 - 0.8 x 0.8 = 0.36, and 0.36 x 255 is about 92.
        EXPECT_NEAR (image.getPixelAt (45, 3).getAlpha(), 51, 2) << enabled;
        EXPECT_NEAR (image.getPixelAt (15, 12).getAlpha(), 92, 2) << enabled;     // 0.2 over 0.2
    }
}

TEST_F (ComboBoxTest, TheArrowSitsNearTheRightEdge)
{
    MyComboBox settingsBox ("audio output", &faces);
    settingsBox.setBounds (0, 0, 200, 25);
    settingsBox.arrowImage = test::solidPicture (13, 15, juce::Colours::black);

    // This point lies inside the area the 13 x 15 arrow would cover, so it shows that the arrow
    // stays away until showArrow is set, even with an image present.
    EXPECT_NE (test::render (settingsBox).getPixelAt (190, 10), juce::Colours::black);
    settingsBox.showArrow = true;
    const auto image = test::render (settingsBox);
    EXPECT_EQ (image.getPixelAt (186, 6), juce::Colours::black);        // from (186, 6), 200 x 0.93 and 25 x 0.23
    EXPECT_NE (image.getPixelAt (185, 6), juce::Colours::black);
}

TEST_F (ComboBoxTest, ARightClickOpensTheMidiMenuInsteadOfThePopup)
{
    addWaves();
    int menus = 0;
    // Answers in place of a menu on the screen, so mouseDown returns at once. The count shows that
    // each press asked for the MIDI menu exactly once.
    MidiLearnMenu::setResponder ([&] (const juce::PopupMenu& menu)
    {
        ++menus;
        return itemsOf (menu).size() == 1 ? 0 : -1;
    });

    box.mouseDown (test::makeMouseEvent (box, { 10.0f, 10.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (menus, 1);

    MyComboBox textBox ("filterType", &faces);
    textBox.mouseDown (test::makeMouseEvent (textBox, { 10.0f, 10.0f }, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier)));
    EXPECT_EQ (menus, 2);
}

// The icon index is 2 before clearing. Were it kept, it would still say 2 while the newly added
// PULSE record points to icon 0. The two widths at the end check that switching works again from
// the fresh start.
TEST_F (ComboBoxTest, ClearingEmptiesRecordsAndItemsAndRestartsThePulseIcon)
{
    addWaves();
    box.setPulseWidthIcon (0.1f);
    box.clearItems();
    EXPECT_TRUE (box.items.empty());
    EXPECT_EQ (box.getNumItems(), 0);
    EXPECT_EQ (box.pulseWidthIconIndex, 0);

    box.addItem (&saw, "SAW", 1);
    box.addItem (&pulseIcons[0], "PULSE", 2);
    box.setPulseWidthIcon (0.5f);
    EXPECT_EQ (box.items[1].picture, &pulseIcons[0]);
    box.setPulseWidthIcon (0.1f);
    EXPECT_EQ (box.items[1].picture, &pulseIcons[2]);
}

TEST (CustomBoxLabel, APressOnTheLabelReachesItsBox)
{
    // Overrides mouseDown to note the event's component instead of opening a popup.
    struct Box : CustomBox
    {
        void mouseDown (const juce::MouseEvent& event) override { presses.add (event.eventComponent); }
        juce::Array<juce::Component*> presses;
    } box;

    CustomBoxLabel label ("presetLabel", "PRESET", &box);
    label.mouseDown (test::makeMouseEvent (label, { 3.0f, 3.0f }));
    ASSERT_EQ (box.presses.size(), 1);
    // The event arrives as the label received it, still naming the label and not the box.
    EXPECT_EQ (box.presses[0], &label);
}

//==============================================================================
// The real popup, run synchronously under the display, answered by keys. The
// menu closes itself while the program has no keyboard focus, as when the
// user switches to another program; another test process on the same display
// can take the focus, so an attempt whose menu closed before it was answered
// is made again.
class RealPopupTest : public ComboBoxTest, private juce::Timer
{
protected:
    // The window is put on the desktop so that the popup has a real parent on the display, and it
    // accepts keyboard focus because the menu closes without it.
    RealPopupTest()
    {
        window.setBounds (100, 100, 200, 100);
        window.addAndMakeVisible (box);
        box.setTopLeftPosition (20, 20);
        window.setWantsKeyboardFocus (true);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    /** Opens the popup and answers it; false when it never stayed open long enough. */
    bool openAndAnswer (std::function<void()> answer)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            window.toFront (true);

            // Waits at most 40 x 50 ms, about two seconds, for the program to come to the front.
            // After that the attempt goes ahead anyway, and the outer loop makes up for a failure.
            for (int wait = 0; wait < 40 && ! juce::Process::isForegroundProcess(); ++wait)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

            answerWith = answer;
            answered = false;
            // Has to start before showPopup, which blocks: the tick arrives 150 ms later from
            // inside the menu's own loop. Stopping it afterwards matters when the menu closed
            // early, as the tick would otherwise run the answer with no menu open.
            startTimer (150);
            box.showPopup();
            stopTimer();

            if (answered)
                return true;
        }

        return false;
    }

    // Searches from the last peer to the first for one whose component is modal. Passing false
    // accepts a modal component that is not the foremost. The result is null when no menu is open.
    static juce::ComponentPeer* findMenuPeer()
    {
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
            if (auto* peer = juce::ComponentPeer::getPeer (i); peer->getComponent().isCurrentlyModal (false))
                return peer;
        return nullptr;
    }

    juce::Component window;

private:
    void timerCallback() override
    {
        // Stops first, so that one attempt gets one answer even if that answer runs a message
        // loop.
        stopTimer();
        answered = true;
        answerWith();
    }

    std::function<void()> answerWith;
    bool answered = false;
};

TEST_F (RealPopupTest, DismissingChangesNothingAndChoosingSelects)
{
    SynthLookAndFeel lookAndFeel;
    box.setLookAndFeel (&lookAndFeel);

    struct Listener : juce::ComboBox::Listener
    {
        void comboBoxChanged (juce::ComboBox*) override { ++changes; }
        int changes = 0;
    } listener;
    box.addListener (&listener);

    // The box is still empty, so this opens the placeholder menu and dismisses it; the selection
    // stays at 0.
    ASSERT_TRUE (openAndAnswer ([] { juce::PopupMenu::dismissAllActiveMenus(); }));
    EXPECT_EQ (box.getSelectedId(), 0);

    addWaves();
    ASSERT_TRUE (openAndAnswer ([]
    {
        auto* peer = findMenuPeer();
        // A failed ASSERT leaves this lambda, not the test, so the checks after openAndAnswer
        // still run.
        ASSERT_NE (peer, nullptr);
        // The first key press highlights SAW and the second PULSE, so Return picks id 2. The
        // screenshot comes before Return because that closes the menu.
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
        auto& menu = peer->getComponent();
        test::saveScreenshot (menu.createComponentSnapshot (menu.getLocalBounds()), "wave-popup");
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    }));
    EXPECT_EQ (box.getSelectedId(), 2);
    EXPECT_EQ (listener.changes, 0);            // told later, asynchronously

    // Runs the message loop so that the pending change notice is delivered, exactly once.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (listener.changes, 1);
    // The listener and the look-and-feel are locals and end before the fixture's box, so the box
    // has to let go of both.
    box.removeListener (&listener);
    box.setLookAndFeel (nullptr);
}

} // namespace
} // namespace tonequill
