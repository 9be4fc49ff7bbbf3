/*
 * Checks the shell's header by its exact pixels and bounds: where the children sit with and
 * without the sidebar, when the star frame shows, who gets the keyboard, and how the status line
 * animates and recovers. HeaderTest drives a bare TopComponent, while SidebarToggleTest puts one
 * inside a real MainWindow to see the window itself move. Tests that need a layout give a user,
 * then call setUpSidebar, then usually fitWindowToSidebar, in that order. The globals
 * sidebarVisible and moduleSwitching outlive a component, so a test that sets one by hand puts it
 * back.
 */
#include <gtest/gtest.h>
#include "ContentTestSupport.h"
#include "../../ui/UiTestHelpers.h"
#include "app/window/MainWindow.h"
#include "lessons/SidebarComponent.h"
#include "online/LessonPackBox.h"

using namespace tonequill;

namespace
{
    class HeaderTest : public test::ContentTest
    {
    protected:
        std::unique_ptr<TopComponent> content;

        void SetUp() override
        {
            ContentTest::SetUp();
            content = std::make_unique<TopComponent> (nullptr);
            // Drops an update still queued from construction, so that no deferred handler runs
            // when a test pumps messages.
            content->cancelPendingUpdate();
        }

        void TearDown() override
        {
            // The component goes before the base class takes down what it was set up with.
            content.reset();
            ContentTest::TearDown();
        }

        /** Solid pictures in place of the stars' and no glass, so that a
            render shows exactly where each is drawn. */
        void useMarkerPictures()
        {
            // The frame is 87 wide and a star 28, so three stars fit inside it with narrow gaps.
            // The glass is cleared to transparent and can't tint the colours that are compared.
            content->starFrame = test::solidPicture (87, 29, juce::Colours::lime);
            content->headerStar = test::solidPicture (28, 27, juce::Colours::red);
            content->statusGlass = juce::Image (juce::Image::ARGB, 465, 38, true);
        }
    };

    juce::Colour pixel (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y);
    }
}

TEST_F (HeaderTest, ChildrenTakeTheirPlacesWithAndWithoutTheSidebar)
{
    struct Case { const char* userFile; int width; int statusX; int toggleX; int moduleX; bool sidebarShown; };
    // Showing the sidebar adds 327 to the width and to each x in the row: 665 + 327 = 992, 199 +
    // 327 = 526, 5 + 327 = 332 and 8 + 327 = 335.
    const Case cases[] {
        { "<props sidebarIsVisible=\"true\"/>",  992, 526, 332, 335, true },
        { "<props sidebarIsVisible=\"false\"/>", 665, 199,   5,   8, false },
        { "<props/>",                            665, 199,   5,   8, false },   // absent reads hidden
    };

    for (const auto& c : cases)
    {
        // Each row needs a new component, because setUpSidebar leaves the visibility of an
        // existing sidebar alone and the second row would inherit the first one's.
        content = std::make_unique<TopComponent> (nullptr);
        content->cancelPendingUpdate();
        giveUser (*content, c.userFile);
        content->setUpSidebar();
        content->fitWindowToSidebar();

        EXPECT_EQ (content->getWidth(), c.width) << c.userFile;
        EXPECT_EQ (content->getHeight(), 650);
        EXPECT_EQ (content->statusLabel->getBounds(), juce::Rectangle<int> (c.statusX, 12, 457, 32)) << c.userFile;
        EXPECT_EQ (content->ovButton->getBounds(), juce::Rectangle<int> (c.toggleX, 21, 52, 28)) << c.userFile;
        EXPECT_EQ (content->guideLabel->getBounds(), juce::Rectangle<int> (c.moduleX, 622, 651, 24)) << c.userFile;
        // The box and the sidebar have the same bounds in all rows: they are laid out even while
        // hidden, and only their visibility changes.
        EXPECT_EQ (content->lessonPackBox->getBounds(), juce::Rectangle<int> (6, 8, 320, 28));
        EXPECT_EQ (content->sidebar->getBounds(), juce::Rectangle<int> (6, 40, 320, 605));
        EXPECT_EQ (content->sidebar->isVisible(), c.sidebarShown) << c.userFile;
        EXPECT_EQ (content->lessonPackBox->isVisible(), c.sidebarShown) << c.userFile;
        // (26, 14) is the middle of the 52 by 28 button. The picture names what a click will do,
        // so a shown sidebar goes with the hide picture.
        EXPECT_EQ (content->ovButton->getNormalImage().getPixelAt (26, 14),
                   (c.sidebarShown ? content->hideSidebarImage : content->showSidebarImage).getPixelAt (26, 14));
    }
}

