// The lesson-pack box: the packs it lists, its menu, what a choice does and
// how a pack is selected, with the window it is in played by a recorder.
// Under Xvfb: the real menu, opened at the box, and the box's own look.

#include "OnlineTestSupport.h"
#include "../ui/UiTestHelpers.h"
#include "online/LessonPackBox.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    /** The window the box is in: it records what the box asks of it. */
    struct RecordingOwner : LessonPackBox::Owner
    {
        juce::StringArray loads;            // "name, true" for each load, showLoading after the comma
        juce::StringArray refused;          // packs whose load fails
        juce::StringArray questions;
        bool leave = true;
        int downloads = 0;

        // The call is noted before it is answered, so a load that fails is listed too: a refused
        // "Bass" still leaves "Bass, true". Names are compared with their case.
        bool loadLessonPack (const juce::String& packName, bool showLoading) override
        {
            loads.add (packName + ", " + (showLoading ? "true" : "false"));
            return ! refused.contains (packName);
        }

        // Both flags are written into the recorded text, so comparing one string checks the
        // question and what is to follow it.
        bool confirmLeaveModule (const juce::String& question, bool goHomeAfter, bool launchHelpVideoAfter) override
        {
            questions.add (question + (goHomeAfter ? " (home)" : "") + (launchHelpVideoAfter ? " (video)" : ""));
            return leave;
        }

        void downloadLessonPacks() override { ++downloads; }
    };

    class LessonPackBoxTest : public OnlineTest
    {
    protected:
        RecordingOwner owner;

        /** Pack folders under "Challenges", in the order given. */
        void installPacks (const juce::StringArray& names)
        {
            // A failed ASSERT leaves only this helper, and the calling test goes on. Missing
            // parents are created on the way, so "Challenges" need not exist before.
            for (const auto& name : names)
                ASSERT_TRUE (contentFile ("Challenges/" + name).createDirectory());
        }

        // The titles of the alerts collected so far, in order. They pile up over several boxes, so
        // a test with rows clears them before each one.
        juce::StringArray boxTitles() const
        {
            juce::StringArray titles;
            for (const auto& box : boxes)
                titles.add (box.title);
            return titles;
        }
    };

    /** Runs the message loop until the condition holds, for at most a few seconds. */
    template <typename Condition>
    bool pumpUntil (Condition condition, int milliseconds = 3000)
    {
        // The limit counts slices of 10 ms asked for, not time measured: 3000 means at most 300
        // turns of the loop. The condition is tried before the first slice, so one that already
        // holds costs no wait.
        for (int waited = 0; waited < milliseconds; waited += 10)
        {
            if (condition())
                return true;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
        // The last slice may have made the condition true after its final check in the loop.
        return condition();
    }

    /** A menu as text: each item, "*" after a ticked one, "---" for a separator. */
    juce::StringArray describeMenu (const juce::PopupMenu& menu)
    {
        juce::StringArray items;
        // Only the top level is visited, so the items of a submenu would not appear.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            // The id stands in front because it is the number the menu answers with, and the tests
            // feed such numbers back as a choice.
            items.add (item.isSeparator ? juce::String ("---")
                                        : juce::String (item.itemID) + " " + item.text + (item.isTicked ? "*" : ""));
        }
        return items;
    }
}

