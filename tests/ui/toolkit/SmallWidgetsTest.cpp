/*
 * Drives small widgets by calling their mouse, key and paint handlers directly, then reads back
 * counters, public fields, list selection or rendered pixels. Small helper types surround a widget
 * with what it reports to: a counting parent, a counting button listener, a look and feel that
 * records tick boxes, and a row that forwards its mouse to a viewport. Posted clicks and viewport
 * glides advance on the message loop, so those tests run it for a while before checking. The
 * viewport tests also sleep between events, because the time before a release decides whether a
 * glide follows.
 */
#include <gtest/gtest.h>
#include "../UiTestHelpers.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/fields/MyListBox.h"
#include "ui/fields/MyTextEditor.h"
#include "ui/labels/PassThruLabel.h"
#include "ui/panels/AdvancedSettingsComponent.h"
#include "ui/panels/BackgroundComponent.h"
#include "ui/panels/DraggableViewport.h"

namespace tonequill
{
namespace
{

/** A parent that counts the mouse events and layouts that reach it. */
struct RecordingParent : juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++downs; }
    void mouseDrag (const juce::MouseEvent&) override { ++drags; }
    void mouseUp (const juce::MouseEvent&) override { ++ups; }
    void resized() override { ++layouts; }
    int downs = 0, drags = 0, ups = 0, layouts = 0;
};

// Sends one full gesture straight to the component's handlers, so no hit testing takes part. The
// release has no button held, lies back on the press point and is not marked as dragged, which
// lets an editable label treat it as a click.
void pressDragRelease (juce::Component& c)
{
    c.mouseDown (test::makeMouseEvent (c, { 2.0f, 2.0f }));
    c.mouseDrag (test::makeMouseEvent (c, { 3.0f, 2.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), { 2.0f, 2.0f }, true));
    c.mouseUp (test::makeMouseEvent (c, { 2.0f, 2.0f }, {}));
}

TEST (PassThruLabel, PassesEverythingToItsParentOnlyWhenAsked)
{
    RecordingParent parent;
    PassThruLabel label ("nameLabel", "PACK");
    parent.addAndMakeVisible (label);
    label.setBounds (0, 0, 100, 20);
    label.setEditable (true);
    parent.setBounds (0, 0, 100, 20);
    parent.addToDesktop (0);                    // a label edits only while it is showing
    parent.setVisible (true);

    pressDragRelease (label);
    EXPECT_EQ (parent.downs + parent.drags + parent.ups, 0);
    EXPECT_TRUE (label.isBeingEdited());        // the release was the label's own
    // Closes the editor opened by the first gesture and drops its text. Left open, it would make
    // the last isBeingEdited check fail whatever the second gesture did.
    label.hideEditor (true);

    label.passThrough = true;
    pressDragRelease (label);
    EXPECT_EQ (parent.downs, 1);
    EXPECT_EQ (parent.drags, 1);
    EXPECT_EQ (parent.ups, 1);
    EXPECT_FALSE (label.isBeingEdited());
}

TEST (AdvancedSettingsComponent, TheCaptionAndTheArrowFoldTheSameState)
{
    RecordingParent panel;
    AdvancedSettingsComponent header (&panel);
    header.setBounds (0, 0, 200, 30);
    // Kept from before the first press, so that the second press can be shown to bring back
    // exactly the starting arrow.
    const auto foldedArrow = header.arrowPath.getBounds();
    EXPECT_EQ (header.advancedLabel.getBounds(), juce::Rectangle<int> (10, 5, 174, 22));
    EXPECT_EQ (header.advancedLabel.getText(), "Advanced Audio Settings");

    header.advancedLabel.mouseDown (test::makeMouseEvent (header.advancedLabel, { 5.0f, 5.0f }));
    EXPECT_TRUE (header.expanded);
    EXPECT_EQ (header.arrowPath.getBounds(), juce::Rectangle<float> (3.0f, 12.0f, 10.0f, 8.0f));    // pointing down
    // The panel is never given a size here, so a layout it counts comes from the header, one for
    // each change of state.
    EXPECT_EQ (panel.layouts, 1);

    // This press goes to the header itself, on a point inside the arrow (x 3 to 13, y 12 to 20),
    // and undoes what the press on the caption did.
    header.mouseDown (test::makeMouseEvent (header, { 6.0f, 15.0f }));
    EXPECT_FALSE (header.expanded);
    EXPECT_EQ (header.arrowPath.getBounds(), foldedArrow);
    EXPECT_EQ (foldedArrow, juce::Rectangle<float> (4.0f, 11.0f, 9.0f, 9.0f));                     // pointing right
    EXPECT_EQ (panel.layouts, 2);
}

