// The help-video window as it opens: the window itself, the layout of its
// content at its size and at its smallest, the next-lesson controls, and the
// missing film or sound track, which close it through the one close path.

#include "HelpVideoTestSupport.h"
#include "ui/text/DisplayUpperCase.h"

using namespace tonequill;
using namespace tonequill::test;

// Opens the help-video window through the fixture's open(), which fills the window member and
// returns a reference to the content shown in it. The layout tests then call loadVideo(), because
// the place of the picture depends on the shape of the film. The tests that loop over cases open a
// new window for each and call window.reset() at the end of the pass, after which the content
// reference is not used again. A failed loadVideo() hides the window and ends its modal state, but
// the object stays until that reset.
TEST_F (HelpVideoTest, TheWindowIsAModalDocumentWindowOfItsSize)
{
    auto& content = open ("Lesson Three");

    EXPECT_EQ (window->getName(), juce::String ("Lesson Three"));
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xffd3d3d3));
    // The mask keeps just the three button flags, so other style flags cannot affect the result;
    // the maximise flag is in the mask but not in the expected value, so it has to be absent.
    EXPECT_EQ (window->getDesktopWindowStyleFlags() & (juce::ComponentPeer::windowHasMinimiseButton
                                                       | juce::ComponentPeer::windowHasMaximiseButton
                                                       | juce::ComponentPeer::windowHasCloseButton),
               juce::ComponentPeer::windowHasMinimiseButton | juce::ComponentPeer::windowHasCloseButton);
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_FALSE (window->isResizable());
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    // With false this holds even when another modal component is in front; the next check adds
    // that the window is the foremost one.
    EXPECT_TRUE (window->isCurrentlyModal (false));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), window.get());

    EXPECT_EQ (window->getContentComponent(), &content);
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 912, 650));
    EXPECT_EQ (window->getScreenBounds().getCentre(),
               juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getCentre());

    // The window is not user-resizable, yet it carries a constrainer, which setBoundsConstrained()
    // obeys. Its ratio is that of the content: 912 / 650 equals 456 / 325.
    auto* constrainer = window->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 456.0 / 325.0);
    EXPECT_EQ (constrainer->getMinimumWidth(), 400);

    EXPECT_EQ (content.video.getComponentID(), juce::String ("vid"));
    EXPECT_TRUE (content.video.isVisible());
    EXPECT_EQ (content.slider.getSliderStyle(), juce::Slider::LinearBar);
    EXPECT_EQ (content.slider.getTextBoxPosition(), juce::Slider::NoTextBox);
}

TEST_F (HelpVideoTest, TheControlsSitWhereTheLayoutPutsThem)
{
    auto& content = open ("Lesson Three", true);
    content.loadVideo (films.intro.getFullPathName());

    // The table holds references to the live controls, so the bounds compared are those after the
    // film was loaded.
    const struct { juce::Component& control; juce::Rectangle<int> bounds; } cases[] {
        { content.slider,           { 0, 585, 912, 11 } },
        { content.playButton,       { 403, 601, 105, 44 } },
        { content.fullButton,       { 518, 607, 57, 32 } },
        { content.exitButton,       { 849, 607, 57, 32 } },
        { content.nextLessonButton, { 627, 607, 57, 32 } },
        { content.nextLessonLabel,  { 684, 607, 114, 28 } },
        { content.video,            { 0, 28, 912, 513 } },    // 320 x 180 fitted into (0, 0, 912, 570)
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.control.getBounds(), c.bounds) << c.control.getName();

    // The controls take the lowest 80 pixels: 650 - 80 = 570. A 16:9 film 912 wide is 513 high,
    // which leaves 57 over, and half of that, cut to a whole pixel, gives the top of 28.
    EXPECT_EQ (content.videoArea, juce::Rectangle<int> (0, 0, 912, 570));
    EXPECT_EQ (content.nextLessonLabel.getText(), toDisplayUpperCase (TRANS ("NEXT LESSON")));
}