TEST_F (LessonPackBoxTest, TheCorePackComesFirstTheDownloadsLastAndTheRestByName)
{
    struct Case
    {
        const char* what;
        juce::StringArray folders;
        juce::StringArray files;            // files put inside "Challenges"
        bool challengesFolder;
        juce::StringArray entries;
        bool toldMissing;
    };
    // The core pack and the download entry are listed even when nothing is on disk, as the last
    // two rows show.
    const juce::StringArray onlyCore { "The Groundwork", "Download Lesson Packs..." };
    // Names are sorted without regard to case, and a tie is settled by the exact text: "Arp" comes
    // first, then "Bass" before "bass", since "B" has the lower character code. That row needs a
    // file system that tells the two folders apart. The core pack stands first whatever its place
    // in the alphabet.
    const Case cases[] {
        { "Z, the core pack, A",     { "Z", "The Groundwork", "A" }, {},             true,  { "The Groundwork", "A", "Z", "Download Lesson Packs..." }, false },
        { "case aside, then exact",  { "bass", "Bass", "Arp" },      {},             true,  { "The Groundwork", "Arp", "Bass", "bass", "Download Lesson Packs..." }, false },
        { "only the core pack",      { "The Groundwork" },           {},             true,  onlyCore, false },
        { "a file is no pack",       { "A" },                        { "notes.txt" }, true,  { "The Groundwork", "A", "Download Lesson Packs..." }, false },
        { "no pack folder",          {},                             { "notes.txt" }, true,  onlyCore, true },
        { "no Challenges folder",    {},                             {},             false, onlyCore, true },
    };

    for (const auto& c : cases)
    {
        // All rows share one content folder within the test, so the packs of the row before must
        // go first.
        contentFile ("Challenges").deleteRecursively();
        if (c.challengesFolder)
        {
            ASSERT_TRUE (contentFile ("Challenges").createDirectory());
        }
        installPacks (c.folders);
        for (const auto& file : c.files)
            makeFile (contentFile ("Challenges/" + file));
        boxes.clear();

        // The constructor reads the folder and raises the alert, so the folders must be ready and
        // the old alerts cleared by now.
        LessonPackBox box ("lessonPackBox", owner);

        EXPECT_EQ (box.packs, c.entries) << c.what;
        // The label shows the name in capitals, while the list keeps it as the folder is spelled.
        EXPECT_EQ (box.label.getText(), "THE GROUNDWORK") << c.what;
        // The alert depends on the pack folders found, not on the list, which still holds the core
        // pack: a "Challenges" folder with only a file in it counts as missing packs.
        EXPECT_EQ (boxTitles(), c.toldMissing ? juce::StringArray ({ "Uh Oh! The Lesson Packs are missing" }) : juce::StringArray())
            << c.what;
        // Only a row that expects an alert has a first box to read.
        if (c.toldMissing)
        {
            EXPECT_TRUE (boxes[0].message.startsWith ("Please contact ")) << c.what;
        }
    }
}

TEST_F (LessonPackBoxTest, TheMenuSeparatesTheCorePackAndTheDownloadsAndTicksThePackShown)
{
    struct Case
    {
        const char* what;
        juce::StringArray folders;
        juce::StringArray menu;
    };
    // An id is the entry's place in the list counted from 1, and separators use none up: with
    // "Arp" and "Bass" installed the downloads are 4, with the core pack alone they are 2. In that
    // case the two separators also shrink to one.
    const Case cases[] {
        { "only the core pack", { "The Groundwork" },
          { "1 The Groundwork*", "---", "2 Download Lesson Packs..." } },
        { "two more packs",     { "The Groundwork", "Bass", "Arp" },
          { "1 The Groundwork*", "---", "2 Arp", "3 Bass", "---", "4 Download Lesson Packs..." } },
    };

    for (const auto& c : cases)
    {
        contentFile ("Challenges").deleteRecursively();
        installPacks (c.folders);
        LessonPackBox box ("lessonPackBox", owner);

        EXPECT_EQ (describeMenu (box.buildMenu()), c.menu) << c.what;
    }

    // The tick follows the label, upper-cased as shown.
    LessonPackBox box ("lessonPackBox", owner);
    // This box is built from the folders the last row left, so "Arp" and "Bass" are installed.
    // Only the text changes here; no pack is loaded.
    box.label.setText ("BASS", juce::dontSendNotification);
    // Index 3 counts the separator: the core pack, "---", "2 Arp", then "3 Bass". The id happens
    // to be the same number, because ids start at 1 but skip the separator.
    EXPECT_EQ (describeMenu (box.buildMenu())[3], "3 Bass*");
}

