// The menu commands as the main window carries them out: the dialogs each
// one opens with what it pauses and switches off meanwhile, the knob
// notches, and what "Send Feedback" and "Send Score" hand to the feedback
// window, and the window they open.

#include <gtest/gtest.h>
#include "ContentTestSupport.h"
#include "ModalDialogDriver.h"
#include "app/content/FeedbackRequest.h"
#include "online/FeedbackWindow.h"
#include "ui/fields/MyTextEditor.h"
#include "app/settings/CrashReports.h"
#include "app/settings/OutsideXml.h"
#include "app/settings/ProgramValues.h"
#include "app/window/MainWindow.h"
#include "ui/alerts/MyAlertWindow.h"

using namespace tonequill;

namespace
{
    /** A screen that counts what the commands ask of it. */
    class CommandModule : public test::FakeModule
    {
    public:
        int pauses = 0;
        int presetLoads = 0;
        juce::String hiddenPatch, userPatch;
        float percent = 0.0f;

        // Replaces the version in FakeModule, so a pause is counted here and does not appear in
        // its calls list.
        void pausePlayback() override { ++pauses; }
        void loadPresetFile() override { ++presetLoads; }

        // Leaves the three arguments as the caller set them while no hidden patch is given, like a
        // screen that has no score to report.
        void getScoreReport (juce::String& first, juce::String& second, float& score) override
        {
            if (hiddenPatch.isNotEmpty())
            {
                first = hiddenPatch;
                second = userPatch;
                score = percent;
            }
        }
    };

    class Commands : public test::ContentTest
    {
    protected:
        std::unique_ptr<MainWindow> window;
        // Owned by the window, so it must not be used after the window is reset.
        TopComponent* content = nullptr;
        // Declared before the responder that fills it, so that it is still there when the
        // responder is destroyed.
        std::vector<MyAlertWindow::Request> boxes;
        ScopedAlertResponder responder { [this] (const MyAlertWindow::Request& request)
                                         {
                                             boxes.push_back (request);
                                             return MyAlertWindow::Answer::yes;
                                         } };

        void SetUp() override
        {
            ContentTest::SetUp();
            // A failure here ends the set-up with no window; the test body is then skipped, and
            // TearDown copes with the null pointer.
            ASSERT_TRUE (createSettingsFile());
            window = std::make_unique<MainWindow>();
            content = &window->getContent();
            content->cancelPendingUpdate();
        }

        void TearDown() override
        {
            // Cleared before the window goes, so that it is destroyed with no lesson under way;
            // the base fixture clears the flag only afterwards.
            lessonInProgress = false;
            window.reset();
            ContentTest::TearDown();
        }

        // Puts the screen in place directly, without the module switch, so a test that needs the
        // menus to match must call updateCommandsForModule itself. The content owns the screen: a
        // second call destroys the first one, and the reference returned for it must not be used
        // again.
        CommandModule& showScreen (int kind)
        {
            auto module = std::make_unique<CommandModule>();
            auto& screen = *module;
            content->currentModule = std::move (module);
            content->addAndMakeVisible (screen);
            content->moduleType = kind;
            return screen;
        }

        /** As the menus do: registered commands through the command manager, the two others as plain items. */
        bool invoke (juce::CommandID id)
        {
            if (id == showAbout || id == showPreferences)
            {
                // A menu selection reports nothing back, so the true below is no proof that a
                // dialog opened; the tests ask the dialog driver for that.
                window->menuItemSelected (id, 0);
                return true;
            }

            // Not asynchronous, so the command has been carried out, its modal dialog included,
            // when this returns. A disabled command gives false.
            return window->getCommandManager().invokeDirectly (id, false);
        }

        bool menusEnabled() const { return window->getCommandEnables().menusEnabled; }
    };
}

TEST_F (Commands, OnlyTheIdsOfTheCommandTableAreCarriedOut)
{
    for (const auto id : { 0, 8193, 8202, 8207, 8218, 8230, -1 })
        EXPECT_FALSE (content->performCommand (id)) << id;

    // The counterpart to the refusals above: without it, a function that refused every id would
    // pass.
    EXPECT_TRUE (content->performCommand (changeKnobNotches));
}

