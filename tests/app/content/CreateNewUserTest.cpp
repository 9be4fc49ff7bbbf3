// Creating a new user through the content component: the dialog, the save
// dialog's proposal, what the new file says, and that a cancel or a file that
// cannot be written changes nothing.

#include "UserTestSupport.h"
#include "ModalScript.h"
#include "ScopedUnprivilegedFileAccess.h"
#include "app/window/MainWindow.h"
#include "app/settings/UsageEvents.h"
#include "lessons/SidebarComponent.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    // Runs the real creation of a user with its dialogs answered by script, then compares the user
    // file, the settings file and the open profile with what was entered. ModalScript plays the
    // new user dialog, fileAnswers supplies the path for the save dialog, and fileRequests and
    // boxes record what was asked and reported. Answers must be queued before the call, because
    // creation runs through its dialogs before it returns. Tests that need the menus or commands
    // drop the fixture's content and work on a MainWindow instead.
    class CreateNewUserTest : public UserContentTest
    {
    protected:
        std::unique_ptr<TopComponent> content;

        void SetUp() override
        {
            UserContentTest::SetUp();
            // The settings have to be on disk before the content component is constructed.
            writeSettings();
            content = std::make_unique<TopComponent> (nullptr);
            // Drops an update the constructor may have left pending, so that it cannot run in the
            // middle of a test that pumps messages.
            content->cancelPendingUpdate();
        }

        void TearDown() override
        {
            // The component goes first, while what the base fixture set up for it still exists.
            content.reset();
            UserContentTest::TearDown();
        }

        /** Runs createNewUser with the dialog answered as told. */
        bool create (std::function<void (UserWindow&)> answer, bool fromMenu)
        {
            ModalScript script;
            script.then<UserWindow> (std::move (answer));
            // The first argument is the opposite of fromMenu here, so this helper covers the
            // start-up call (true, false) and the menu call (false, true). Tests that need another
            // pair call createNewUser themselves.
            const auto made = content->createNewUser (! fromMenu, fromMenu);
            // Also fails when the expected dialog never opened, which the return value alone would
            // not tell from a cancel.
            EXPECT_TRUE (script.isDone()) << script.remaining();
            return made;
        }
    };
}

