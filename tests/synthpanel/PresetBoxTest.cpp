// The preset browser over a folder fixture: nested folders, hidden files,
// "version.txt" and a link cycle give the expected menu numbers and ticks,
// and a choice loads through the holding screen.

#include <gtest/gtest.h>
#include "TemporaryDataFolders.h"
#include "synthpanel/PresetBox.h"
#include "synthpanel/PresetFolders.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"

namespace tonequill::test
{
namespace
{

/** The menu as lines: "id name" for an item, "name/" for a sub-menu (its
    contents indented below it), with " *" when ticked and " (disabled)". */
juce::StringArray describe (const juce::PopupMenu& menu, const juce::String& indent = {})
{
    juce::StringArray lines;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        const auto marks = juce::String (item.isTicked ? " *" : "") + (item.isEnabled ? "" : " (disabled)");

        if (item.subMenu != nullptr)
        {
            lines.add (indent + item.text + "/" + marks);
            lines.addArray (describe (*item.subMenu, indent + "  "));
        }
        else
        {
            lines.add (indent + juce::String (item.itemID) + " " + item.text + marks);
        }
    }

    return lines;
}

struct LoadingScreen : juce::Component, PresetBoxHost
{
    juce::StringArray loaded;
    bool loadPresetFile (const juce::String& path) override { loaded.add (path); return true; }
};

class PresetBoxTest : public TemporaryDataFolders
{
protected:
    SynthLookAndFeel lookAndFeel;
    juce::File factory, user;

    void SetUp() override
    {
        TemporaryDataFolders::SetUp();
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        factory = juce::File (getFactoryPresetFolder());
        user = getUserPresetRoot();
    }

    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        TemporaryDataFolders::TearDown();
    }

    static void touch (const juce::File& file)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText ("<Tonequill/>"));
    }

    void makeFactoryFixture()
    {
        for (const auto* name : { "b", "A", "c.xml", "version.txt", ".DS_Store", ".hidden",
                                  "Bass/x", "Bass/version.txt", "Leads/l", "Leads/Soft/s", "Leads/Soft/.s" })
            touch (factory.getChildFile (name));

        // Links back up the tree: not followed, so the scan ends.
        ASSERT_TRUE (factory.createSymbolicLink (factory.getChildFile ("Loop"), true));
        ASSERT_TRUE (factory.getChildFile ("Leads").createSymbolicLink (factory.getChildFile ("Leads/Soft/Again"), true));
    }
};

//==============================================================================
TEST_F (PresetBoxTest, FactoryAndUserPresetsAreNumberedAsTheMenuShowsThem)
{
    makeFactoryFixture();
    touch (user.getChildFile ("User Presets/Mine"));
    touch (user.getChildFile ("User Presets/A"));

    PresetBox box (nullptr);
    const juce::StringArray expected {
        "1 A", "2 b", "3 c",
        "Bass/", "  4 x",
        "Leads/", "  Soft/", "    5 s", "  6 l",
        "Favorites/ (disabled)",
        "User Presets/", "  7 A", "  8 Mine",
    };
    EXPECT_EQ (describe (box.buildMenu()), expected);

    ASSERT_EQ (box.catalogue.list.size(), 8u);
    EXPECT_EQ (box.catalogue.list[4].name, "s");
    EXPECT_EQ (box.catalogue.list[4].path, factory.getChildFile ("Leads/Soft/s").getFullPathName());
    EXPECT_EQ (box.catalogue.list[2].path, factory.getChildFile ("c.xml").getFullPathName());

    // A name in both folders finds the factory's; an absent one nothing.
    EXPECT_EQ (box.findPresetPath ("A"), factory.getChildFile ("A").getFullPathName());
    EXPECT_EQ (box.findPresetPath ("Mine"), user.getChildFile ("User Presets/Mine").getFullPathName());
    EXPECT_TRUE (box.findPresetPath ("a").isEmpty());
    EXPECT_TRUE (box.findPresetPath ("Nothing").isEmpty());
}

TEST_F (PresetBoxTest, TheCurrentPresetAndItsFoldersAreTicked)
{
    makeFactoryFixture();
    PresetBox box (nullptr);

    box.currentPresetPath = factory.getChildFile ("Leads/Soft/s").getFullPathName();
    const auto lines = describe (box.buildMenu());
    EXPECT_TRUE (lines.contains ("Leads/ *"));
    EXPECT_TRUE (lines.contains ("  Soft/ *"));
    EXPECT_TRUE (lines.contains ("    5 s *"));
    EXPECT_TRUE (lines.contains ("  6 l"));
    EXPECT_TRUE (lines.contains ("Bass/"));
    EXPECT_TRUE (lines.contains ("1 A"));
}

TEST_F (PresetBoxTest, AChoiceShowsTheNameAndLoadsThroughTheScreen)
{
    makeFactoryFixture();
    LoadingScreen screen;
    PresetBox box (nullptr);
    screen.addAndMakeVisible (box);

    box.choosePreset (4);
    EXPECT_EQ (box.currentPresetName, "x");
    EXPECT_EQ (box.currentPresetPath, factory.getChildFile ("Bass/x").getFullPathName());
    EXPECT_EQ (box.boxLabel.getText(), "x");
    EXPECT_EQ (screen.loaded, juce::StringArray (factory.getChildFile ("Bass/x").getFullPathName()));

    box.choosePreset (0);   // dismissed
    EXPECT_EQ (screen.loaded.size(), 1);
    EXPECT_EQ (box.currentPresetName, "x");

    // Outside a screen the name is shown, nothing is loaded.
    screen.removeChildComponent (&box);
    box.choosePreset (1);
    EXPECT_EQ (box.boxLabel.getText(), "A");
    EXPECT_EQ (screen.loaded.size(), 1);
}

TEST_F (PresetBoxTest, WithoutFoldersTheMenuHoldsWhatThereIs)
{
    // No factory folder: the user's folders only, made by the box itself.
    PresetBox box (nullptr);
    EXPECT_TRUE (getUserPresetFolder().isDirectory());
    EXPECT_TRUE (getFavouritesFolder().isDirectory());
    EXPECT_EQ (describe (box.buildMenu()), juce::StringArray ({ "Favorites/ (disabled)", "User Presets/ (disabled)" }));

    // No folder at all: an empty menu.
    user.deleteRecursively();
    box.rescan();
    EXPECT_EQ (box.buildMenu().getNumItems(), 0);
    EXPECT_TRUE (box.catalogue.list.empty());

    // A folder that appears after the scan shows only after the next one.
    touch (factory.getChildFile ("New"));
    EXPECT_EQ (box.buildMenu().getNumItems(), 0);
    box.rescan();
    EXPECT_EQ (describe (box.buildMenu()), juce::StringArray ({ "1 New" }));
}

TEST_F (PresetBoxTest, ARootGoneSinceTheScanKeepsTheNumbering)
{
    touch (factory.getChildFile ("F"));
    touch (user.getChildFile ("User Presets/U"));
    PresetBox box (nullptr);

    factory.deleteRecursively();
    const auto lines = describe (box.buildMenu());
    EXPECT_TRUE (lines.contains ("  2 U"));
    EXPECT_EQ (box.catalogue.list[1].name, "U");
}

} // namespace
} // namespace tonequill::test
