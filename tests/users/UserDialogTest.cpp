// The new-user dialog as the user meets it: its layout and look, a name
// typed and accepted with Return, the help-video switch, Escape and closing,
// and the empty name that is refused while the dialog stays.

#include <gtest/gtest.h>
#include "ModalScript.h"
#include "../ui/UiTestHelpers.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"
#include "ui/resources/HeadingTypeface.h"
#include "users/UserComponent.h"
#include "users/UserWindow.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    // These tests run the new-user dialog for real and act on it from inside its own modal loop. A
    // ModalScript step is queued first. runNewUserDialog then blocks until the window is gone, and
    // meanwhile the step receives the open UserWindow, types, presses keys or clicks. The answers
    // the call returns are checked afterwards. Alert boxes opened meanwhile are answered at once
    // by the fixture and collected in boxes, so none can hold up a test. The layout test needs no
    // window and builds a UserComponent directly.
    class UserDialogTest : public ::testing::Test
    {
    protected:
        SynthLookAndFeel look;     // the program's, for its faces and widgets
        juce::Array<MyAlertWindow::Request> boxes;
        // Declared after boxes, so it is destroyed before the array its callback appends to.
        ScopedAlertResponder responder { [this] (const MyAlertWindow::Request& request)
                                         {
                                             boxes.add (request);
                                             return MyAlertWindow::Answer::yes;
                                         } };

        void SetUp() override { juce::LookAndFeel::setDefaultLookAndFeel (&look); }
        // The default is reset while look still exists, since JUCE keeps only a pointer to it.
        void TearDown() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

        static AddUserComponent& pageOf (UserWindow& window) { return *window.content->page; }

        // Sends the key through the window's native peer, so JUCE hands it to whichever component
        // has the focus. The window must be on the desktop, or there is no peer.
        static void press (UserWindow& window, const juce::KeyPress& key)
        {
            window.getPeer()->handleKeyPress (key);
        }

        /** Types into the name field as the keyboard does, one key at a time. */
        static void type (UserWindow& window, const juce::String& text)
        {
            for (auto character : text)
                press (window, juce::KeyPress (0, {}, character));
        }
    };
}

TEST_F (UserDialogTest, TheDialogIsLaidOutAsDrawn)
{
    juce::String name;
    bool helpVideos = true;
    // The dialog is given the addresses of both variables, so they are declared first and outlive
    // it.
    UserComponent dialog (&helpVideos, &name);
    dialog.setSize (UserComponent::kWidth, UserComponent::kHeight);

    // Bounds are relative to the parent. With page at y = 40, a field at y = 92 inside it shows at
    // y = 132 of the dialog.
    struct Expected { juce::Component* child; const char* name; juce::Rectangle<int> bounds; bool visible; };
    auto& page = *dialog.page;
    const Expected children[] {
        { dialog.bigLabel.get(),      "bigLabel",       { 0, 16, 587, 40 },    true },
        { dialog.enterButton.get(),   "enterButton",    { 241, 244, 107, 71 }, true },
        { dialog.cancelButton.get(),  "cancelButton",   { 548, 265, 57, 32 },  false },
        { dialog.page.get(),          "",               { 0, 40, 587, 192 },   true },
        { page.emailText.get(),       "emailText",      { 164, 92, 300, 23 },  true },
        { page.usernameLabel.get(),   "usernameLabel",  { 15, 89, 150, 26 },   true },
        { page.autoHelpButton.get(),  "autoHelpButton", { 165, 118, 15, 18 },  true },
        { page.autoHelpLabel.get(),   "autoHelpLabel",  { 179, 113, 198, 26 }, true },
    };

    for (const auto& c : children)
    {
        EXPECT_EQ (c.child->getName(), c.name);
        EXPECT_EQ (c.child->getBounds(), c.bounds) << c.name;
        EXPECT_EQ (c.child->isVisible(), c.visible) << c.name;
    }

    EXPECT_EQ (dialog.bigLabel->getText(), "Create New User");
    EXPECT_EQ (dialog.bigLabel->getFont().getHeight(), 30.0f);
    // Compares typeface pointers, so the label has to use the very object headingTypeface()
    // returns, not merely a similar font.
    EXPECT_EQ (dialog.bigLabel->getFont().getTypefacePtr(), headingTypeface());
    EXPECT_EQ (page.usernameLabel->getText(), "Username:");
    EXPECT_EQ (page.autoHelpLabel->getText(), "Automatically launch help videos");
    EXPECT_TRUE (page.autoHelpButton->getToggleState()) << "help videos are on at first";
    // A click on the switch must leave the keyboard focus alone, so that typing can go on.
    EXPECT_FALSE (page.autoHelpButton->getMouseClickGrabsKeyboardFocus());

    // The pictures at the sizes the layout expects.
    for (const auto& [picture, width, height] : { std::tuple { &dialog.backgroundImage, 587, 332 },
                                                  std::tuple { &dialog.enterImage, 107, 71 },
                                                  std::tuple { &dialog.enterDownImage, 107, 71 },
                                                  std::tuple { &dialog.cancelImage, 57, 33 },
                                                  std::tuple { &dialog.cancelDownImage, 57, 33 } })
    {
        // The cancel pictures are 33 high while their button is 32, so picture and button sizes
        // are checked separately.
        EXPECT_EQ (picture->getWidth(), width);
        EXPECT_EQ (picture->getHeight(), height);
    }

    page.emailText->setText ("Anna");
    saveScreenshot (render (dialog), "new-user-dialog");
}