TEST_F (CreateNewUserTest, ANewUsersFileSaysWhatTheDialogAsked)
{
    const auto documentsFolder = ScopedHomeFolder::documents().getChildFile ("Tonequill");

    // One round of input and the texts it should leave behind. helpVideos and sidebar are
    // attribute values as written in the user file, so helpVideosOff = true goes with "false".
    struct Case
    {
        const char* what;
        const char* typed;
        bool helpVideosOff;
        bool fromMenuWithSidebarShown;
        bool startsWhereTheLastWasSaved;
        const char* proposedName;
        const char* helpVideos;
        const char* sidebar;
    };
    // The rounds share one content component and build on each other, so their order matters: the
    // second and third start in the folder the one before saved to. In the proposed names spaces
    // stay, while "Cleo/../x" becomes "Cleo-.-x", since its slashes would otherwise separate
    // folders.
    const Case cases[] {
        { "the first run",                    "Anna",      false, false, false, "Anna.tql",     "true",  "false" },
        { "help videos off",                  "  Ben  ",   true,  false, true,  "  Ben  .tql",  "false", "false" },
        { "from the menu, the sidebar shown", "Cleo/../x", false, true,  true,  "Cleo-.-x.tql", "true",  "true" },
    };

    for (const auto& c : cases)
    {
        if (c.fromMenuWithSidebarShown)
        {
            // The user shows the table of contents with its toggle.
            ASSERT_NE (content->sidebar, nullptr);
            // The users made in the earlier rounds have the sidebar hidden. Showing it here is
            // what makes the third user's file say "true".
            ASSERT_FALSE (content->sidebar->isVisible());
            content->buttonClicked (content->ovButton.get());
            ASSERT_TRUE (content->sidebar->isVisible());
        }

        fileRequests.clear();
        // Set again in every round, so that the check further down fails unless creating a user
        // resets it.
        content->lookAndFeel.changeKnobNotches = true;     // the previous user's look
        // Differs on purpose from the proposal where the name is awkward: "  Ben  " is saved as
        // "Ben.tql" and "Cleo/../x" as "Cleo_.._x.tql". The checks below thus show that the file
        // chosen in the dialog counts, not the one proposed.
        const auto chosen = users.getChildFile (juce::String (c.typed).trim().replace ("/", "_") + ".tql");
        fileAnswers = { chosen };

        ASSERT_TRUE (create (enterNewUser (c.typed, c.helpVideosOff), c.fromMenuWithSidebarShown)) << c.what;

        // The save dialog proposes the typed name in the start folder: the
        // documents folder's Tonequill (made) until a user has been saved,
        // then the folder of the last one.
        ASSERT_EQ (fileRequests.size(), 1) << c.what;
        const auto& request = fileRequests[0];
        EXPECT_EQ (request.kind, FileDialogRequest::Kind::saveFile);
        EXPECT_EQ (request.title, "Save New User...");
        EXPECT_TRUE (request.warnAboutOverwriting);
        EXPECT_EQ (request.patterns, "");
        EXPECT_EQ (request.start.getFileName(), c.proposedName) << c.what;
        const auto startFolder = c.startsWhereTheLastWasSaved ? users : documentsFolder;
        EXPECT_EQ (request.start.getParentDirectory(), startFolder) << c.what;
        EXPECT_TRUE (startFolder.isDirectory());

        const auto back = readXml (chosen);
        ASSERT_NE (back, nullptr) << c.what;
        // The name is kept exactly as typed, spaces and slashes included; only the proposed file
        // name is adapted.
        EXPECT_EQ (back->getStringAttribute ("username"), c.typed) << c.what;
        EXPECT_EQ (back->getStringAttribute ("autoLaunchHelpVids"), c.helpVideos) << c.what;
        EXPECT_EQ (back->getStringAttribute ("sidebarIsVisible"), c.sidebar) << c.what;
        EXPECT_EQ (back->getStringAttribute ("currentLesson"), "a1");

        EXPECT_EQ (content->userProfile->userFile, chosen);
        EXPECT_EQ (content->userProfile->username, c.typed);

        // At start-up Home comes at once; from the menu through the "Loading" animation.
        if (c.fromMenuWithSidebarShown)
        {
            // Checked straight after creation, before any messages are pumped, so the animation
            // cannot have ended yet.
            EXPECT_TRUE (content->isTimerRunning (TopComponent::newUserTimer)) << c.what;
            EXPECT_EQ (content->statusText, "Loading") << c.what;
        }
        else
        {
            EXPECT_EQ (content->moduleType, homeModule) << c.what;
            EXPECT_EQ (content->statusText, "Hey " + juce::String (c.typed)) << c.what;
            EXPECT_FALSE (content->isTimerRunning (TopComponent::newUserTimer)) << c.what;
        }
        EXPECT_NE (content->sidebar, nullptr) << "the sidebar is set up for the new user";
        EXPECT_FALSE (content->lookAndFeel.changeKnobNotches) << "a new user has the plain knob notches";

        const auto settings = readXml (usersMasterFile);
        EXPECT_EQ (settings->getStringAttribute ("lastUser"), chosen.getFullPathName());
        // This saved folder is where the next round's dialog is expected to start.
        EXPECT_EQ (settings->getStringAttribute ("lastSavedDirectory"), users.getFullPathName());
    }

    EXPECT_TRUE (boxes.isEmpty()) << boxTitles().joinIntoString (", ");
}