TEST_F (HeaderTest, NothingIsLaidOutBeforeTheSidebarIsSetUp)
{
    // A resize this early must return without placing anything, as the sidebar it would lay out
    // doesn't exist yet.
    content->setSize (665, 650);
    EXPECT_TRUE (content->statusLabel->getBounds().isEmpty());
    EXPECT_FALSE (content->sidebarReady);

    // A toggle before there is a sidebar changes nothing.
    content->buttonClicked (content->ovButton.get());
    EXPECT_FALSE (sidebarVisible);
    EXPECT_EQ (content->getWidth(), 665);
}

TEST_F (HeaderTest, StarsSitAtTheirPlacesInAChallengeOnly)
{
    useMarkerPictures();
    giveUser (*content, "<props/>");
    content->setUpSidebar();
    content->fitWindowToSidebar();
    auto& lesson = showModule (*content, lessonModule);
    lesson.lessonPart = 1;
    // This flag and the count govern the stars alone; the frame around them follows the screen's
    // kind and part.
    content->headerStarsShown = true;
    content->headerStarCount = 3;

    const auto red = juce::Colours::red, lime = juce::Colours::lime;
    auto shot = test::render (*content);

    // Sidebar hidden: the frame at 563, the stars at 563, 592 and 622, one pixel lower.
    EXPECT_EQ (pixel (shot, 563, 12), lime);
    // First and last column of each 28 pixel star: 563 to 590, 592 to 619 and 622 to 649. An error
    // of one pixel in place or width shows up here or in the gaps below.
    for (const auto x : { 563, 590, 592, 619, 622, 649 })
        EXPECT_EQ (pixel (shot, x, 13), red) << x;
    for (const auto x : { 591, 620, 621 })
        EXPECT_EQ (pixel (shot, x, 13), lime) << "the frame shows between the stars at " << x;

    // With two stars, 593 still lies in the second (592 to 619), while 630 lies where the third
    // was and shows the frame again.
    content->headerStarCount = 2;
    shot = test::render (*content);
    EXPECT_EQ (pixel (shot, 593, 13), red);
    EXPECT_EQ (pixel (shot, 630, 13), lime);

    // With the sidebar the frame moves to 890.
    sidebarVisible = true;
    // The flag was set directly, without the toggle, so the size has to be given by hand to match.
    // 563 + 327 = 890 is then the first column of frame and star, and 889 is just outside.
    content->setSize (992, 650);
    shot = test::render (*content);
    EXPECT_EQ (pixel (shot, 890, 13), red);
    EXPECT_EQ (pixel (shot, 889, 13) == red, false);
    // Back to the hidden layout, since the table below probes x = 600, which is inside the frame
    // only when it starts at 563.
    sidebarVisible = false;
    content->setSize (665, 650);

    struct Case { const char* when; int kind; int part; bool statusMessage; bool framed; };
    // Only the first row meets all the conditions. The synth row keeps part 1 to show that the
    // part alone isn't enough without a Lesson.
    const Case cases[] {
        { "the Challenge part",          lessonModule, 1, false, true },
        { "the Demonstration part",      lessonModule, 0, false, false },
        { "an engine status message",    lessonModule, 1, true,  false },
        { "a Quiz",                      quizModule,  -1, false, false },
        { "the standalone synth",        standaloneModule, 1, false, false },
    };

    for (const auto& c : cases)
    {
        auto& shown = showModule (*content, c.kind);
        shown.lessonPart = c.part;
        content->statusMessageShown = c.statusMessage;
        // Without stars, the frame is judged by itself, at row 12, which the stars don't reach in
        // any case.
        content->headerStarsShown = false;
        shot = test::render (*content);
        EXPECT_EQ (pixel (shot, 600, 12) == lime, c.framed) << c.when;
    }

    // The count is still 2 from above, so the zero below comes from this call.
    content->clearHeaderStars();
    EXPECT_FALSE (content->headerStarsShown);
    EXPECT_EQ (content->headerStarCount, 0);
}