TEST_F (Commands, EachDialogPausesTheLessonAndSwitchesTheMenusOffAsItsCommandSays)
{
    struct Case
    {
        const char* what;
        juce::CommandID id;
        bool pauses;
        bool menusOffInside;
        // About takes the keyboard from the screen and gives it back, hence false and then true.
        // The two settings dialogs pause the lesson instead and send no wish.
        juce::Array<bool> keyboardWishes;     // what the screen is told about the keyboard focus
    };

    const Case cases[] {
        { "Preferences",             showPreferences,   true,  true,  {} },
        { "MIDI and Audio Settings", showAudioSettings, true,  true,  {} },
        { "About",                   showAbout,         false, false, { false, true } },
    };

    for (const auto& c : cases)
    {
        lessonInProgress = true;
        // A new screen for each case, so its counts and wishes start from nothing.
        auto& lesson = showScreen (lessonModule);
        juce::Array<bool> menusInside;

        // Must exist before the command is invoked, because the invoke does not return while the
        // dialog is open. It reads the menus first and then closes the dialog with Escape.
        test::WhileDialogOpen<juce::DialogWindow> driver ([&] (juce::DialogWindow& dialog)
        {
            menusInside.add (menusEnabled());
            test::pressEscape (dialog);
        });

        EXPECT_TRUE (invoke (c.id)) << c.what;

        EXPECT_TRUE (driver.ran()) << c.what;
        // One entry shows that the driver acted once. For Preferences the menus are off inside, so
        // the list must be false alone; for About it must be true alone.
        EXPECT_EQ (menusInside, (juce::Array<bool> { ! c.menusOffInside })) << c.what;
        EXPECT_TRUE (menusEnabled()) << c.what;
        EXPECT_EQ (lesson.pauses, c.pauses ? 1 : 0) << c.what;   // and nothing resumed it
        EXPECT_EQ (lesson.keyboardFocusWishes, c.keyboardWishes) << c.what;
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << c.what;
    }

    // Without a lesson under way nothing is paused.
    lessonInProgress = false;
    auto& home = showScreen (homeModule);
    // The dialog still opens without a lesson and has to be closed; only the pause falls away.
    test::WhileDialogOpen<juce::DialogWindow> driver ([] (juce::DialogWindow& dialog) { test::pressEscape (dialog); });
    EXPECT_TRUE (invoke (showPreferences));
    EXPECT_EQ (home.pauses, 0);
}

TEST_F (Commands, KnobNotchesToggleAndAreWrittenToTheUserFileAtOnce)
{
    // The document has no changeKnobNotches attribute, so a value read back from the file below
    // must have been put there by the command.
    giveUser (*content, "<props username=\"Ann\"/>");
    const auto& user = *content->userProfile;
    showScreen (lessonModule);
    // The screen was put in place by hand, so the window has to be told its kind before the
    // command manager is asked.
    window->updateCommandsForModule (lessonModule);

    juce::StringArray written;
    // The first toggle turns the notches on and the second off again. The file is read straight
    // after each one, so a write put off until later would fail the comparison.
    for (int time = 0; time < 2; ++time)
    {
        ASSERT_TRUE (invoke (changeKnobNotches));
        written.add ((content->lookAndFeel.changeKnobNotches ? "on:" : "off:")
                     + readOutsideXmlFile (user.userFile).root->getStringAttribute ("changeKnobNotches"));
    }

    EXPECT_EQ (written, (juce::StringArray { "on:true", "off:false" }));

    // Without a user the look changes and nothing is written.
    content->userProfile->props.reset();
    // With the old file gone, a write by the next toggle would show as a new file.
    user.userFile.deleteFile();
    ASSERT_TRUE (invoke (changeKnobNotches));
    // The two toggles above ended with the notches off, so this third one turns them on.
    EXPECT_TRUE (content->lookAndFeel.changeKnobNotches);
    EXPECT_FALSE (user.userFile.exists());
}

TEST_F (Commands, LoadPresetAsksTheShownScreen)
{
    auto& standalone = showScreen (standaloneModule);
    window->updateCommandsForModule (standaloneModule);

    EXPECT_TRUE (invoke (loadPreset));
    EXPECT_EQ (standalone.presetLoads, 1);
}

