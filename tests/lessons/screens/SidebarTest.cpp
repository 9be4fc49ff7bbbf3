// The table of contents on one course: own lessons, lessons of the pack being
// studied that another pack's section holds, one of a third pack, a task, a
// locked lesson and a challenge left half done. The rows listed and drawn,
// the star bar, GO with its question, the lock menu, the rebuild and the
// scroll to the current lesson.

#include "LessonsTestSupport.h"
#include "lessons/SidebarRows.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"

namespace tonequill::test
{
namespace
{

// Studying "Extra", whose lessons sit in The Groundwork's levels: "Extra
// Pulse" is listed (with the dot), "Elsewhere" (a third pack's) and the host
// member of the pair are not.
const char* const kCourseUser = R"(<props username="Anna" currentSection="Extra" currentLevel="1. Sources" currentLesson="Saw">
  <master>
    <section name="The Groundwork">
      <level name="1. Sources" path="01" score="15" totalStars="30">
        <lesson name="Saw" path="01" ul="true" finished="true" score="3"/>
        <lesson name="Extra Pulse" path="x1" integration="yes" lessonPack="Extra" ul="true" finished="false" score="2"/>
        <lesson name="Elsewhere" path="y1" integration="yes" lessonPack="Other" ul="true" finished="false"/>
        <lesson name="Square" path="02" type="quiz" ul="true" finished="false" score="1"><progress p0="2"/></lesson>
      </level>
      <level name="2. Filters" path="02" score="0" totalStars="6">
        <lesson name="Watch" path="01" type="task" ul="true" finished="false" score="2"/>
        <lesson name="Host Twin" path="02" integration="swap" lessonPack="The Groundwork" ul="false" id="200"/>
        <lesson name="Cutoff" path="03" ul="false" finished="false"/>
        <lesson name="Unmarked" path="04" finished="false"/>
      </level>
    </section>
  </master>
</props>)";

// The two shades of the rows. A level and its lessons share one, the next level has the other, and
// a lesson's separator line is drawn in the shade its row does not have.
const juce::Colour kLightRow { 0xff464646 }, kDarkRow { 0xff363636 };

// Builds a sidebar on kCourseUser and finds its items and rows by name. Items exist for open
// levels only, and row components only once the message loop has let the tree lay them out, so
// tests open levels and pump before they ask for rows. A rebuild replaces the rows: fetch them
// again afterwards.
class Sidebar : public CourseScreenTest
{
protected:
    std::unique_ptr<SidebarComponent> sidebar;

    void SetUp() override
    {
        CourseScreenTest::SetUp();
        openUser (kCourseUser);
        makeSidebar();
    }

    void TearDown() override
    {
        // The sidebar refers to the profile and the host, so it goes before the base class takes
        // those down.
        sidebar.reset();
        CourseScreenTest::TearDown();
    }

    // Can be called again after the user's XML was changed, to build a sidebar from the new state;
    // the previous one is deleted by the assignment.
    void makeSidebar()
    {
        sidebar = std::make_unique<SidebarComponent> (*profile, host.get());
        sidebar->setBounds (0, 0, 320, 605);
        // With this pointer the host's refreshSidebar rebuilds the real sidebar; without it the
        // call would only be counted. It must follow every new sidebar, or it would point to a
        // deleted one.
        host->sidebar = sidebar.get();
    }

    // The root item stands for the section and is not shown; its sub-items are the levels.
    juce::TreeViewItem& root() { return *sidebar->getTree().getRootItem(); }

    void openAllLevels()
    {
        // Opening a level is what makes its lesson items; the pump afterwards gives them their row
        // components.
        for (int i = 0; i < root().getNumSubItems(); ++i)
            root().getSubItem (i)->setOpen (true);
        pump();
    }

