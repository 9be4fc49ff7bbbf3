/*
 * Drives a slider's mouse handlers with synthetic clicks and checks what the MIDI learn menu
 * offers and what choosing its item does. The fixture installs a responder that stands in for the
 * user: it records the items of a menu in shown and returns answer as the choice. The tests then
 * read the global learn state, the controller map and the settings file. The map outlives a single
 * test, so set-up and tear-down both clear it.
 */
#include <gtest/gtest.h>
#include "TemporaryDataFolders.h"
#include "UiTestHelpers.h"
#include "engine/midi/MidiLearn.h"
#include "engine/parameters/SynthParameters.h"
#include "ui/sliders/FixedSlider.h"
#include "ui/widgets/MidiLearnMenu.h"

namespace tonequill
{
namespace
{

class MidiLearnMenuTest : public test::TemporaryDataFolders
{
protected:
    struct ShownItem { juce::String text; bool enabled; };

    juce::Array<ShownItem> shown;
    int answer = MidiLearnMenu::kItemId;
    FixedSlider slider { "cutoff", { 0.0f, 1.0f } };

    void SetUp() override
    {
        TemporaryDataFolders::SetUp();
        ASSERT_TRUE (createSettingsFile());
        clearMidiControllerMap();
        slider.parameterIndex = Param::cutoff;
        slider.setBounds (0, 0, 49, 51);

        MidiLearnMenu::setResponder ([this] (const juce::PopupMenu& menu)
        {
            for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
                shown.add ({ items.getItem().text, items.getItem().isEnabled });
            return answer;
        });
    }

    void TearDown() override
    {
        // The responder captures this fixture, so it has to be taken out before the fixture is
        // destroyed.
        MidiLearnMenu::setResponder ({});
        clearMidiControllerMap();
        TemporaryDataFolders::TearDown();
    }

    void click (juce::ModifierKeys mods)
    {
        slider.mouseDown (test::makeMouseEvent (slider, { 20.0f, 20.0f }, mods));
        slider.mouseUp (test::makeMouseEvent (slider, { 20.0f, 20.0f }));
    }

    static juce::String storedCutoff()
    {
        // parse returns null for a missing or malformed file; that case, a missing element and a
        // missing attribute all read as an empty string.
        auto root = juce::XmlDocument::parse (usersMasterFile);
        auto* assignments = root != nullptr ? root->getChildByName ("midiAssignments") : nullptr;
        return assignments != nullptr ? assignments->getStringAttribute ("cutoff") : juce::String();
    }
};

TEST_F (MidiLearnMenuTest, LearnArmsForTheSlidersParameter)
{
    click (juce::ModifierKeys::rightButtonModifier);

    ASSERT_EQ (shown.size(), 1);
    EXPECT_EQ (shown[0].text, "MIDI Learn");
    EXPECT_TRUE (shown[0].enabled);
    EXPECT_TRUE (midiLearnArmed.load());
    EXPECT_EQ (midiLearnParameter.load(), Param::cutoff);
}

TEST_F (MidiLearnMenuTest, RemoveFreesTheFirstControllerAndTheStoredBinding)
{
    // Two controllers point at one parameter. One removal frees the lower number, 20, and leaves
    // 74 mapped, although the stored binding named 74.
    midiControllerMap[20] = Param::cutoff;
    midiControllerMap[74] = Param::cutoff;
    saveMidiAssignment (Param::cutoff, 74);
    ASSERT_EQ (storedCutoff(), "74");

    // The control key with the left button opens the menu too.
    click (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));

    ASSERT_EQ (shown.size(), 1);
    EXPECT_EQ (shown[0].text, "Remove MIDI");
    EXPECT_EQ (midiControllerMap[20].load(), -1);
    EXPECT_EQ (midiControllerMap[74].load(), Param::cutoff);
    EXPECT_EQ (storedCutoff(), "");
    EXPECT_FALSE (midiLearnArmed.load());
}

TEST_F (MidiLearnMenuTest, OnlyAFreeControlCanLearnOrRemove)
{
    for (int lock : { 1, 2 })
    {
        // The responder appends, so without this the second round would find two items.
        shown.clear();
        slider.lockState = lock;
        click (juce::ModifierKeys::rightButtonModifier);
        ASSERT_EQ (shown.size(), 1);
        EXPECT_FALSE (shown[0].enabled) << lock;
        // The responder returns the item's id even for a disabled item, so the lock has to hold
        // when the answer is acted on too.
        EXPECT_FALSE (midiLearnArmed.load());
    }

    // lockState is still 2 from the loop, so the mapping has to survive the click.
    midiControllerMap[74] = Param::cutoff;
    click (juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (midiControllerMap[74].load(), Param::cutoff);
}

TEST_F (MidiLearnMenuTest, ADismissedMenuOrAPlainClickDoesNothing)
{
    answer = 0;
    click (juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (shown.size(), 1);
    EXPECT_FALSE (midiLearnArmed.load());

    shown.clear();
    click (juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE (shown.isEmpty());
}

} // namespace
} // namespace tonequill