TEST_F (Commands, SendFeedbackAttachesOnlyTheCrashReportsNeverSent)
{
    const auto reports = getCrashReportFolder();
    ASSERT_TRUE (reports.createDirectory());
    ASSERT_TRUE (reports.getChildFile ("Tonequill_1.crash").replaceWithText ("sent before"));
    ASSERT_TRUE (reports.getChildFile ("Tonequill_2.crash").replaceWithText ("new"));
    usersMasterXml->setAttribute ("email", "ann@example.org");
    // A sent report is listed by its file name, without the folder. Of the two files only the
    // first is listed, which leaves the second to be attached.
    usersMasterXml->createNewChildElement ("crashReports")->createNewChildElement ("report")->setAttribute ("name", "Tonequill_1.crash");
    ASSERT_TRUE (writeSettingsFile());

    lessonInProgress = true;
    auto& lesson = showScreen (lessonModule);
    std::vector<FeedbackRequest> requests;
    // Starts as true, so the check for false below also fails if the feedback window was never
    // run.
    bool menusInside = true;
    // Takes the place of the window and runs inside the command, the one moment at which the menus
    // can be seen switched off. The request is copied, as the command owns it.
    content->runFeedbackWindow = [&] (FeedbackRequest& request)
    {
        requests.push_back (request);
        menusInside = menusEnabled();
    };

    EXPECT_TRUE (invoke (sendFeedback));

    ASSERT_EQ (requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ (request.attachments, (juce::Array<juce::File> { reports.getChildFile ("Tonequill_2.crash") }));
    EXPECT_TRUE (request.crashReportMode);
    EXPECT_FALSE (request.scoreMode);
    EXPECT_EQ (request.title, "Send Feedback");
    EXPECT_TRUE (request.messageLabelText.startsWith ("Let us know your thoughts!"));
    EXPECT_EQ (request.email, "ann@example.org");
    // Feedback names no lesson and no score, even though a lesson is under way here.
    EXPECT_EQ (request.lessonReference, "");
    EXPECT_EQ (request.score, 0.0f);
    EXPECT_EQ (lesson.pauses, 1);
    EXPECT_FALSE (menusInside);
    EXPECT_TRUE (menusEnabled());
}

TEST_F (Commands, SendScoreAttachesTheChallengesTwoPatchesWithItsScoreAndLesson)
{
    auto& lesson = showScreen (lessonModule);
    // Only the paths matter: neither patch file is created, and the attachments are compared by
    // path.
    lesson.hiddenPatch = root.getChildFile ("hidden.xml").getFullPathName();
    lesson.userPatch = root.getChildFile ("user.xml").getFullPathName();
    lesson.percent = 66.5f;
    content->userProfile->lessonFolder = "Level 1/Lesson 2/";
    // No challenge has been graded here to enable the command, and the command manager would
    // refuse it while disabled.
    window->setSendScoreEnabled (true);
    const auto settingsBefore = usersMasterFile.loadFileAsString();

    std::vector<FeedbackRequest> requests;
    content->runFeedbackWindow = [&requests] (FeedbackRequest& request) { requests.push_back (request); };

    EXPECT_TRUE (invoke (sendScore));

    ASSERT_EQ (requests.size(), 1u);
    const auto& request = requests[0];
    // The order counts: the hidden patch comes first and the user's second, as getScoreReport
    // hands them over.
    EXPECT_EQ (request.attachments, (juce::Array<juce::File> { juce::File (lesson.hiddenPatch), juce::File (lesson.userPatch) }));
    EXPECT_EQ (request.score, 66.5f);
    EXPECT_EQ (request.lessonReference, "Level 1/Lesson 2/");
    EXPECT_TRUE (request.scoreMode);
    EXPECT_FALSE (request.crashReportMode);
    EXPECT_EQ (request.title, "Send Score");
    EXPECT_EQ (request.messageLabelText, "Your patch and score will be sent directly to our developers.\n"
                                         "If you'd like, feel free to add a comment below.");
    EXPECT_EQ (request.emptyMessageHint, "(optional)");
    EXPECT_EQ (request.emptyMessageHintColour, juce::Colour (0xff808080));

    // A score gathers no crash reports and leaves the settings file alone.
    EXPECT_EQ (usersMasterFile.loadFileAsString(), settingsBefore);
}

TEST_F (Commands, SendFeedbackAndSendScoreOpenTheFeedbackWindowWithTheMenusOff)
{
    usersMasterXml->setAttribute ("email", "ann@example.org");
    auto& lesson = showScreen (lessonModule);
    lesson.hiddenPatch = root.getChildFile ("hidden.xml").getFullPathName();
    lesson.userPatch = root.getChildFile ("user.xml").getFullPathName();
    lesson.percent = 85.0f;
    window->setSendScoreEnabled (true);

    // The starting values match none of the expected ones, so a window that never opened fails the
    // checks as well.
    struct Seen
    {
        juce::String title, email, hint;
        int attachments = -1;
        bool menusOn = true;
    };

    // One screen with both patches set serves the two commands. Feedback must still attach
    // nothing, as the patches go with a score only and this test makes no crash report.
    for (const auto id : { sendFeedback, sendScore })
    {
        Seen seen;
        test::WhileDialogOpen<FeedbackWindow> driver ([&] (FeedbackWindow& dialog)
        {
            // Everything is read before Escape, since the window's fields cannot be relied on once
            // it has closed.
            seen = { dialog.getName(), dialog.content->emailText->getText(), dialog.content->textBox->getTextToShowWhenEmpty(),
                     dialog.content->attachedFiles->size(), menusEnabled() };
            test::pressEscape (dialog);
        });

        EXPECT_TRUE (invoke (id));

        EXPECT_TRUE (driver.ran()) << id;
        EXPECT_EQ (seen.title, id == sendFeedback ? "Send Feedback" : "Send Score");
        EXPECT_EQ (seen.email, "ann@example.org");
        EXPECT_EQ (seen.hint, id == sendFeedback ? "Message" : "(optional)");
        EXPECT_EQ (seen.attachments, id == sendFeedback ? 0 : 2);
        EXPECT_FALSE (seen.menusOn);
        EXPECT_TRUE (menusEnabled());
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    }
}