TEST_F (HeaderTest, PaintGivesTheKeyboardToTheStandaloneSynthAndAVisibleChallenge)
{
    giveUser (*content, "<props/>");
    content->setUpSidebar();
    content->fitWindowToSidebar();

    auto& synth = showModule (*content, standaloneModule);
    // Rendering runs paint at once, and paint is what hands over the keyboard. The number of
    // paints isn't fixed, hence at least one call rather than exactly one.
    test::render (*content);
    EXPECT_GE (synth.focusKeyboardCalls, 1);

    auto& lesson = showModule (*content, lessonModule);
    lesson.lessonPart = 1;
    // Part and kind already ask for the keyboard here, which leaves visibility as the one thing
    // holding it back.
    lesson.setVisible (false);
    test::render (*content);
    EXPECT_EQ (lesson.focusKeyboardCalls, 0) << "a Lesson still being built keeps its hands off";
    lesson.setVisible (true);
    test::render (*content);
    EXPECT_GE (lesson.focusKeyboardCalls, 1);
}

TEST_F (HeaderTest, TheLoadingAnimationEndsAtTwentyFourCharacters)
{
    struct Case { juce::String start; int steps; };
    // A step adds one character and then checks the length: 7 + 17 = 24 for "Loading", 0 + 24 for
    // an empty text. The 30 character text still gets its ">" before the first step ends it.
    // Counting bytes would give 11 steps for the last row instead of 12.
    const Case cases[] {
        { "Loading", 17 },                      // about one second at 60 ms
        { "Hey Ann", 17 },                      // the Home greeting, as long
        { juce::String(), 24 },
        { juce::String::repeatedString ("x", 30), 1 },  // a long translation ends at once
        { juce::String::fromUTF8 ("Cargando m\xc3\xa1s"), 12 },  // 12 characters in 13 bytes
    };

    for (const auto& c : cases)
    {
        content->statusLabel->setText (c.start, juce::dontSendNotification);
        // Starts at one because the call that returns true never reaches the loop's body.
        int steps = 1;
        while (! content->stepLoadingAnimation())
            ++steps;

        EXPECT_EQ (steps, c.steps) << c.start;
        EXPECT_EQ (content->statusText, content->statusLabel->getText());
        EXPECT_TRUE (content->statusText.endsWith (">"));
    }
}

TEST_F (HeaderTest, EndingAnEngineStatusMessageRestoresTheStatusLine)
{
    struct Case { int kind; bool stillShown; };
    // A Quiz gets its text back like a Lesson, but its flag stays set.
    for (const auto c : { Case { lessonModule, false }, Case { quizModule, true } })
    {
        content->moduleType = c.kind;
        // statusText holds the lasting line while the label shows the passing message, so the two
        // must differ for the restoring to be visible.
        content->statusText = "Hey Ann";
        content->statusLabel->setText ("Engine busy", juce::dontSendNotification);
        content->statusMessageShown = true;

        content->clearStatusMessage();

        EXPECT_EQ (content->statusLabel->getText(), "Hey Ann");
        EXPECT_EQ (content->statusMessageShown, c.stillShown) << c.kind;
    }
}

//==============================================================================
class SidebarToggleTest : public test::ContentTest
{
protected:
    std::unique_ptr<MainWindow> window;

    void SetUp() override
    {
        ContentTest::SetUp();
        window = std::make_unique<MainWindow>();
        window->getContent().cancelPendingUpdate();
    }

    void TearDown() override
    {
        // The content belongs to the window and goes with it, so references from getContent() end
        // here.
        window.reset();
        ContentTest::TearDown();
    }
};