TEST_F (CreateNewUserTest, ACancelChangesNothing)
{
    // The knob notches are switched on for Anna because a new user gets the plain ones; a cancel
    // that had already applied the new look would show.
    const auto anna = writeUser ("Anna.tql", userFileText ("username=\"Anna\" changeKnobNotches=\"true\""));
    ASSERT_TRUE (content->openUserFile (anna, true));
    // A screen other than Home, so that a cancel which wrongly went Home would be noticed.
    auto& screen = showModule (*content, standaloneModule);
    const auto settingsBefore = usersMasterFile.loadFileAsString();
    const auto annaBefore = anna.loadFileAsString();

    using Answer = std::function<void (UserWindow&)>;
    // The first two end the new user dialog itself. The third completes it and fails only at the
    // save dialog, the latest point at which the user can still back out.
    const std::pair<const char*, Answer> cancels[] {
        { "Escape",                   [] (UserWindow& w) { w.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "the window closed",        [] (UserWindow& w) { w.closeButtonPressed(); } },
        { "the save dialog cancelled", enterNewUser ("Ben") },
    };

    for (const auto& [what, answer] : cancels)
    {
        // With no answer queued the save dialog counts as cancelled. fileRequests is not cleared
        // here, so the count after the loop covers all three rounds and shows that only the last
        // one got as far as that dialog.
        fileAnswers.clear();
        EXPECT_FALSE (create (answer, true)) << what;

        EXPECT_EQ (content->userProfile->userFile, anna) << what;
        EXPECT_EQ (content->userProfile->username, "Anna") << what;
        EXPECT_TRUE (content->lookAndFeel.changeKnobNotches) << what;
        EXPECT_TRUE (screen.isVisible()) << what << ": the screen stays";
        EXPECT_EQ (usersMasterFile.loadFileAsString(), settingsBefore) << what;
        EXPECT_EQ (anna.loadFileAsString(), annaBefore) << what;
        // The one file is Anna.tql.
        EXPECT_EQ (users.getNumberOfChildFiles (juce::File::findFiles), 1) << what << ": no file is made";
    }

    // The documents folder's Tonequill is made once the save dialog is due.
    EXPECT_EQ (fileRequests.size(), 1);
    EXPECT_TRUE (boxes.isEmpty());
}

TEST_F (CreateNewUserTest, AFolderThatCannotBeWrittenIsReportedAndTheOpenUserStays)
{
    const auto anna = writeUser ("Anna.tql", userFileText ("username=\"Anna\""));
    ASSERT_TRUE (content->openUserFile (anna, true));
    auto& screen = showModule (*content, standaloneModule);
    const auto settingsBefore = usersMasterFile.loadFileAsString();

    const auto locked = root.getChildFile ("Locked");
    ASSERT_TRUE (locked.createDirectory());
    // Mode 0555 lets the folder be listed and entered, but nothing can be created in it.
    ScopedUnprivilegedFileAccess::setMode (locked, 0555);
    fileAnswers = { locked.getChildFile ("Ben.tql") };

    // Starts as true, so that the check below can only pass if the call really returned false.
    bool made = true;
    {
        // Permission bits do not hold back a process running as root, so the creation runs with
        // lowered rights. The block ends them before the folder's mode is restored.
        ScopedUnprivilegedFileAccess unprivileged;
        made = create (enterNewUser ("Ben"), true);
    }
    // Restored before the first check, since a failing ASSERT leaves the test at once and would
    // leave the folder read-only.
    ScopedUnprivilegedFileAccess::setMode (locked, 0755);

    EXPECT_FALSE (made);
    ASSERT_EQ (boxes.size(), 1);
    EXPECT_EQ (boxes[0].title, "The new user could not be saved");
    EXPECT_TRUE (boxes[0].message.contains (locked.getChildFile ("Ben.tql").getFullPathName()));
    EXPECT_EQ (content->userProfile->userFile, anna);
    EXPECT_EQ (content->userProfile->username, "Anna");
    EXPECT_TRUE (screen.isVisible());
    EXPECT_EQ (usersMasterFile.loadFileAsString(), settingsBefore)
        << "neither \"lastUser\" nor \"lastSavedDirectory\" moves";
    // The failed save leaves no partial or temporary file either.
    EXPECT_EQ (locked.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // Anna's progress still goes to her own file.
    content->userProfile->setCurrentLesson ("A", "a2");
    // Read back from disk: the profile must still be tied to Anna's file, not to the one that
    // could not be written.
    EXPECT_EQ (readXml (anna)->getStringAttribute ("currentLesson"), "a2");
}

TEST_F (CreateNewUserTest, WithoutItsCourseNoUserIsMadeAndNothingIsAsked)
{
    // contentFolder is joined as plain text, so it has to end with a separator.
    ASSERT_TRUE (juce::File (contentFolder + "Challenges/The Groundwork/Master.xml").deleteFile());
    const auto settingsBefore = usersMasterFile.loadFileAsString();

    ModalScript script;     // no dialog is expected
    EXPECT_FALSE (content->createNewUser (true, false));

    ASSERT_EQ (boxes.size(), 1);
    EXPECT_EQ (boxes[0].title, "The course could not be read");
    EXPECT_TRUE (fileRequests.isEmpty());
    EXPECT_EQ (usersMasterFile.loadFileAsString(), settingsBefore);
    // No user was open before, and the failed attempt leaves no half-made one behind.
    EXPECT_EQ (content->userProfile->props, nullptr);
}

TEST_F (CreateNewUserTest, TheMenusAreOffWhileTheDialogIsUp)
{
    // MainWindow brings its own content component, so the fixture's is removed first and the two
    // never exist together.
    content.reset();
    MainWindow window;
    auto& shell = window.getContent();
    shell.cancelPendingUpdate();

    // Starts as true, so that a dialog handler that never ran makes the test fail.
    bool menusWhileUp = true;
    ModalScript script;
    script.then<UserWindow> ([&] (UserWindow& w)
    {
        // Has to be read inside the handler, the only moment at which the dialog is up.
        menusWhileUp = window.getCommandEnables().menusEnabled;
        EXPECT_TRUE (w.isUsingNativeTitleBar()) << "from the menu: the platform's title bar";
        w.closeButtonPressed();
    });

    EXPECT_FALSE (shell.createNewUser (true, true));
    EXPECT_TRUE (script.isDone());
    EXPECT_FALSE (menusWhileUp);
    // The enables are fetched afresh, to show that closing the dialog, even without a user made,
    // turns the menus on again.
    EXPECT_TRUE (window.getCommandEnables().menusEnabled);
}

TEST_F (CreateNewUserTest, FromTheMenuALessonIsLeftFirstAndTheWayHomeShowsAsLoading)
{
    content.reset();
    installWoodblock();
    MainWindow window;
    auto& shell = window.getContent();
    skipStart (shell);
    giveAudioOutput (shell);        // the introduction is offered at the end
    const auto anna = writeUser ("Anna.tql", userFileText ("username=\"Anna\""));
    ASSERT_TRUE (shell.openUserFile (anna, true));
    // Opening Anna starts loading her pack on a timer; the test waits so that this is over before
    // a lesson is shown.
    ASSERT_TRUE (pumpUntil ([&] { return ! shell.isTimerRunning (TopComponent::packLoadingTimer); })) << "Anna's pack";

    // A started lesson asks; "cancel" keeps it, and no dialog opens.
    auto& lesson = showModule (shell, lessonModule);
    // Marks the lesson as one with progress to lose, which is what brings up the question.
    lesson.resumable = true;
    {
        // An empty script in a block of its own: it expects no dialog, and it is gone before the
        // script for the second attempt is made.
        ModalScript noDialog;
        answers = { MyAlertWindow::Answer::no };
        // With false as its second argument the command runs before invokeDirectly returns, so the
        // checks can follow directly. The result says that the command was carried out, not that a
        // user was made.
        ASSERT_TRUE (window.getCommandManager().invokeDirectly (CommandIDs::newUser, false));
        EXPECT_EQ (shell.currentModule.get(), &lesson);
        EXPECT_EQ (boxTitles(), juce::StringArray ({ "Are you sure you want to create a New User?" }));
    }

    // "yes" goes Home before the dialog opens.
    int kindDuringTheDialog = 0;
    ModalScript script;
    script.then<UserWindow> ([&] (UserWindow& w)
    {
        // Noted before the dialog is answered, because Home is also where the new user ends up and
        // a later look could not tell when the switch happened.
        kindDuringTheDialog = shell.moduleType;
        enterNewUser ("Cleo") (w);
    });
    fileAnswers = { users.getChildFile ("Cleo.tql") };
    ASSERT_TRUE (window.getCommandManager().invokeDirectly (CommandIDs::newUser, false));

    EXPECT_TRUE (script.isDone());
    EXPECT_EQ (kindDuringTheDialog, homeModule);
    EXPECT_EQ (shell.userProfile->username, "Cleo");
    EXPECT_TRUE (shell.statusText.startsWith ("Loading"));

    // The animation ends on Home, greeting the new user.
    ASSERT_TRUE (pumpUntil ([&] { return shell.statusText.startsWith ("Hey"); }));
    EXPECT_EQ (shell.statusText, "Hey Cleo");
    EXPECT_EQ (shell.moduleType, homeModule);
    EXPECT_FALSE (shell.isTimerRunning (TopComponent::newUserTimer));
    // Read from the file, so the mark has been saved and not just set in memory.
    EXPECT_EQ (readXml (users.getChildFile ("Cleo.tql"))->getStringAttribute ("introVidWatched"), "true")
        << "then the introduction, for a user who wants help videos";
}

TEST_F (CreateNewUserTest, StatisticsStartForTheNewUserOnlyWithConsent)
{
    for (const auto consent : { "true", "" })
    {
        // Consent is changed in the settings held in memory; the file on disk is not touched here.
        usersMasterXml->setAttribute ("analyticsOK", consent);
        // The consent text is part of the file name, so each round saves to a file of its own, the
        // first to "Statstrue.tql".
        fileAnswers = { users.getChildFile (juce::String ("Stats") + consent + ".tql") };
        // The rounds share one profile, and the first leaves this flag set; without the reset the
        // second could not show that statistics stayed off.
        content->userProfile->analyticsStarted = false;

        // A new recorder in each round, made before the user is, so that it catches the "startup"
        // event and holds none from the round before.
        ScopedUsageEventRecorder recorder;
        ASSERT_TRUE (create (enterNewUser ("Stats"), false)) << consent;

        const bool allowed = juce::String (consent) == "true";
        EXPECT_EQ (content->userProfile->analyticsStarted, allowed) << consent;
        EXPECT_EQ (recorder.getNames().contains ("startup"), allowed) << recorder.getNames().joinIntoString (", ");
    }
}