    /** "level:<name>" and "lesson:<name>" for every item, in order. */
    juce::StringArray listedItems()
    {
        juce::StringArray names;
        for (int i = 0; i < root().getNumSubItems(); ++i)
        {
            auto* level = dynamic_cast<OVTreeViewItem*> (root().getSubItem (i));
            names.add ("level:" + level->name);
            // A closed level has no sub-items, so it adds its own name and nothing more.
            for (int j = 0; j < level->getNumSubItems(); ++j)
                names.add ("lesson:" + dynamic_cast<OVTreeViewItem*> (level->getSubItem (j))->name);
        }
        return names;
    }

    // Searches in listed order, a level before its lessons, and returns the first match, so of two
    // levels with one name only the upper is found. Null for a lesson whose level is closed.
    OVTreeViewItem* itemNamed (const juce::String& name)
    {
        for (int i = 0; i < root().getNumSubItems(); ++i)
        {
            auto* level = dynamic_cast<OVTreeViewItem*> (root().getSubItem (i));
            if (level->name == name)
                return level;
            for (int j = 0; j < level->getNumSubItems(); ++j)
                if (auto* lesson = dynamic_cast<OVTreeViewItem*> (level->getSubItem (j)); lesson->name == name)
                    return lesson;
        }
        return nullptr;
    }

    /** The row component of an item in view, once the tree has laid it out. */
    template <typename Row>
    Row* rowNamed (const juce::String& name)
    {
        // The tree's component for an item is a holder with the row as its first child. The result
        // is null when the item is not listed, has no component because it is out of view, or has
        // a row of another type.
        auto* item = itemNamed (name);
        auto* holder = item != nullptr ? sidebar->getTree().getItemComponent (item) : nullptr;
        return holder != nullptr && holder->getNumChildComponents() > 0
                 ? dynamic_cast<Row*> (holder->getChildComponent (0)) : nullptr;
    }

    OVTreeLessonComp& lessonRow (const juce::String& name)
    {
        auto* row = rowNamed<OVTreeLessonComp> (name);
        // ASSERT_NE needs a function returning void, so a missing row is reported with EXPECT_NE
        // and the name looked for.
        EXPECT_NE (row, nullptr) << name;
        return *row;
    }

