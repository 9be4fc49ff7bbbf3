/*
 * Builds a hidden main window, puts it into different states and checks which commands and menu
 * items it offers. The state goes in through the window's setters and comes back by two routes:
 * getCommandInfo for single commands and getMenuForIndex for whole menus. Both are asked after the
 * state was set, so they must reflect the present moment. The window lives inside the temporary
 * data folders, which have to be set up before it and removed after it.
 */
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include "app/window/MainWindow.h"
#include "TemporaryDataFolders.h"

using namespace tonequill;

namespace
{
    /** A hidden main window over temporary data folders. */
    class MainWindowTest : public test::TemporaryDataFolders
    {
    protected:
        std::unique_ptr<MainWindow> window;

        void SetUp() override
        {
            TemporaryDataFolders::SetUp();
            // Made only after the base class has set up the folders, so the window starts with
            // those and not with the user's own.
            window = std::make_unique<MainWindow>();
        }

        void TearDown() override
        {
            // The reverse of the setup: the window goes while its folders still exist.
            window.reset();
            TemporaryDataFolders::TearDown();
        }

        // A new info starts without flags, so a set isDisabled bit can only come from this call.
        bool isEnabled (juce::CommandID id)
        {
            juce::ApplicationCommandInfo info (id);
            window->getCommandInfo (id, info);
            return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
        }

        struct MenuItem { juce::String text; int id; bool enabled; bool hasSubMenu; };

        // The iterator also enters sub-menus, so their items follow the parent in one flat list.
        // Separators are left out and do not shift the indexes that the tests use.
        std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
        {
            std::vector<MenuItem> items;
            for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            {
                const auto& item = it.getItem();
                if (! item.isSeparator)
                    items.push_back ({ item.text, item.itemID, item.isEnabled, item.subMenu != nullptr });
            }
            return items;
        }
    };
}

TEST_F (MainWindowTest, EveryCommandIsEnabledExactlyWhenItsFlagsSayAcrossStates)
{
    using Apply = std::function<void (MainWindow&)>;
    // The set must name every disabled command, since each registered command missing from it is
    // expected to be enabled. A command that is wrongly disabled fails just like one that is
    // wrongly enabled.
    struct Case { const char* state; Apply apply; std::set<juce::CommandID> disabled; };

    // These six are blocked both while a dialog is up and while a help video plays.
    const std::set<juce::CommandID> blockedByDialogs { newUser, loadUser, showAudioSettings, sendFeedback, sendScore,
                                                       downloadLessonPacks };
    // Takes the set by value, so adding to it leaves the shared one unchanged for the next case.
    auto with = [] (std::set<juce::CommandID> ids, std::initializer_list<juce::CommandID> more)
    {
        ids.insert (more);
        return ids;
    };

    // With a dialog up, 6 + 10 = 16 of the 17 commands are disabled and only launchStandaloneSynth
    // remains. During the Introduction the other seven videos stay available, but Send Score is
    // blocked in spite of the graded patch. Kind 9 is unknown and must leave the enables of kind 5
    // as they were, whereas kinds 3 and 1 return to the state at the start.
    const Case cases[] {
        { "at start", [] (MainWindow&) {}, { sendScore, changeKnobNotches, loadPreset } },
        { "a dialog opened by a command is up", [] (MainWindow& w) { w.setMenusEnabled (false); },
          with (blockedByDialogs, { changeKnobNotches, loadPreset, helpIntroduction, helpDemonstration, helpChallenge1,
                                    helpChallenge2, helpFinishingChallenges, helpQuiz, helpDetails, helpStandaloneSynth }) },
        { "the Introduction plays from the menu, with a graded patch",
          [] (MainWindow& w) { w.setSendScoreEnabled (true); w.setHelpVideoClosed (false); w.setPlayingHelpVideo (helpIntroduction); },
          with (blockedByDialogs, { changeKnobNotches, loadPreset, helpIntroduction }) },
        { "the help video has closed again",
          [] (MainWindow& w) { w.setHelpVideoClosed (false); w.setPlayingHelpVideo (helpQuiz);
                               // Undoes both settings, the open video and the one playing. The
                               // expected set is then the same as at the start.
                               w.setHelpVideoClosed (true); w.setPlayingHelpVideo (0); },
          { sendScore, changeKnobNotches, loadPreset } },
        { "a graded patch", [] (MainWindow& w) { w.setSendScoreEnabled (true); }, { changeKnobNotches, loadPreset } },
        { "a Lesson", [] (MainWindow& w) { w.updateCommandsForModule (2); }, { sendScore, loadPreset } },
        { "the standalone synth", [] (MainWindow& w) { w.updateCommandsForModule (5); }, { sendScore, launchStandaloneSynth } },
        { "a Quiz after the standalone synth", [] (MainWindow& w) { w.updateCommandsForModule (5); w.updateCommandsForModule (3); },
          { sendScore, changeKnobNotches, loadPreset } },
        { "an unknown kind after the standalone synth", [] (MainWindow& w) { w.updateCommandsForModule (5); w.updateCommandsForModule (9); },
          { sendScore, launchStandaloneSynth } },
        { "Home after a Lesson", [] (MainWindow& w) { w.updateCommandsForModule (2); w.updateCommandsForModule (1); },
          { sendScore, changeKnobNotches, loadPreset } },
    };

    for (const auto& c : cases)
    {
        // Every case gets its own window, so no state carries over from the one before. The new
        // window is built before the assignment destroys the old one, so two exist for a moment.
        window = std::make_unique<MainWindow>();
        c.apply (*window);

        for (const auto id : kRegisteredCommands)
            EXPECT_EQ (isEnabled (id), c.disabled.count (id) == 0) << c.state << ": " << getCommandName (id);
    }
}

