/*
 * Checks the message box from its parts up to the whole window. The first tests ask the content
 * component for its pictures, widths and layout without opening a window. A responder then stands
 * in for the user, and at the end real windows are clicked or closed by key. Constructing a
 * MyAlertWindow runs the whole exchange, so whatever is to answer it must be in place beforehand,
 * and the caller's flag can be read right after the statement.
 */
#include <gtest/gtest.h>
#include "../UiTestHelpers.h"
#include "ui/alerts/MyAlertComponent.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"

namespace tonequill
{
namespace
{

// The pressed size is stored separately because it can differ: "restart" is 33 high normally and
// 32 when pressed. The button width is separate too, since it does not follow the picture:
// "choose" is 65 wide on a 57 wide button, and "go back" is 61 wide on one of 62.
struct KeywordPicture
{
    const char* keyword;
    int width, height;
    int pressedWidth, pressedHeight;
    int buttonWidth;
};

const KeywordPicture kKeywords[] {
    { "close", 57, 32, 57, 32, 57 },   { "reset", 57, 32, 57, 32, 57 },   { "new", 57, 32, 57, 32, 57 },
    { "yes", 57, 33, 57, 33, 57 },     { "no", 57, 33, 57, 33, 57 },      { "cancel", 57, 33, 57, 33, 57 },
    { "stay", 57, 32, 57, 32, 57 },    { "go back", 61, 32, 61, 32, 62 }, { "load", 57, 32, 57, 32, 57 },
    { "resume", 60, 32, 60, 32, 57 },  { "restart", 62, 33, 62, 32, 62 }, { "find", 57, 32, 57, 32, 57 },
    { "switch", 57, 32, 57, 32, 57 },  { "import", 57, 32, 57, 32, 57 },  { "choose", 65, 32, 65, 32, 57 },
};

TEST (MessageBox, EveryKeywordHasItsPicturePairAndWidth)
{
    MyAlertComponent box (true, "Title", "close", "Message", "stay");

    for (const auto& k : kKeywords)
    {
        SCOPED_TRACE (k.keyword);
        const auto normal = box.getImageForKeyword (k.keyword);
        // A capital P after the keyword asks for the pressed picture.
        const auto pressed = box.getImageForKeyword (juce::String (k.keyword) + "P");
        ASSERT_TRUE (normal.isValid() && pressed.isValid());
        EXPECT_EQ (normal.getBounds(), juce::Rectangle<int> (k.width, k.height));
        EXPECT_EQ (pressed.getBounds(), juce::Rectangle<int> (k.pressedWidth, k.pressedHeight));
        // Compares the pixel storage, so a pressed lookup that returned the normal picture would
        // fail even where both sizes agree.
        EXPECT_NE (normal.getPixelData(), pressed.getPixelData());
        EXPECT_EQ (MyAlertComponent::buttonWidthForKeyword (k.keyword), k.buttonWidth);
    }

    // The lookup takes exact names: another case, a small p, a stray space or a suffix without a
    // keyword finds nothing.
    for (auto* other : { "Close", "CLOSE", "closep", "close P", "closeP ", "P", "", "ok", "go  back" })
        EXPECT_FALSE (box.getImageForKeyword (other).isValid()) << other;

    // Unknown keywords still get a width, the usual 57.
    EXPECT_EQ (MyAlertComponent::buttonWidthForKeyword ("anything"), 57);
}

//==============================================================================
class MessageBoxLayout : public ::testing::Test
{
protected:
    /** The box's content inside a parent of the window's size. */
    std::unique_ptr<MyAlertComponent> layOut (bool twoButtons, const char* yes, const char* no)
    {
        auto box = std::make_unique<MyAlertComponent> (twoButtons, "Title", yes, "Message", no);
        // The box joins its parent before it gets its bounds, so the parent's size is there to be
        // read during layout.
        parent.addAndMakeVisible (*box);
        box->setBounds (1, 1, 585, 214);        // the window's border gives a little less room
        return box;
    }

    juce::Component parent;