//==============================================================================
struct ClickCounter : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};

TEST (MyTextEditor, ReturnClicksTheLinkedButtonOnce)
{
    MyImageButton save ("saveButton");
    ClickCounter counter;
    save.addListener (&counter);

    // With no button to click, Return is still reported as handled.
    MyTextEditor unlinked (nullptr, "nameTextBox");
    EXPECT_TRUE (unlinked.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));

    MyTextEditor linked (&save, "nameTextBox");
    linked.setText ("my preset");
    linked.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (counter.clicks, 0);              // the click is posted
    // Runs the loop for 50 ms so that the posted click arrives; a count of exactly 1 afterwards
    // also rules out a second click from the same key.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (counter.clicks, 1);
    EXPECT_EQ (linked.getText(), "my preset");

    // A message box: Return starts a new line and clicks nothing.
    MyTextEditor message (&save, "textBox");
    // The button is linked here too, so this flag alone keeps Return from clicking it. The count
    // checked below is still the 1 left by the editor above.
    message.returnClicksButton = false;
    message.setMultiLine (true, true);
    message.setReturnKeyStartsNewLine (true);
    message.insertTextAtCaret ("a");
    message.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (counter.clicks, 1);
    EXPECT_EQ (message.getText(), "a\n");

    // The counter is declared after the button and so is destroyed before it; removing it here
    // keeps the button from holding a pointer to a dead listener.
    save.removeListener (&counter);
}

//==============================================================================
struct TickBoxRecorder : juce::LookAndFeel_V2
{
    // Records the box and draws nothing, so whatever ink the tests find in a row's image comes
    // from its text.
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool, bool, bool) override
    {
        boxes.add ({ x, y, w, h });
        ticks.add (ticked);
    }

    juce::Array<juce::Rectangle<float>> boxes;
    juce::Array<bool> ticks;
};

struct NameList : MyListBox
{
    NameList()
    {
        // The names are filled in before setModel, since that call makes the list ask for its
        // number of rows.
        itemNames = { "Out 1 + 2", "Out 3 + 4" };
        setModel (this);
    }

    int getNumRows() override { return itemNames.size(); }
};