TEST_F (LessonPackBoxTest, AChoiceLoadsAnotherPackOnlyAfterTheQuestion)
{
    // With these two packs the ids are 1 for the core pack, 2 for "Bass" and 3 for the downloads,
    // which the results in the table rely on.
    installPacks ({ "The Groundwork", "Bass" });
    // The recorder adds " (video)" when the help video is to follow; with no " (home)" the text
    // also says that the box did not ask to go home.
    const auto question = juce::String ("Are you sure you want to change Lesson Packs? (video)");

    struct Case
    {
        const char* what;
        int result;                 // the menu's answer
        bool leave;                 // the answer to the question
        juce::StringArray questions;
        juce::StringArray loads;
        int downloads;
        const char* label;
    };
    // Only a different pack leads to the question. A dismissed menu answers 0 and changes nothing,
    // nor does picking the pack already shown; the downloads start at once. After a yes the pack
    // is loaded with showLoading true, and the label follows.
    const Case cases[] {
        { "no choice",              0, true,  {},           {},              0, "THE GROUNDWORK" },
        { "the pack shown now",     1, true,  {},           {},              0, "THE GROUNDWORK" },
        { "the downloads",          3, true,  {},           {},              1, "THE GROUNDWORK" },
        { "another pack, no",       2, false, { question }, {},              0, "THE GROUNDWORK" },
        { "another pack, yes",      2, true,  { question }, { "Bass, true" }, 0, "BASS" },
    };

    for (const auto& c : cases)
    {
        // Each row starts from an empty record, and the new box starts at the core pack, so
        // nothing carries over from the choice before.
        owner = RecordingOwner();
        owner.leave = c.leave;
        LessonPackBox box ("lessonPackBox", owner);
        int menus = 0;
        // The box runs its menu through this function, so a test can answer for the user without
        // anything appearing on screen.
        box.runMenu = [&] (const juce::PopupMenu&, const juce::PopupMenu::Options& options)
        {
            ++menus;
            // The menu must open at the box and stay in one column, however many packs there are.
            EXPECT_EQ (options.getTargetComponent(), &box);
            EXPECT_EQ (options.getMaximumNumColumns(), 1);
            return c.result;
        };

        box.showPopup();

        // One press asks once: neither a "no" to the question nor a pack already shown may bring
        // the menu up again.
        EXPECT_EQ (menus, 1) << c.what;
        EXPECT_EQ (owner.questions, c.questions) << c.what;
        EXPECT_EQ (owner.loads, c.loads) << c.what;
        EXPECT_EQ (owner.downloads, c.downloads) << c.what;
        EXPECT_EQ (box.label.getText(), c.label) << c.what;
    }
}

TEST_F (LessonPackBoxTest, APackNotListedOrRefusedFallsBackToTheCorePack)
{
    installPacks ({ "The Groundwork", "Bass" });

    struct Case
    {
        const char* what;
        const char* pack;
        bool showLoading;
        bool refused;
        juce::StringArray loads;
        juce::StringArray titles;
        const char* label;
    };
    // A listed pack that fails to load gives two loads: first "Bass" as asked, then the core pack
    // with showLoading false. A pack not in the list is not tried at all: an alert tells of it and
    // the core pack is loaded with the caller's own showLoading. Names are looked up in the list,
    // so "../x" is simply one that isn't there.
    const Case cases[] {
        { "listed",                   "Bass",  true,  false, { "Bass, true" },                            {}, "BASS" },
        { "refused",                  "Bass",  true,  true,  { "Bass, true", "The Groundwork, false" },   {}, "THE GROUNDWORK" },
        { "not listed, animated",     "Lead",  true,  false, { "The Groundwork, true" },  { "Lead has not been downloaded yet" }, "THE GROUNDWORK" },
        { "not listed, at once",      "Lead",  false, false, { "The Groundwork, false" }, { "Lead has not been downloaded yet" }, "THE GROUNDWORK" },
        { "a path is no pack name",   "../x",  false, false, { "The Groundwork, false" }, { "../x has not been downloaded yet" }, "THE GROUNDWORK" },
    };

    for (const auto& c : cases)
    {
        owner = RecordingOwner();
        // Only the pack asked for is refused, so the fallback to the core pack succeeds.
        if (c.refused)
            owner.refused.add (c.pack);
        boxes.clear();
        LessonPackBox box ("lessonPackBox", owner);

        box.selectLessonPack (c.pack, c.showLoading);

        EXPECT_EQ (owner.loads, c.loads) << c.what;
        EXPECT_EQ (boxTitles(), c.titles) << c.what;
        EXPECT_EQ (box.label.getText(), c.label) << c.what;
        if (! c.titles.isEmpty())
        {
            EXPECT_EQ (boxes[0].message, "Go to Options -> Download Lesson Packs to download now") << c.what;
        }
    }
}