    void clickGo (const juce::String& name)
    {
        // The click is only posted here. The pump delivers it, and with it the question to the
        // host and the change of module.
        lessonRow (name).goButton->triggerClick();
        pump();
    }
};

TEST_F (Sidebar, SetsItsTreeUpAsTheTableOfContents)
{
    auto& tree = sidebar->getTree();
    // The sidebar is 320 by 605: the tree keeps its full width but starts at x = 3, so its last
    // three pixels lie outside, and it leaves one pixel free above and below.
    EXPECT_EQ (tree.getBounds(), juce::Rectangle<int> (3, 1, 320, 603));
    EXPECT_FALSE (tree.isRootItemVisible());
    EXPECT_FALSE (tree.areOpenCloseButtonsVisible());
    EXPECT_EQ (tree.getIndentSize(), 0);
    EXPECT_FALSE (tree.getWantsKeyboardFocus());

    auto& bar = tree.getViewport()->getVerticalScrollBar();
    EXPECT_EQ (bar.getName(), "sidebarScrollbar");
    EXPECT_FALSE (bar.autoHides());
    EXPECT_EQ (tree.getViewport()->getScrollBarThickness(), 13);
    EXPECT_FALSE (tree.getViewport()->isHorizontalScrollBarShown());

    auto* level = itemNamed ("1. Sources");
    ASSERT_NE (level, nullptr);
    // Rows of 303 and the scroll bar's 13 come to 316, which fits the tree's width of 320, so no
    // row runs under the bar.
    EXPECT_EQ (level->getItemWidth(), 303);
    EXPECT_EQ (level->getItemHeight(), 25);
    EXPECT_EQ (level->getUniqueName(), "level");
    EXPECT_EQ (level->getDragSourceDescription().toString(), "TreeView Items");
    EXPECT_EQ (dynamic_cast<OVTreeViewItem&> (root()).createItemComponent(), nullptr) << "the section has no row";
}

TEST_F (Sidebar, ListsTheLevelsClosedThenTheirOwnAndTheStudiedPacksLessons)
{
    // Nothing is open yet, so the lessons have no items at all, rather than hidden ones.
    EXPECT_EQ (listedItems(), juce::StringArray ({ "level:1. Sources", "level:2. Filters" }));

    openAllLevels();
    EXPECT_EQ (listedItems(), juce::StringArray ({ "level:1. Sources", "lesson:Saw", "lesson:Extra Pulse", "lesson:Square",
                                                   "level:2. Filters", "lesson:Watch", "lesson:Cutoff", "lesson:Unmarked" }));
    // The name is that of the pack being studied, not of the section whose levels are listed.
    EXPECT_EQ (sidebar->getCurrentSectionName(), "Extra");
}

// The fill is score / total * columns, held between 0 and the column count. 15 of 30 gives 20 of
// 40; 1 of 60 gives 0.67, which must show as 1, so cutting off the fraction would fail. A total of
// 0 must give 0 and not a division by zero.
TEST (StarBarFill, ShowsTheEarnedShareOfFortyColumns)
{
    struct Case { double score, total; int expected; const char* what; };
    const Case cases[] {
        { 1, 60, 1, "0.67 columns show one" },
        { 15, 30, 20, "half" },
        { 30, 30, 40, "full" },
        { 0, 30, 0, "nothing earned" },
        { 70, 60, 40, "more than possible stops at the end" },
        { 5, 0, 0, "no stars possible" },
        { -4, 30, 0, "a negative score" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getStarBarFill (c.score, c.total, 40), c.expected) << c.what;

    // The number is held between 0 and 3, whatever score the file carries.
    EXPECT_EQ (getLessonStarsShown (2), 2);
    EXPECT_EQ (getLessonStarsShown (7), 3) << "a lesson draws at most three stars";
    EXPECT_EQ (getLessonStarsShown (-1), 0);
}

TEST_F (Sidebar, RowsDrawTheirMarksFromTheirElements)
{
    openAllLevels();
    // The expected colours are read from the pictures themselves, so new artwork does not break
    // the test as long as these points still tell the marks apart.
    const auto goldStar = pixelOf ("tocStar", 7, 7);
    const auto back = pixelOf ("tocStarBarBack", 30, 9);
    const auto fill = pixelOf ("tocStarBarFill", 10, 9);

    auto* level = rowNamed<OVTreeLevelComp> ("1. Sources");
    ASSERT_NE (level, nullptr);
    const auto levelImage = render (*level);
    EXPECT_EQ (levelImage.getPixelAt (0, 12), kLightRow) << "the first level is light";
    // The bar starts at (258, 8) in the row. With 20 of its 40 columns filled, column 10 shows the
    // fill and column 30 the background; they are the same columns that were sampled from the two
    // pictures above.
    EXPECT_EQ (levelImage.getPixelAt (258 + 10, 8 + 9), fill) << "15 of 30 fill 20 columns";
    EXPECT_EQ (levelImage.getPixelAt (258 + 30, 8 + 9), back);
    EXPECT_EQ (render (*rowNamed<OVTreeLevelComp> ("2. Filters")).getPixelAt (0, 12), kDarkRow);

    // What a row must show for its element in kCourseUser. "Watch" has a score of 2 there but is a
    // task, which draws no stars; "Unmarked" has no "ul" and counts as unlocked; "Square" has a
    // progress element.
    struct Marks { const char* lesson; bool dot, go, padlock, stars, progress; int earned; juce::Colour shade; };
    const Marks rows[] {
        { "Saw",         false, true,  false, true,  false, 3, kLightRow },
        { "Extra Pulse", true,  true,  false, true,  false, 2, kLightRow },
        { "Square",      false, true,  false, true,  true,  1, kLightRow },
        { "Watch",       false, true,  false, false, false, 0, kDarkRow },
        { "Cutoff",      false, false, true,  true,  false, 0, kDarkRow },
        { "Unmarked",    false, true,  false, true,  false, 0, kDarkRow },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.lesson);
        auto& row = lessonRow (r.lesson);
        const auto image = render (row);

        EXPECT_EQ (image.getPixelAt (2, 20), r.shade);
        // The top line of a lesson row has the other level's shade, so it stands out in light and
        // dark rows alike.
        EXPECT_EQ (image.getPixelAt (100, 0), r.shade == kLightRow ? kDarkRow : kLightRow) << "the separator";
        // The dot is white and marks the lesson that comes from the studied pack, here "Extra
        // Pulse" alone.
        EXPECT_EQ (image.getPixelAt (9, 12) == juce::Colours::white, r.dot);
        EXPECT_EQ (row.goButton->isVisible(), r.go);
        // GO and the padlock share this spot. The pixel only proves that something is drawn there;
        // the button's visibility, checked just before, tells which of the two it is.
        EXPECT_EQ (image.getPixelAt (32, 14) != r.shade, r.padlock || r.go);
        // This is (292, 13), the point where the loop below looks for the third star. Only "Saw"
        // has earned that one, so in the other rows with stars it is an empty star that differs
        // from the background.
        EXPECT_EQ (image.getPixelAt (259 + 33, 7 + 6) != r.shade, r.stars) << "the empty stars";
        EXPECT_EQ (image.getPixelAt (246, 13) != r.shade, r.progress);

        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (image.getPixelAt (257 + 14 * i + 7, 6 + 7) == goldStar, i < r.earned) << "star " << i;
    }
}

TEST_F (Sidebar, GoIsIgnoredDuringAScreenSwitch)
{
    openAllLevels();
    // Set by hand to stand for a switch under way; the fixture's TearDown puts the flag back for
    // the next test.
    moduleSwitching = true;
    clickGo ("Saw");

    EXPECT_TRUE (host->questions.isEmpty());
    EXPECT_TRUE (host->modulesSet.isEmpty());
    // An ignored click must leave the button armed, or GO would stay dead once the switch is over.
    EXPECT_TRUE (lessonRow ("Saw").goButton->armed);
}

TEST_F (Sidebar, DecliningTheQuestionReArmsGo)
{
    openAllLevels();
    host->leaveAnswer = false;
    // This reference stays good through the test because a declined question rebuilds nothing.
    auto& row = lessonRow ("Square");
    bool disarmedWhileAsked = false;
    // The host calls this from inside confirmLeaveModule, the one moment at which the button can
    // be seen as it is while the question is open.
    host->whileAsking = [&]
    {
        // juce::Image compares whether two images share their pixel data, not their pixels, so
        // this holds only while EmbeddedPictures::get hands out the same image for a name.
        disarmedWhileAsked = ! row.goButton->armed
                          && row.goButton->getNormalImage() == EmbeddedPictures::get ("tocGoActive");
    };

    clickGo ("Square");

    EXPECT_EQ (host->questions, juce::StringArray ({ "Are you sure you want to launch this lesson?" }));
    EXPECT_TRUE (disarmedWhileAsked);
    EXPECT_TRUE (row.goButton->armed);
    EXPECT_EQ (row.goButton->getNormalImage(), EmbeddedPictures::get ("tocGo"));
    EXPECT_EQ (row.goButton->getDownImage(), EmbeddedPictures::get ("tocGoActive"));
    // Declining must leave no trace: no module set, the contents flag still false and the current
    // lesson unchanged.
    EXPECT_TRUE (host->modulesSet.isEmpty());
    EXPECT_FALSE (launchedFromContents);
    EXPECT_EQ (profile->props->getStringAttribute ("currentLesson"), "Saw");
}

TEST_F (Sidebar, YesMakesTheLessonCurrentAndOpensItsScreen)
{
    // The lesson's "type" chooses the module: "quiz" and "task" have their own, and a lesson
    // without a type gets lessonModule, whether it is the course's own or the studied pack's.
    struct Case { const char* lesson; const char* level; int module; };
    const Case cases[] {
        { "Square",      "1. Sources", quizModule },
        { "Watch",       "2. Filters", taskModule },
        { "Extra Pulse", "1. Sources", lessonModule },
        { "Unmarked",    "2. Filters", lessonModule },
    };

    openAllLevels();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.lesson);
        // The round before left the flag true and a module in the list, either of which would let
        // this round pass without its click having worked.
        launchedFromContents = false;
        host->modulesSet.clear();