TEST (MyListBox, RowsShowATickBoxAndTheNameFadedUnlessSelected)
{
    TickBoxRecorder lookAndFeel;
    NameList list;
    list.setLookAndFeel (&lookAndFeel);
    list.setColour (juce::ListBox::textColourId, juce::Colours::black);
    list.setBounds (0, 0, 202, 69);

    // Paints one row by itself onto a transparent image, without the list being on screen.
    const auto drawRow = [&list] (int row, bool selected)
    {
        juce::Image image (juce::Image::ARGB, 180, 20, true);
        juce::Graphics g (image);
        list.paintListBoxItem (row, g, 180, 20, selected);
        return image;
    };

    // Returns the strongest alpha from column fromX on. The text is black on a transparent ground,
    // so alpha tells how strongly it was drawn where brightness would not.
    const auto darkest = [] (const juce::Image& image, int fromX)
    {
        juce::uint8 alpha = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = fromX; x < image.getWidth(); ++x)
                alpha = juce::jmax (alpha, image.getPixelAt (x, y).getAlpha());
        return alpha;
    };

    const auto unselected = drawRow (0, false);
    ASSERT_EQ (lookAndFeel.boxes.size(), 1);
    // The 15 pixel box is centred in the 20 pixel row: (20 - 15) / 2 = 2.5.
    EXPECT_EQ (lookAndFeel.boxes[0], juce::Rectangle<float> (2.0f, 2.5f, 15.0f, 15.0f));
    EXPECT_FALSE (lookAndFeel.ticks[0]);
    const auto selected = drawRow (1, true);
    EXPECT_GT (darkest (selected, 0), 245);
    // If the selected text reaches alpha 255, the unselected text should reach about 153, give or
    // take 3.
    EXPECT_NEAR (darkest (unselected, 0), 0.6 * darkest (selected, 0), 3.0);    // 60 % of the text colour's alpha
    EXPECT_EQ (darkest (unselected.getClippedImage ({ 0, 0, 22, 20 }), 0), 0);      // text starts at x 22
    EXPECT_NEAR (list.font.getHeight(), 12.0f, 0.01f);

    EXPECT_TRUE (lookAndFeel.ticks[1]);
    // Nothing was selected before, so painting row 1 as selected has also made it the list's
    // selected row.
    EXPECT_TRUE (list.isRowSelected (1));

    drawRow (2, true);
    EXPECT_EQ (lookAndFeel.boxes.size(), 2);                    // past the names: nothing drawn

    list.setLookAndFeel (nullptr);
}

TEST (MyListBox, TwoTickedRowsLeaveTheSelectionWhereItIs)
{
    // Painting each ticked row used to select it in turn, so that two ticked
    // rows (two MIDI inputs open) repainted each other for as long as the
    // list was shown.
    NameList list;
    list.setBounds (0, 0, 202, 69);
    juce::Image image (juce::Image::ARGB, 180, 20, true);
    juce::Graphics g (image);

    // Row 0 is painted first and takes the selection; row 1 then finds one in place and leaves it.
    // The second pass shows that this holds when both rows are painted again.
    for (int pass = 0; pass < 2; ++pass)
    {
        list.paintListBoxItem (0, g, 180, 20, true);
        list.paintListBoxItem (1, g, 180, 20, true);
        EXPECT_TRUE (list.isRowSelected (0));
        EXPECT_EQ (list.getNumSelectedRows(), 1);
    }
}

TEST (BackgroundComponent, TheDividerSitsByTheScreensName)
{
    for (const auto& [name, divider] : { std::pair<const char*, int> { "ChallengeBGComp", 140 },
                                         std::pair<const char*, int> { "standaloneBGComp", 100 } })
    {
        SCOPED_TRACE (name);
        BackgroundComponent background (name);
        background.setBounds (0, 0, 190, 475);
        const auto image = test::render (background);
        // The plate colour is read at y 300, well below either divider, and serves as the
        // reference for the rows around it.
        const auto plate = image.getPixelAt (90, 300);

        EXPECT_EQ (plate, juce::Colour (0xffebebeb));
        EXPECT_EQ (image.getPixelAt (1, 300), juce::Colour (0xff505050));
        // The divider is a dark line above a light one. The plate's brightness is about 0.92, so
        // the dark row must fall below 0.87 and the light row exceed 0.94; three pixels away on
        // both sides the plate is plain again.
        EXPECT_LT (image.getPixelAt (90, divider - 1).getBrightness(), plate.getBrightness() - 0.05f);
        EXPECT_GT (image.getPixelAt (90, divider + 1).getBrightness(), plate.getBrightness() + 0.02f);
        EXPECT_EQ (image.getPixelAt (90, divider + 3), plate);
        EXPECT_EQ (image.getPixelAt (90, divider - 3), plate);
    }
}