TEST_F (SidebarToggleTest, TheWindowWidensLeftwardsAndTheUserFileRemembers)
{
    auto& content = window->getContent();
    giveUser (content, "<props username=\"Ann\"/>");
    content.setUpSidebar();
    content.fitWindowToSidebar();
    auto& module = showModule (content, homeModule);
    // Placed by hand where a screen sits without the sidebar; the toggle has to carry it from 8 to
    // 335.
    module.setBounds (8, 53, 652, 561);

    ASSERT_TRUE (window->isVisible());
    const auto menuBar = window->getMenuBarComponent()->getHeight();
    EXPECT_EQ (window->getWidth(), 665);
    EXPECT_EQ (window->getHeight(), 650 + menuBar);
    // Read before the click, as both later positions are measured from this corner.
    const auto left = window->getX();
    const auto top = window->getY();

    content.buttonClicked (content.ovButton.get());

    EXPECT_TRUE (sidebarVisible);
    // The window grows by 327 but its left edge moves only 160, so the other 167 go to the right.
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (left - 160, top, 992, 650 + menuBar));
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, menuBar, 992, 650));
    EXPECT_EQ (module.getX(), 335);
    EXPECT_EQ (content.statusLabel->getX(), 526);
    EXPECT_TRUE (content.sidebar->isVisible());
    // Read from disk, not from the props in memory: the toggle itself must save. The file given
    // above had no such attribute.
    EXPECT_TRUE (content.userProfile->userFile.loadFileAsString().contains ("sidebarIsVisible=\"true\""));

    // While a screen is being built the toggle leaves it to the readiness polling.
    moduleSwitching = true;
    content.buttonClicked (content.ovButton.get());
    // Put back at once, before an expectation can fail, since the flag is global.
    moduleSwitching = false;

    EXPECT_FALSE (sidebarVisible);
    // Hiding undoes the move exactly, so repeated toggling doesn't let the window drift.
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (left, top, 665, 650 + menuBar));
    EXPECT_EQ (content.getWidth(), 665);
    // Still at the place it had with the sidebar, although the content is already narrow again.
    EXPECT_EQ (module.getX(), 335);
    EXPECT_FALSE (content.sidebar->isVisible());
    EXPECT_FALSE (content.lessonPackBox->isVisible());
    EXPECT_TRUE (content.userProfile->userFile.loadFileAsString().contains ("sidebarIsVisible=\"false\""));
}

TEST_F (SidebarToggleTest, AnExistingSidebarKeepsItsVisibilityForTheNextUser)
{
    auto& content = window->getContent();
    giveUser (content, "<props sidebarIsVisible=\"true\"/>");
    content.setUpSidebar();
    content.buttonClicked (content.ovButton.get());   // hidden now

    // The second user's file asks for a shown sidebar, but the one on screen is hidden and wins;
    // the new props are then changed to agree with it.
    giveUser (content, "<props sidebarIsVisible=\"true\"/>");
    content.setUpSidebar();

    EXPECT_FALSE (sidebarVisible);
    EXPECT_FALSE (content.sidebar->isVisible());
    EXPECT_EQ (content.userProfile->props->getStringAttribute ("sidebarIsVisible"), "false");
}

TEST_F (SidebarToggleTest, AScreenshotOfTheWindowWithItsHeader)
{
    auto& content = window->getContent();
    giveUser (content, "<props sidebarIsVisible=\"true\"/>");
    content.setUpSidebar();
    content.fitWindowToSidebar();
    content.statusText = "Hey Ann";
    content.statusLabel->setText (content.statusText, juce::dontSendNotification);
    content.guideLabel->setText ("Click the \"Start Lesson\" button to begin.", juce::dontSendNotification);
    auto& lesson = showModule (content, lessonModule);
    lesson.lessonPart = 1;
    lesson.setBounds (335, 53, 652, 561);
    // Hidden, the fake screen stays out of the snapshot and paint doesn't hand it the keyboard.
    lesson.setVisible (false);
    content.headerStarsShown = true;
    content.headerStarCount = 2;

    const auto shot = window->createComponentSnapshot (window->getLocalBounds());
    EXPECT_EQ (shot.getWidth(), 992);
    // Only the width is checked by code; the saved pictures are for the eye.
    test::saveScreenshot (shot, "MainWindowWithSidebar");

    // The literal is split after \x91 because a hex escape takes in every hex digit that follows,
    // and the "a" of "and" is one.
    content.statusLabel->setText (juce::String::fromUTF8 ("Loading>>>>>>  \xc3\x91" "and\xc3\xba 0123456789 MW?!"),
                                  juce::dontSendNotification);
    // Cuts out the 465 by 38 area of the glass, which starts 4 pixels left of and above the label
    // at (526, 12).
    test::saveScreenshot (test::render (content).getClippedImage ({ 522, 8, 465, 38 }), "StatusLineSegments");
}