TEST_F (UserDialogTest, ANameTypedAndReturnAcceptsItAsTyped)
{
    struct Case { const char* typed; bool switchOff; };
    // The outer spaces and the slashes and dots must come back unchanged: the dialog neither trims
    // the name nor checks it as a path.
    const Case cases[] { { "  Anna  ", false }, { "Ben/../x", true } };

    for (const auto& c : cases)
    {
        // Another test's window on the shared display may hold the focus:
        // the field can have it only while its window does.
        bool focused = false;
        ModalScript script;
        script.then<UserWindow> ([&] (UserWindow& window)
        {
            // Counts as focused when the field has the focus, or when the window has no peer or is
            // itself unfocused. It is false only if the window has the focus and the field does
            // not. The null test must come before isFocused().
            focused = pageOf (window).emailText->hasKeyboardFocus (false)
                   || window.getPeer() == nullptr || ! window.getPeer()->isFocused();
            // Makes sure the keys reach the field even if the focus was elsewhere.
            pageOf (window).emailText->grabKeyboardFocus();
            if (c.switchOff)
                pageOf (window).autoHelpButton->triggerClick();
            type (window, c.typed);
            press (window, juce::KeyPress (juce::KeyPress::returnKey));
        });

        const auto answers = runNewUserDialog (false);

        EXPECT_TRUE (script.isDone()) << script.remaining();
        EXPECT_TRUE (focused) << "the name field has the keyboard focus once the dialog is up";
        EXPECT_TRUE (answers.accepted) << c.typed;
        EXPECT_EQ (answers.username, c.typed);
        // The switch starts on, so the one click in the second case turns it off, and the first
        // case leaves it on.
        EXPECT_EQ (answers.helpVideos, ! c.switchOff) << c.typed;
        EXPECT_TRUE (boxes.isEmpty());
    }
}

TEST_F (UserDialogTest, EscapeOrClosingTheWindowCancels)
{
    using Close = std::function<void (UserWindow&)>;
    // In the first two ways "Anna" is typed beforehand, which shows that text in the field does
    // not by itself make the answer accepted. The cancel button is never visible, yet its click
    // still has to cancel.
    const std::pair<const char*, Close> closes[] {
        { "Escape in the name field", [] (UserWindow& w) { pageOf (w).emailText->grabKeyboardFocus();
                                                           type (w, "Anna");
                                                           press (w, juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "the window closed", [] (UserWindow& w) { type (w, "Anna"); w.closeButtonPressed(); } },
        { "the hidden cancel button", [] (UserWindow& w) { w.content->cancelButton->triggerClick(); } },
    };

    for (const auto& [what, close] : closes)
    {
        ModalScript script;
        script.then<UserWindow> (close);

        const auto answers = runNewUserDialog (true);

        EXPECT_TRUE (script.isDone()) << what;
        EXPECT_FALSE (answers.accepted) << what;
    }
}

TEST_F (UserDialogTest, AnEmptyNameIsRefusedAndTheDialogStays)
{
    bool stayed = false;
    ModalScript script;
    script.then<UserWindow> ([] (UserWindow& w) { w.content->enterButton->triggerClick(); })
          .then<UserWindow> ([&] (UserWindow& w)
          {
              // Read inside the step, because the window no longer exists once runNewUserDialog
              // returns.
              stayed = w.isVisible();
              pageOf (w).emailText->setText ("Anna");
              w.content->enterButton->triggerClick();
          });

    // The box is answered at once, so the dialog stays modal and the script's
    // second step finds it again.
    const auto answers = runNewUserDialog (false);

    // Exactly one box: the first click, with an empty field, raises it, and the second, with
    // "Anna", raises none. It is an ASSERT because boxes[0] is read next.
    ASSERT_EQ (boxes.size(), 1);
    EXPECT_EQ (boxes[0].title, "Please enter a username");
    EXPECT_EQ (boxes[0].message, "");
    EXPECT_EQ (boxes[0].yesKeyword, "close");
    EXPECT_FALSE (boxes[0].twoButtons);
    EXPECT_TRUE (stayed);
    EXPECT_TRUE (answers.accepted);
    EXPECT_EQ (answers.username, "Anna");
}