TEST_F (LessonPackBoxTest, TheRealMenuAndTheBoxAsTheyAreShown)
{
    installPacks ({ "The Groundwork", "Bass", "Arp" });
    // Declared before the components that use it, so that it is destroyed after them; the box in
    // turn goes before the column that holds it.
    SynthLookAndFeel lookAndFeel;
    juce::Component column;
    column.setLookAndFeel (&lookAndFeel);
    // The box with a margin on each side: 6 + 320 + 6 across and 8 + 28 + 8 down.
    column.setSize (332, 44);
    LessonPackBox box ("lessonPackBox", owner);
    column.addAndMakeVisible (box);
    box.setBounds (6, 8, 320, 28);
    // Gives the column a real window, without which the menu would have no place on screen to open
    // at. This needs a display.
    column.addToDesktop (0);
    column.setVisible (true);

    // The label takes 302 of the 320 pixels, which leaves 18 on the right for the small arrow.
    EXPECT_EQ (box.label.getBounds(), juce::Rectangle<int> (0, 0, 302, 28));
    EXPECT_EQ (box.label.getFont().getHeight(), 14.0f);
    EXPECT_EQ (box.label.findColour (juce::Label::textColourId), juce::Colour (0xffd8d8d8));
    EXPECT_FALSE (box.label.getMouseClickGrabsKeyboardFocus());
    EXPECT_EQ (box.arrowImage.getWidth(), 8);
    EXPECT_EQ (box.arrowImage.getHeight(), 8);
    saveScreenshot (column.createComponentSnapshot (column.getLocalBounds()), "lesson-pack-box");

    // The framework's own menu, opened at the box as its press opens it.
    juce::Image menuLook;
    box.runMenu = [&] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
    {
        // The value -1 means no answer yet; it can't be 0, because that is what a dismissed menu
        // answers.
        int chosen = -1;
        // The menu arrives as const, so a copy is shown. The callback writes to a local variable,
        // so this function must not return before the answer is in.
        juce::PopupMenu (menu).showMenuAsync (options, [&chosen] (int result) { chosen = result; });
        // The menu's window is not handed out, so it is looked for among the desktop's windows:
        // one that is visible, has a size and isn't the test's own column.
        const auto findMenuWindow = [&column]() -> juce::Component*
        {
            for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
                if (auto* window = juce::Desktop::getInstance().getComponent (i);
                    window != &column && window->isShowing() && ! window->getBounds().isEmpty())
                    return window;
            return nullptr;
        };
        // Taken at once: a menu closes by itself while another program,
        // such as a test beside this one, has the keyboard focus.
        if (auto* window = findMenuWindow())
            menuLook = window->createComponentSnapshot (window->getLocalBounds());

        // Dismissing only asks the menu to close; its answer comes through the message loop, which
        // therefore has to run before chosen is returned.
        juce::PopupMenu::dismissAllActiveMenus();
        pumpUntil ([&chosen] { return chosen >= 0; });
        return chosen;
    };
    // A press on the box itself, so that the way from mouse to menu is tested and not only
    // showPopup.
    box.mouseDown (makeMouseEvent (box, { 10.0f, 10.0f }));

    // Without a menu window the image stays empty, and the checks on its size would say nothing.
    ASSERT_TRUE (menuLook.isValid());
    EXPECT_GE (menuLook.getWidth(), 320) << "at least as wide as the box";
    saveScreenshot (menuLook, "lesson-pack-menu");
    EXPECT_TRUE (owner.loads.isEmpty()) << "dismissed: nothing chosen";
    column.removeFromDesktop();
}