TEST_F (HelpVideoTest, AtItsSmallestTheWindowKeepsItsShape)
{
    auto& content = open (TRANS ("Help Video"));
    content.loadVideo (films.intro.getFullPathName());

    // Both sides asked for are too small: the width is raised from 300 to the minimum of 400, and
    // the height follows from the ratio.
    window->setBoundsConstrained ({ 100, 100, 300, 100 });

    EXPECT_EQ (window->getWidth(), 400);
    // 400 / (456 / 325) is about 285.1, but heights are whole pixels, so the ratio can only be met
    // within a tolerance.
    EXPECT_NEAR ((double) window->getWidth() / window->getHeight(), 456.0 / 325.0, 0.01);
    EXPECT_EQ (content.getBounds(), window->getLocalBounds());

    // The film keeps its own shape too, centred in what is left above the controls.
    const auto area = content.videoArea;
    EXPECT_EQ (area, juce::Rectangle<int> (0, 0, 400, content.getHeight() - 80));
    // Here the height is the limit, not the width as at full size: 285 - 80 = 205 high, and 205 *
    // 320 / 180 = 364.4, cut to 364.
    EXPECT_EQ (content.video.getWidth(), 364);
    EXPECT_EQ (content.video.getHeight(), area.getHeight());
    EXPECT_EQ (content.video.getBounds().getCentre(), area.getCentre());
    EXPECT_EQ (content.slider.getBounds(), juce::Rectangle<int> (0, content.getHeight() - 65, 400, 11));
    // The button keeps its distance from the right edge: 400 - 62.7 = 337.3 gives 337, as 912 -
    // 62.7 gives the 849 of the full size.
    EXPECT_EQ (content.exitButton.getX(), (int) (400 - 62.7));
}

TEST_F (HelpVideoTest, TheNextLessonControlsShowOnlyForALessonBeforeTheLast)
{
    // Set before any window opens; the last row uses this same title, so the controls stay hidden
    // there although the mode is on.
    owner.lastLesson = "The Last One";
    const struct { const char* title; bool nextLessonMode; bool shown; } cases[] {
        { "Help Video",   false, false },
        { "Lesson Three", false, false },
        { "Lesson Three", true,  true },
        { "The Last One", true,  false },
    };

    for (const auto& c : cases)
    {
        auto& content = open (c.title, c.nextLessonMode);
        EXPECT_EQ (content.nextLessonButton.isVisible(), c.shown) << c.title << " " << c.nextLessonMode;
        EXPECT_EQ (content.nextLessonLabel.isVisible(), c.shown) << c.title << " " << c.nextLessonMode;
        // A click on the button must leave the keyboard focus where it was; this is checked for
        // hidden buttons too.
        EXPECT_FALSE (content.nextLessonButton.getMouseClickGrabsKeyboardFocus());
        window.reset();
    }
}

TEST_F (HelpVideoTest, AMissingFilmOrSoundTrackIsToldAndClosesTheWindow)
{
    const struct
    {
        juce::String film;
        const char* box;
        bool started;
    } cases[] {
        { films.folder.getChildFile ("Nowhere.mp4").getFullPathName(), "Video is missing", false },
        { {},                                                           "Video is missing", false },
        { "Help Videos/Intro.mp4",                                      "Video is missing", false },  // not a full path
        { films.lonely.getFullPathName(),                               "Audio is missing", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.film);
        BoxTitles boxes;
        // The fixture is shared by all the rows, so what the previous close left behind is cleared
        // here; otherwise handBacks would be 2 on the second row.
        events.clear();
        owner.handBacks = 0;
        helpVideoClosed = false;

        auto& content = open (TRANS ("Help Video"));
        content.loadVideo (c.film);

        // The whole list is compared, so a second box, or one with another title, fails as well.
        EXPECT_EQ (boxes.titles, juce::StringArray (TRANS (c.box)));
        EXPECT_FALSE (window->isVisible());
        EXPECT_FALSE (window->isCurrentlyModal (false));
        EXPECT_TRUE (helpVideoClosed);
        // Exactly one: closing must not hand back twice.
        EXPECT_EQ (owner.handBacks, 1);
        // The film without a sound track gets as far as the start event and the load before it
        // fails; the other rows stop earlier, yet every row logs the exit.
        EXPECT_EQ (events.getNames().contains ("helpVideoStart"), c.started);
        EXPECT_TRUE (events.getNames().contains ("helpVideoExit"));
        EXPECT_EQ (backend->getLoadCount() > 0, c.started) << "a film is loaded only when it exists";

        // What the owner's update then does: the window goes, and no thread of its stays.
        pump();
        window.reset();
        // Threads are found by name, so renaming one in the code would let this check pass without
        // testing anything.
        EXPECT_EQ (countThreadsNamed ("Time Updater"), 0);
        EXPECT_EQ (countThreadsNamed ("audioBuffer"), 0);
    }
}