        clickGo (c.lesson);

        EXPECT_EQ (host->modulesSet, juce::Array<int> ({ c.module }));
        EXPECT_FALSE (host->lastGoHomeAfter);
        // The question and setModule both write this flag, so what is read here comes from the
        // later of the two calls.
        EXPECT_TRUE (host->lastHelpVideoFlag);
        EXPECT_TRUE (launchedFromContents);
        EXPECT_EQ (currentLessonXml->getStringAttribute ("name"), c.lesson);

        // Read from disk, since a change made only in the profile in memory would be lost with the
        // program.
        const auto onDisk = readBack();
        EXPECT_EQ (onDisk->getStringAttribute ("currentLesson"), c.lesson);
        EXPECT_EQ (onDisk->getStringAttribute ("currentLevel"), c.level);
        // Lets anything the click left queued finish before the next row is looked up.
        pump();
    }
}

TEST_F (Sidebar, TheCurrentLessonsGoIsActiveAndDeafWhileItsScreenIsOpen)
{
    openAllLevels();
    // Set after the rows were made, so the row is painted once before its button is read. "Saw" is
    // the current lesson in kCourseUser.
    lessonInProgress = true;
    auto& row = lessonRow ("Saw");
    render (row);

    EXPECT_FALSE (row.goButton->armed);
    EXPECT_EQ (row.goButton->getNormalImage(), EmbeddedPictures::get ("tocGoActive"));

    // Mouse events are given to the button's own handlers, as a user's click would be, to show
    // that a disarmed button does not react to the mouse.
    row.goButton->mouseDown (makeMouseEvent (*row.goButton, { 5, 5 }));
    row.goButton->mouseUp (makeMouseEvent (*row.goButton, { 5, 5 }, {}));
    pump();
    EXPECT_TRUE (host->questions.isEmpty());

    // Another row painted under the same flag keeps its GO armed, so the flag alone does not
    // disarm a button.
    render (lessonRow ("Square"));
    EXPECT_TRUE (lessonRow ("Square").goButton->armed) << "only the current lesson";
}