TEST_F (MainWindowTest, RegistersSeventeenCommandsWithTheirNamesAndCategoriesAndNoKeys)
{
    juce::Array<juce::CommandID> ids;
    window->getAllCommands (ids);
    // The count and three positions pin down the order of registration without repeating the whole
    // list.
    ASSERT_EQ (ids.size(), 17);
    EXPECT_EQ (ids.getFirst(), newUser);
    EXPECT_EQ (ids[4], downloadLessonPacks);
    EXPECT_EQ (ids.getLast(), helpStandaloneSynth);

    for (const auto id : ids)
    {
        const auto* registered = window->getCommandManager().getCommandForID (id);
        ASSERT_NE (registered, nullptr) << id;
        EXPECT_EQ (registered->shortName, getCommandName (id));
        EXPECT_TRUE (registered->defaultKeypresses.isEmpty()) << id;
    }

    EXPECT_EQ (window->getCommandManager().getCommandForID (newUser)->categoryName, "File");
    EXPECT_EQ (window->getCommandManager().getCommandForID (loadPreset)->description, "Load's a previously saved synth preset");
    // The space at the end belongs to the name; the menu bar uses the same text.
    EXPECT_EQ (window->getCommandManager().getCommandForID (sendScore)->categoryName, "Help ");
    EXPECT_EQ (window->getCommandManager().getCommandForID (helpDetails)->categoryName, "Help ");

    // About and Preferences are plain menu items, not commands; an unknown id has no name.
    EXPECT_EQ (window->getCommandManager().getCommandForID (showAbout), nullptr);
    EXPECT_EQ (window->getCommandManager().getCommandForID (showPreferences), nullptr);
    EXPECT_EQ (getCommandName (showAbout), "About Tonequill");
    // An id without a name gives an empty string and not an error.
    EXPECT_EQ (getCommandName (8230), juce::String());

    juce::ApplicationCommandInfo untouched (showAbout);
    // For an id that is not a command, the info must come back as it was passed in.
    window->getCommandInfo (showAbout, untouched);
    EXPECT_TRUE (untouched.shortName.isEmpty());
}

TEST_F (MainWindowTest, MenusHoldTheirItemsAndShowTheCurrentEnables)
{
    EXPECT_EQ (window->getMenuBarNames(), juce::StringArray ({ "File", "Options", "Help " }));

    // No application object runs in the tests, so "File" lacks the framework's Quit here.
    const auto file = itemsOf (window->getMenuForIndex (0, "File"));
    ASSERT_EQ (file.size(), 2u);
    EXPECT_EQ (file[0].text, "New User");
    EXPECT_EQ (file[1].text, "Load User");

    const auto options = itemsOf (window->getMenuForIndex (1, "Options"));
    // Three commands and one plain item. With two commands under File and ten under Help, that
    // makes 15 of the 17; changeKnobNotches and loadPreset are registered but stand in no menu.
    ASSERT_EQ (options.size(), 4u);
    EXPECT_EQ (options[0].text, "MIDI and Audio Settings...");
    EXPECT_EQ (options[1].text, "Launch Standalone Synth");
    EXPECT_EQ (options[2].text, "Download Lesson Packs...");
    EXPECT_EQ (options[3].id, (int) showPreferences);
    EXPECT_EQ (options[3].text, "Preferences...");

    // Sets two conditions that pull against each other: the score may be sent, but a help video is
    // open. The menu is requested afterwards and must show that the video wins.
    window->setHelpVideoClosed (false);
    window->setPlayingHelpVideo (helpDetails);
    window->setSendScoreEnabled (true);

    const auto help = itemsOf (window->getMenuForIndex (2, "Help "));
    ASSERT_EQ (help.size(), 12u);   // 2 items, the sub-menu and its 8 videos, About
    EXPECT_EQ (help[0].text, "Send Feedback");
    EXPECT_FALSE (help[1].enabled) << "Send Score waits for the help video to end";
    EXPECT_EQ (help[2].text, "Help Videos");
    EXPECT_TRUE (help[2].hasSubMenu);
    // The sub-menu itself stays open to the user during a video; only the entry of the video that
    // is playing is disabled.
    EXPECT_TRUE (help[2].enabled);
    EXPECT_EQ (help[3].text, "Introduction");
    EXPECT_TRUE (help[3].enabled);
    EXPECT_EQ (help[9].text, "Details");
    EXPECT_FALSE (help[9].enabled) << "the video playing now";
    EXPECT_EQ (help[10].text, "Standalone Synth");
    EXPECT_EQ (help[11].id, (int) showAbout);

    // An index past the last menu gives an empty menu.
    EXPECT_TRUE (itemsOf (window->getMenuForIndex (3, {})).empty());
}

TEST_F (MainWindowTest, TheWindowMakesRoomForItsMenuBarAboveTheContent)
{
    const auto size = window->getWindowSizeForContent (665, 650);
    EXPECT_EQ (size.getWidth(), 665);
    EXPECT_GT (size.getHeight(), 650);
    ASSERT_NE (window->getMenuBarComponent(), nullptr);
    // The extra height is exactly that of the menu bar and the width is unchanged, so the content
    // keeps its full 665 x 650.
    EXPECT_EQ (size.getHeight() - 650, window->getLookAndFeel().getDefaultMenuBarHeight());
    EXPECT_EQ (window->getName(), "Tonequill");
    EXPECT_FALSE (window->isVisible());
}