    // The same size that the real window's content has in the RealMessageBox tests.
    void SetUp() override { parent.setSize (587, 216); }
};

TEST_F (MessageBoxLayout, OneButtonSitsInTheMiddle)
{
    const auto box = layOut (false, "close", "stay");
    // The box was given (1, 1, 585, 214) but spreads itself over the whole parent, so the
    // positions below count from the parent's corner.
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (0, 0, 587, 216));
    EXPECT_EQ (box->yesButton.getBounds(), juce::Rectangle<int> (269, 136, 57, 32));
    // With one button, the no button gets no area and so cannot be hit.
    EXPECT_TRUE (box->noButton.getBounds().isEmpty());
    EXPECT_EQ (box->titleLabel.getBounds(), juce::Rectangle<int> (84, 40, 440, 26));
    EXPECT_EQ (box->messageLabel.getBounds(), juce::Rectangle<int> (112, 70, 392, 44));
    EXPECT_EQ (box->messageLabel.getJustificationType(), juce::Justification::centredTop);
    EXPECT_EQ (box->messageLabel.findColour (juce::Label::textColourId), juce::Colour (0xff434343));
}

TEST_F (MessageBoxLayout, TwoButtonsSitSideBySideWithTheirWidths)
{
    struct Case { const char* yes; const char* no; juce::Rectangle<int> yesBounds, noBounds; };
    // The yes button stays 57 wide, even for "resume" with its 60 wide picture, while the no
    // button grows to 62 for "restart" and "go back". A "choose" button sits two pixels higher, at
    // 134 instead of 136, on whichever side it is, and its neighbour stays put.
    const Case cases[] {
        { "resume", "restart", { 237, 136, 57, 32 }, { 317, 136, 62, 32 } },
        { "reset", "go back",  { 237, 136, 57, 32 }, { 317, 136, 62, 32 } },
        { "choose", "cancel",  { 237, 134, 57, 32 }, { 317, 136, 57, 32 } },
        { "yes", "choose",     { 237, 136, 57, 32 }, { 317, 134, 57, 32 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.yes) + "/" + c.no);
        const auto box = layOut (true, c.yes, c.no);
        EXPECT_EQ (box->yesButton.getBounds(), c.yesBounds);
        EXPECT_EQ (box->noButton.getBounds(), c.noBounds);
    }

    // One button never moves up.
    EXPECT_EQ (layOut (false, "choose", "stay")->yesButton.getY(), 136);
}

//==============================================================================
TEST (MessageBox, AResponderAnswersWithoutAWindow)
{
    juce::Array<MyAlertWindow::Request> asked;
    // The responder captures this by reference, so assigning to it changes the reply to the next
    // box.
    auto answer = MyAlertWindow::Answer::no;
    // Counted before any box is made, so that the responder can tell whether one put a window on
    // the desktop.
    const auto onDesktopBefore = juce::Desktop::getInstance().getNumComponents();

    {
        ScopedAlertResponder responder ([&] (const MyAlertWindow::Request& request)
        {
            asked.add (request);
            EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), onDesktopBefore);
            EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
            return answer;
        });

        bool keepGoing = true;
        // The temporary window asks the responder while it is being constructed, so keepGoing
        // already has its answer on the next line.
        MyAlertWindow (1, "Resume?", "resume", "You have unfinished work.", &keepGoing, "restart");
        EXPECT_FALSE (keepGoing);

        answer = MyAlertWindow::Answer::yes;
        MyAlertWindow (1, "Resume?", "resume", "Again.", &keepGoing, "restart");
        EXPECT_TRUE (keepGoing);

        answer = MyAlertWindow::Answer::dismissed;
        // Set by hand, because a dismissal must leave the flag as it finds it. The true left by
        // the previous answer would not show a wrongly written true.
        keepGoing = false;
        MyAlertWindow (0, "Saved", "close", "", &keepGoing, "stay");
        EXPECT_FALSE (keepGoing);

        // Without a flag there is nowhere to write the answer, but the request still reaches the
        // responder and is the fourth one counted below.
        MyAlertWindow (0, "No flag", "close", "", nullptr, "stay");
    }

    ASSERT_EQ (asked.size(), 4);
    EXPECT_TRUE (asked[0].twoButtons);
    EXPECT_EQ (asked[0].title, "Resume?");
    EXPECT_EQ (asked[0].yesKeyword, "resume");
    EXPECT_EQ (asked[0].message, "You have unfinished work.");
    EXPECT_EQ (asked[0].noKeyword, "restart");
    EXPECT_FALSE (asked[2].twoButtons);
}