TEST_F (Sidebar, TheLockMenuTogglesTheLessonAndSaves)
{
    struct Case { const char* lesson; const char* ulAfter; bool goShown; };
    // "Cutoff" starts locked and "Saw" unlocked. "Unmarked" has no "ul" at all, counts as
    // unlocked, and so is locked by its first toggle.
    const Case cases[] {
        { "Cutoff",   "true",  true },
        { "Saw",      "false", false },
        { "Unmarked", "false", false },
    };

    openAllLevels();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.lesson);
        // Deletes the file, so that its existence later proves a save in this round. The file must
        // be back before readBack is used, hence the ASSERT below.
        const WriteWatch watch (userFile);

        // Called with the menu's result directly, so no menu has to be opened: 1 is the choice of
        // its item.
        OVTreeLessonComp::lockMenuFinished (1, &lessonRow (c.lesson));
        pump();

        EXPECT_EQ (findLesson (*profile->props, c.lesson)->getStringAttribute ("ul"), c.ulAfter);
        ASSERT_TRUE (watch.written());
        EXPECT_EQ (findLesson (*readBack(), c.lesson)->getStringAttribute ("ul"), c.ulAfter);

        // Looked up again because the toggle rebuilds the list, and a row kept from before may be
        // deleted.
        auto& rebuilt = lessonRow (c.lesson);
        render (rebuilt);
        EXPECT_EQ (rebuilt.goButton->isVisible(), c.goShown);
    }

    // A new watch, since the loop's last save left a file on disk.
    const WriteWatch watch (userFile);
    OVTreeLessonComp::lockMenuFinished (0, &lessonRow ("Saw"));
    // A null row is what the callback gets when the row was deleted while its menu was open.
    OVTreeLessonComp::lockMenuFinished (1, nullptr);
    // The loop locked "Saw", so either call taking effect would have turned this into "true".
    EXPECT_EQ (findLesson (*profile->props, "Saw")->getStringAttribute ("ul"), "false");
    EXPECT_FALSE (watch.written()) << "a dismissed menu and a deleted row change nothing";
}