//==============================================================================
/** A row that hands its mouse events to the viewport around it. */
struct Row : juce::Component
{
    // The event is handed on unchanged, still in the row's coordinates, and the row itself moves
    // whenever the viewport scrolls.
    void mouseDown (const juce::MouseEvent& e) override { if (auto* v = findParentComponentOfClass<DraggableViewport>()) v->mouseDown (e); }
    void mouseDrag (const juce::MouseEvent& e) override { if (auto* v = findParentComponentOfClass<DraggableViewport>()) v->mouseDrag (e); }
    void mouseUp (const juce::MouseEvent& e) override { if (auto* v = findParentComponentOfClass<DraggableViewport>()) v->mouseUp (e); }
};

class DraggableViewportTest : public ::testing::Test
{
protected:
    DraggableViewportTest()
    {
        // The content is ten times the viewport's height. With the view at 150, the row at 200 to
        // 250 appears at 50 to 100 in the viewport.
        content.setSize (200, 1000);
        row.setBounds (0, 200, 200, 50);
        content.addAndMakeVisible (row);
        // False leaves the content owned by the fixture. The view position is set last because it
        // is limited by the sizes of content and viewport.
        viewport.setViewedComponent (&content, false);
        viewport.setBounds (0, 0, 200, 100);
        viewport.setViewPosition (0, 150);
    }

    /** An event on the row at a point of the viewport, wherever the row has moved. */
    juce::MouseEvent at (int viewportY, bool dragged)
    {
        // Converted at the time of the call, so it follows the row. Viewport y 70 is row y 20 at
        // first; once the view has moved to 180, viewport y 90 is row y 70.
        const auto local = row.getLocalPoint (&viewport, juce::Point<int> (50, viewportY)).toFloat();
        return test::makeMouseEvent (row, local, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), local, dragged);
    }

    DraggableViewport viewport;
    juce::Component content;
    Row row;
};

TEST_F (DraggableViewportTest, TheContentFollowsADragHandedOnByARow)
{
    row.mouseDown (at (70, false));
    row.mouseDrag (at (40, true));
    // The distance counts from the press at 70: 30 up gives 150 + 30 = 180, and the next drag, 20
    // below the press, gives 150 - 20 = 130.
    EXPECT_EQ (viewport.getViewPositionY(), 180);
    row.mouseDrag (at (90, true));
    EXPECT_EQ (viewport.getViewPositionY(), 130);
    row.mouseDrag (at (-2000, true));
    // Unlimited, this drag would ask for 150 + 2070 = 2220. The view height is asked for rather
    // than taken as 100, since a scroll bar may use part of it.
    EXPECT_EQ (viewport.getViewPositionY(), content.getHeight() - viewport.getViewHeight());   // held at the end

    juce::Thread::sleep (100);                                  // resting before the release: no glide
    row.mouseUp (at (-2000, true));
    EXPECT_FALSE (viewport.isGliding());
}

TEST_F (DraggableViewportTest, AQuickDragGlidesOnAndSlowsToAStop)
{
    row.mouseDown (at (90, false));

    // Seven steps of 10 pixels, at least 5 ms apart, move the view from 150 to 220 and leave the
    // pointer still moving at the release.
    for (int y = 80; y >= 20; y -= 10)
    {
        juce::Thread::sleep (5);
        row.mouseDrag (at (y, true));
    }

    const auto released = viewport.getViewPositionY();
    row.mouseUp (at (20, true));
    ASSERT_TRUE (viewport.isGliding());

    // Waits in slices of 50 ms, at most about 3 seconds, so a glide that does not end fails the
    // check below instead of hanging the test.
    for (int wait = 0; wait < 60 && viewport.isGliding(); ++wait)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_FALSE (viewport.isGliding());
    // Released at 220, the view must come to rest beyond 240 to count as having glided.
    EXPECT_GT (viewport.getViewPositionY(), released + 20);

    row.mouseDown (at (50, false));                             // a press stops a glide at once
    EXPECT_FALSE (viewport.isGliding());
}

} // namespace
} // namespace tonequill