//==============================================================================
// Real boxes on the display, answered from a timer while their modal loop runs.
class RealMessageBox : public ::testing::Test, private juce::Timer
{
protected:
    RealMessageBox() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    // The default is a plain pointer to a member of this fixture. It is reset here because the
    // destructor body runs before that member is destroyed.
    ~RealMessageBox() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    /** Runs the action on the box once it is up. */
    void whenShown (std::function<void (MyAlertWindow&)> action)
    {
        // Call this before constructing the window: the constructor blocks until the box closes,
        // so the action can run only from a timer started earlier.
        onShown = std::move (action);
        startTimer (200);
    }

    // Sends the click through the window's peer instead of calling the button, so the button is
    // found by its position, as with a real mouse. The target's centre is converted to window
    // coordinates, which is what the peer expects.
    static void clickAt (MyAlertWindow& window, juce::Component& target)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto position = window.getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
        const auto send = [peer, position] (juce::ModifierKeys mods)
        {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
        };

        // Moves the pointer over the button first, then presses and releases there.
        send ({});
        send (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send ({});
    }

    // The window's content has to be a MyAlertComponent.
    static MyAlertComponent& contentOf (MyAlertWindow& window)
    {
        return *dynamic_cast<MyAlertComponent*> (window.getContentComponent());
    }

    bool wasShown = false;

private:
    void timerCallback() override
    {
        stopTimer();

        // If no message box is modal when the tick comes, the action is skipped and wasShown stays
        // false, which the tests check afterwards.
        if (auto* window = dynamic_cast<MyAlertWindow*> (juce::Component::getCurrentlyModalComponent()))
        {
            wasShown = true;
            onShown (*window);
        }
    }

    SynthLookAndFeel lookAndFeel;
    std::function<void (MyAlertWindow&)> onShown;
};

TEST_F (RealMessageBox, ClickingAButtonAnswersAndReturns)
{
    // Starts as true, so the false found at the end must have come from the no button.
    bool resume = true;
    whenShown ([] (MyAlertWindow& window)
    {
        auto& content = contentOf (window);
        EXPECT_EQ (window.getBounds().getWidth(), 587);
        EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 587, 216));
        EXPECT_TRUE (window.isVisible());

        // Taken before the click, which closes the box.
        test::saveScreenshot (content.createComponentSnapshot (content.getLocalBounds()), "message-box-two-buttons");
        clickAt (window, content.noButton);
    });

    MyAlertWindow (1, "Resume your challenge?", "resume",
                   "You left this challenge before the end.\nResume where you were, or restart it?", &resume, "restart");

    EXPECT_TRUE (wasShown);
    EXPECT_FALSE (resume);
    // The modal state has ended too, so later windows are not blocked.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (RealMessageBox, TheYesButtonWritesTrueAndANullFlagOnlyCloses)
{
    // Starts opposite to the answer the yes button should write.
    bool reset = false;
    whenShown ([] (MyAlertWindow& window) { clickAt (window, contentOf (window).yesButton); });
    MyAlertWindow (1, "Reset the patch?", "reset", "Every control goes back to its start.", &reset, "go back");
    EXPECT_TRUE (reset);

    // Cleared, since the first box has already set it and would hide a second one that failed to
    // appear.
    wasShown = false;
    whenShown ([] (MyAlertWindow& window)
    {
        auto& content = contentOf (window);
        test::saveScreenshot (content.createComponentSnapshot (content.getLocalBounds()), "message-box-one-button");
        clickAt (window, content.yesButton);
    });
    MyAlertWindow (0, "Preset saved!", "close", "", nullptr, "stay");
    EXPECT_TRUE (wasShown);
}

TEST_F (RealMessageBox, EscapeClosesAndLeavesTheFlagAsPreset)
{
    // Tries both values, because a box that wrote a fixed answer on Escape would match one of them
    // by chance.
    for (bool preset : { true, false })
    {
        bool answer = preset;
        wasShown = false;
        whenShown ([] (MyAlertWindow& window)
        {
            window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        });

        MyAlertWindow (1, "Load a user?", "load", "Load another user or make a new one.", &answer, "new");

        EXPECT_TRUE (wasShown);
        EXPECT_EQ (answer, preset);
    }
}

} // namespace
} // namespace tonequill