TEST_F (Sidebar, ARebuildKeepsOpenLevelsOpenWithNewRows)
{
    // Only one of the two levels is opened, so the test can also see that the rebuild does not
    // open the other.
    itemNamed ("1. Sources")->setOpen (true);
    pump();
    auto* before = rowNamed<OVTreeLessonComp> ("Saw");
    ASSERT_NE (before, nullptr);
    // A SafePointer becomes null when its component is deleted. Comparing addresses would not do,
    // since a new row may be given the old one's memory.
    const juce::Component::SafePointer<juce::Component> old (before);

    // Moves the lesson to a pack that is not being studied. It must vanish from the list, which
    // shows that the rebuild reads the elements again.
    findLesson (*profile->props, "Extra Pulse")->setAttribute ("lessonPack", "Other");
    sidebar->refresh();
    pump();

    EXPECT_EQ (old.getComponent(), nullptr) << "the rows were made anew";
    EXPECT_EQ (listedItems(), juce::StringArray ({ "level:1. Sources", "lesson:Saw", "lesson:Square", "level:2. Filters" }));
    EXPECT_TRUE (itemNamed ("1. Sources")->isOpen());
    EXPECT_FALSE (itemNamed ("2. Filters")->isOpen());
}

TEST_F (Sidebar, ClickingALevelRowOpensAndClosesIt)
{
    // Level rows need no opening, but their components still appear only once the loop has run.
    pump();
    auto* level = rowNamed<OVTreeLevelComp> ("2. Filters");
    ASSERT_NE (level, nullptr);

    // Only mouseDown is sent, so the level must open on the press. The event goes to the name
    // label, which covers part of the row and has to pass it on.
    level->nameLabel->mouseDown (makeMouseEvent (*level->nameLabel, { 20, 10 }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_TRUE (itemNamed ("2. Filters")->isOpen()) << "through its name, with either button";
    level->mouseDown (makeMouseEvent (*level, { 100, 10 }));
    EXPECT_FALSE (itemNamed ("2. Filters")->isOpen());

    openAllLevels();
    auto& row = lessonRow ("Saw");
    row.mouseDown (makeMouseEvent (row, { 150, 10 }));
    EXPECT_TRUE (itemNamed ("1. Sources")->isOpen()) << "a left click on a lesson row does nothing";
    // dismissAllActiveMenus returns whether there was a menu to dismiss, so false means that none
    // was open.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "and opens no menu";
}

TEST_F (Sidebar, ShowingTheCurrentLessonOpensEveryLevelOfItsName)
{
    // Both levels now have the current level's name. The sidebar is built anew so that its items
    // carry the changed name.
    findLevelNamed (*profile->props, "2. Filters")->setAttribute ("name", "1. Sources");
    makeSidebar();

    sidebar->showCurrentLesson();
    pump();

    // Checked by position, as itemNamed would return the first level for both.
    EXPECT_TRUE (root().getSubItem (0)->isOpen());
    EXPECT_TRUE (root().getSubItem (1)->isOpen());
}

TEST_F (Sidebar, Screenshot)
{
    SynthLookAndFeel lookAndFeel;   // the program's, which draws "sidebarScrollbar"
    sidebar->setLookAndFeel (&lookAndFeel);
    openAllLevels();
    saveScreenshot (render (*sidebar), "sidebarLevelOpen");
    // The look and feel is a local that dies with this test body, before the sidebar does, so the
    // sidebar must let go of it here.
    sidebar->setLookAndFeel (nullptr);
}

//==============================================================================
// A real right-click, sent to the display by xdotool, on a lesson row of a
// window, and a real click on the menu's item. A menu closes when the program
// loses the keyboard focus, which another test process on the same display
// can take: an attempt whose menu went away unanswered is made again.
class SidebarWindow : public Sidebar
{
protected:
    // Holds the sidebar as a child without owning it.
    juce::Component window;

    void SetUp() override
    {
        Sidebar::SetUp();

        // GTEST_SKIP leaves SetUp and the test body does not run, but TearDown still does.
        // Sidebar::SetUp therefore comes first, and TearDown has to cope with a window that was
        // never put on the desktop.
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr
            || ! juce::File ("/usr/bin/xdotool").existsAsFile())
            GTEST_SKIP() << "needs a display and xdotool";

        // Low at the right, where other tests' windows seldom are.
        const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
        // The window is 320 by 605, so these offsets leave 40 pixels to the right of it and 55
        // below.
        window.setBounds (screen.getRight() - 360, screen.getBottom() - 660, 320, 605);
        window.setWantsKeyboardFocus (true);
        window.addAndMakeVisible (*sidebar);
        // No style flags, so no title bar is asked for and the window is just its content.
        window.addToDesktop (0);
        window.setVisible (true);
        openAllLevels();
    }

    void TearDown() override
    {
        // An open menu refers to a row, so it is dismissed first; then the sidebar is taken out of
        // the window before the base class deletes it.
        juce::PopupMenu::dismissAllActiveMenus();
        window.removeAllChildren();
        window.removeFromDesktop();
        Sidebar::TearDown();
    }

    static void xdotool (const juce::String& arguments)
    {
        // std::system blocks until xdotool ends, and the message loop stands still meanwhile. The
        // events it sends are handled only in the pump or waitFor that follows.
        EXPECT_EQ (std::system (("xdotool " + arguments).toRawUTF8()), 0) << arguments;
    }

    static juce::ComponentPeer* findMenuPeer()
    {
        // A menu has a desktop window of its own and is modal while open. The false argument
        // accepts a modal component that is not the front one, and the search runs from the newest
        // window back.
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
            if (auto* peer = juce::ComponentPeer::getPeer (i); peer->getComponent().isCurrentlyModal (false))
                return peer;
        return nullptr;
    }

    /** Waits for the condition while the message loop runs; whether it came true. */
    static bool waitFor (std::function<bool()> condition, int milliseconds)
    {
        // Time is counted in steps of 20 ms and not measured, so 2000 means up to 100 pumps and
        // can take longer on a busy machine.
        for (int waited = 0; waited < milliseconds; waited += 20)
        {
            if (condition())
                return true;
            pump (20);
        }
        // Asked once more, as the last pump may have made it true.
        return condition();
    }
};

TEST_F (SidebarWindow, ARightClickOnALessonOpensTheMenuAndItsItemLocksTheLesson)
{
    // The element belongs to the profile, not to a row. Locking only changes its attribute, so the
    // pointer outlives the rebuild that follows.
    auto* saw = findLesson (*profile->props, "Saw");
    bool locked = false;

    // The loop stops as soon as the lesson is locked, since choosing the item again would unlock
    // it.
    for (int attempt = 0; attempt < 5 && ! locked; ++attempt)
    {
        window.toFront (true);
        // The result is not checked: without the focus the menu closes or never appears, and the
        // attempt is simply made again.
        waitFor ([] { return juce::Process::isForegroundProcess(); }, 2000);

        // Turned into screen coordinates because xdotool moves the real pointer; "click 3" is the
        // right button.
        const auto onName = lessonRow ("Saw").nameLabel->localPointToGlobal (juce::Point<int> (40, 12));
        xdotool ("mousemove " + juce::String (onName.x) + " " + juce::String (onName.y) + " click 3");

        if (! waitFor ([] { return findMenuPeer() != nullptr; }, 2000))
            continue;

        auto* menu = findMenuPeer();
        // The middle of the menu's window is taken as the place of its item.
        const auto item = menu->getComponent().getScreenBounds().getCentre();
        xdotool ("mousemove " + juce::String (item.x) + " " + juce::String (item.y));
        pump (400);   // a menu takes no click in its first quarter of a second
        // Press and release are sent apart with the loop running in between, so that the menu sees
        // the one before the other.
        xdotool ("mousedown 1");
        pump (100);
        xdotool ("mouseup 1");

        // The element's attribute tells that the choice arrived; if it does not change in time,
        // the next attempt starts over.
        locked = waitFor ([saw] { return saw->getStringAttribute ("ul") == "false"; }, 2000);
    }

    ASSERT_TRUE (locked);
    EXPECT_EQ (findLesson (*readBack(), "Saw")->getStringAttribute ("ul"), "false");
    pump();
    render (lessonRow ("Saw"));
    EXPECT_FALSE (lessonRow ("Saw").goButton->isVisible());
}

//==============================================================================
// A long course, for scrolling: 20 levels of 5 lessons.
class LongCourse : public Sidebar
{
protected:
    void SetUp() override
    {
        // Calls the base of Sidebar and skips Sidebar::SetUp, which would open the short course
        // and build a sidebar on it. TearDown is inherited unchanged.
        CourseScreenTest::SetUp();

        juce::String levels;
        for (int l = 1; l <= 20; ++l)
        {
            levels << "<level name=\"Level " << l << "\" path=\"" << l << "\" totalStars=\"15\">";
            for (int n = 1; n <= 5; ++n)
                levels << "<lesson name=\"Lesson " << l << "." << n << "\" path=\"" << n << "\" ul=\"true\" finished=\"false\"/>";
            levels << "</level>";
        }

        // The current lesson lies near the end: with all levels open, 17 levels of 6 rows, then
        // its own level's row and three lessons, make 106 rows above it.
        openUser ("<props username=\"Anna\" currentSection=\"The Groundwork\" currentLevel=\"Level 18\" currentLesson=\"Lesson 18.4\">"
                  "<master><section name=\"The Groundwork\">" + levels + "</section></master></props>");
        makeSidebar();
    }
};

TEST_F (LongCourse, ShowingTheCurrentLessonScrollsItIntoView)
{
    // All levels are opened first, so the lesson is far below the visible part and has to be
    // scrolled to.
    for (int i = 0; i < 20; ++i)
        root().getSubItem (i)->setOpen (true);
    pump();

    sidebar->showCurrentLesson();
    pump (60);

    auto* item = itemNamed ("Lesson 18.4");
    ASSERT_NE (item, nullptr);
    // With true the position is relative to the visible part, so a negative y would mean above it,
    // and y plus the row's height of 25 must not pass the lower edge.
    const auto position = item->getItemPosition (true);
    const auto* viewport = sidebar->getTree().getViewport();
    EXPECT_GE (position.getY(), 0);
    EXPECT_LE (position.getY() + 25, viewport->getViewHeight()) << "at " << position.getY() << " of " << viewport->getViewHeight();
    // The tree keeps components for the rows in and around its view, so one here confirms that the
    // row is really laid out.
    EXPECT_NE (sidebar->getTree().getItemComponent (item), nullptr);
}

} // namespace
} // namespace tonequill::test
