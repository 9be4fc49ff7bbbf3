/*
 * Checks how the program starts and how it lets a screen be left, working on real TopComponent and
 * MainWindow objects. Settings, content files and environment are put in place before an object is
 * built, because its constructor already reads the settings and picks the start request. Tests of
 * the constructor alone then cancel the pending start-up update; tests of the whole start run the
 * message loop until the window is visible. Message boxes are answered and kept by a BoxRecorder,
 * which has to exist before the step that may ask.
 */
#include <gtest/gtest.h>
#include "ModalScript.h"
#include "UserTestSupport.h"
#include "app/settings/ProgramValues.h"
#include "app/window/MainWindow.h"
#include "engine/playback/Metronome.h"
#include "ui/alerts/MyAlertWindow.h"

using namespace tonequill;

namespace
{
    using test::BoxRecorder;

    class TopComponentTest : public test::ContentTest
    {
    protected:
        // A failed ASSERT_TRUE returns from this helper alone: the test is marked as failed but
        // its next lines still run.
        void writeSettingsText (const juce::String& text)
        {
            ASSERT_TRUE (usersMasterFile.getParentDirectory().createDirectory());
            ASSERT_TRUE (usersMasterFile.replaceWithText (text));
        }
    };
}

TEST_F (TopComponentTest, TheSettingsFileDecidesTheStartRequest)
{
    // Null settings mean that no file is written. A file that exists but is cut off or has another
    // root counts as a first run and is moved aside; a missing file is a first run with nothing to
    // move. A "users" root without lastUser asks for a new user, one naming Ann.tql asks to load
    // it.
    struct Case { const char* settings; bool firstRun, loadLastUser, newUser, movedAside; };
    const Case cases[] {
        { nullptr,                                        true,  false, false, false },
        { "<users lastUser=\"\"/>",                       false, false, true,  false },
        { "<users/>",                                     false, false, true,  false },
        { "<users lastUser=\"/home/ann/Ann.tql\"/>",      false, true,  false, false },
        { "<users lastUser=\"/home/ann/Ann.tql\"",        true,  false, false, true },    // cut off
        { "<props lastUser=\"/home/ann/Ann.tql\"/>",      true,  false, false, true },    // not a settings file
    };

    for (const auto& c : cases)
    {
        // Removes the whole folder, so no case can read the settings of the one before;
        // writeSettingsText makes it again.
        usersMasterFile.getParentDirectory().deleteRecursively();
        if (c.settings != nullptr)
            writeSettingsText (c.settings);

        TopComponent content (nullptr);
        // The start-up update acts on these flags and uses up firstRun, so it is cancelled to read
        // them as the constructor left them.
        content.cancelPendingUpdate();

        const auto what = juce::String (c.settings != nullptr ? c.settings : "no settings file");
        EXPECT_EQ (content.firstRun, c.firstRun) << what;
        EXPECT_EQ (content.loadLastUser, c.loadLastUser) << what;
        EXPECT_EQ (content.newUser, c.newUser) << what;
        EXPECT_FALSE (content.loadUserRequested);
        EXPECT_EQ (content.settingsMovedAside.existsAsFile(), c.movedAside) << what;

        if (c.movedAside)
        {
            // The moved file keeps the unreadable text unchanged, and no half-read document stays
            // in memory.
            EXPECT_EQ (content.settingsMovedAside.loadFileAsString(), juce::String (c.settings));
            EXPECT_EQ (usersMasterXml, nullptr);
        }
    }
}

TEST_F (TopComponentTest, TheStartReportsAMovedSettingsFileAndMissingContentOnceThenShowsTheWindow)
{
    // Cut off on purpose, which brings the first box; the woodblock file is not installed, which
    // brings the second.
    writeSettingsText ("<users");
    BoxRecorder boxes;

    // The start is a first run: its new user is saved where the test says.
    test::ScopedHomeFolder home (root.getChildFile ("home"));
    test::installCoreCourse();
    ScopedFileDialogResponder files ([this] (const FileDialogRequest&) { return root.getChildFile ("Anna.tql"); });
    test::ModalScript script;
    // Queued before the message loop runs, since the new-user dialog opens during the pumpUntil
    // below and needs its answer ready. The true turns the help videos off.
    script.then<UserWindow> (test::enterNewUser ("Anna", true));

    MainWindow window;
    auto& content = window.getContent();
    test::DeviceDialogRecorder dialog;
    dialog.attach (content);
    giveAudioOutput (content);

    // The start-up update, then timer 0 after 300 ms.
    ASSERT_TRUE (pumpUntil ([&] { return window.isVisible(); }));

    // ASSERT, because the lines below index both entries.
    ASSERT_EQ (boxes.asked.size(), 2u);
    EXPECT_EQ (boxes.asked[0].title, "Your settings could not be read");
    EXPECT_TRUE (boxes.asked[0].message.contains (content.settingsMovedAside.getFullPathName()));
    EXPECT_EQ (boxes.asked[1].title, "Tonequill's content is missing");
    EXPECT_TRUE (boxes.asked[1].message.contains (getWoodblockFile().getFullPathName()));
    EXPECT_FALSE (content.firstRun);
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (content.getWidth(), 665);

    // Later updates (help videos closing) do not repeat the report.
    content.handleAsyncUpdate();
    EXPECT_EQ (boxes.asked.size(), 2u);
}

TEST_F (TopComponentTest, WithItsContentInPlaceTheProgramStartsWithoutAQuestion)
{
    // Everything the start could ask about is settled here: the woodblock file is there, the user
    // file needs no migration, and the settings can be read and name that user.
    installWoodblock();
    const auto anna = root.getChildFile ("Anna.tql");
    ASSERT_TRUE (anna.replaceWithText (test::userFileText ("username=\"Anna\"")));
    writeSettingsText ("<users lastUser=\"" + anna.getFullPathName() + "\"/>");
    BoxRecorder boxes;
    MainWindow window;
    test::DeviceDialogRecorder dialog;
    dialog.attach (window.getContent());
    giveAudioOutput (window.getContent());

    ASSERT_TRUE (pumpUntil ([&] { return window.isVisible(); }));
    EXPECT_TRUE (boxes.asked.empty()) << boxes.titles().joinIntoString (", ");
}

TEST_F (TopComponentTest, AnAdjustmentsFileRenamesTheWindowBeforeItIsShown)
{
    ASSERT_TRUE (juce::File (contentFolder + "Demo Adjustments").createDirectory());
    // The first tag differs only in case, so a lookup that ignored case would find "Wrong" before
    // the right title.
    ASSERT_TRUE (juce::File (contentFolder + "Demo Adjustments/Master.xml")
                     .replaceWithText ("<adjustments><WINDOWTITLE name=\"Wrong\"/><windowTitle name=\"Tonequill Demo\"/></adjustments>"));
    MainWindow window;
    window.getContent().cancelPendingUpdate();

    EXPECT_EQ (window.getName(), "Tonequill Demo");
    EXPECT_FALSE (window.isVisible());
}

TEST_F (TopComponentTest, TheSupportAddressOfEveryMessageComesFromTheServiceSettings)
{
    writeSettingsText ("<users lastUser=\"\"><services supportEmail=\"help@settings.test\"/></users>");
    {
        // Each window lives in its own block, so the first is gone before the second is built and
        // reads the address afresh.
        MainWindow window;
        window.getContent().cancelPendingUpdate();
        EXPECT_EQ (supportEmailAddress, "help@settings.test");
    }

    // The settings file still holds its own address, so this shows that the environment wins over
    // it.
    setenv ("TONEQUILL_SUPPORT_EMAIL", "help@environment.test", 1);
    {
        MainWindow window;
        window.getContent().cancelPendingUpdate();
        EXPECT_EQ (supportEmailAddress, "help@environment.test");
    }
    // The environment belongs to the whole process and would reach later tests. The checks above
    // are EXPECTs, so a failed one still gets here.
    unsetenv ("TONEQUILL_SUPPORT_EMAIL");
}

TEST_F (TopComponentTest, AMachineWithoutADisplayStartsAllTheSame)
{
    installWoodblock();
    // The display list belongs to the process-wide Desktop and is handed out as const; it is
    // emptied here and must be put back before the test ends.
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    const auto saved = displays.displays;
    displays.displays.clear();
    // -1 is neither result expected below, so the zeros prove that the start wrote both values.
    mainDisplayWidth = mainDisplayHeight = -1;

    {
        MainWindow window;
        auto& content = window.getContent();
        content.cancelPendingUpdate();
        // Timer 0 is what shows the window; calling it directly needs no message loop and no 300
        // ms wait.
        content.timerCallback (0);

        EXPECT_EQ (mainDisplayWidth, 0);
        EXPECT_EQ (mainDisplayHeight, 0);
        EXPECT_TRUE (window.isVisible());
        EXPECT_EQ (window.getWidth(), 665);
    }

    displays.displays = saved;
    // A second component measures again after the list is restored. The check reads the first
    // saved display, so the test needs a machine that has one.
    TopComponent content (nullptr);
    content.cancelPendingUpdate();
    EXPECT_EQ (mainDisplayWidth, saved.getReference (0).totalArea.getWidth());
    EXPECT_GT (mainDisplayHeight, 0);
}

TEST_F (TopComponentTest, TheLeaveQuestionAsksOnlyWhereThereIsSomethingToLose)
{
    TopComponent content (nullptr);
    content.cancelPendingUpdate();

    EXPECT_TRUE (content.confirmLeaveModule ("Are you sure you want to quit Tonequill?", false, false))
        << "no screen yet";

    // A Lesson asks only when it is resumable and unfinished: (false, true) asks, (true, true) and
    // (false, false) do not. A Quiz asks until it is finished, the synth even when finished is
    // set, Home and a Task not at all.
    struct Case
    {
        const char* screen;
        int kind;
        bool finished, resumable;
        const char* message;    // null: no question
    };
    const Case cases[] {
        { "Home",                     homeModule,       false, false, nullptr },
        { "a Task",                   taskModule,       false, true,  nullptr },
        { "the standalone synth",     standaloneModule, true,  false, "You will lose any unsaved settings" },
        { "a started Lesson",         lessonModule,     false, true,  "Your progress will be saved and you can resume later." },
        { "a finished Lesson",        lessonModule,     true,  true,  nullptr },
        { "a Lesson not yet begun",   lessonModule,     false, false, nullptr },
        { "an unfinished Quiz",       quizModule,       false, false, "You haven't finished so you'll have to start over." },
        { "a finished Quiz",          quizModule,       true,  false, nullptr },
    };

    for (const auto& c : cases)
    {
        // Every screen is tried with all three answers; dismissing the box must count as cancel.
        for (const auto answer : { MyAlertWindow::Answer::yes, MyAlertWindow::Answer::no, MyAlertWindow::Answer::dismissed })
        {
            auto& module = showModule (content, c.kind);
            module.finished = c.finished;
            module.resumable = c.resumable;
            BoxRecorder boxes;
            boxes.answer = answer;

            const auto leave = content.confirmLeaveModule ("Are you sure you want to quit Tonequill?", false, false);

            if (c.message == nullptr)
            {
                EXPECT_TRUE (leave) << c.screen;
                EXPECT_TRUE (boxes.asked.empty()) << c.screen;
                continue;
            }

            ASSERT_EQ (boxes.asked.size(), 1u) << c.screen;
            EXPECT_EQ (boxes.asked[0].title, "Are you sure you want to quit Tonequill?");
            EXPECT_EQ (boxes.asked[0].message, c.message);
            EXPECT_EQ (boxes.asked[0].yesKeyword, "yes");
            EXPECT_EQ (boxes.asked[0].noKeyword, "cancel");
            EXPECT_EQ (leave, answer == MyAlertWindow::Answer::yes) << c.screen;
            // The screen gives up the keyboard focus before the box and takes it back afterwards,
            // whatever the answer, yes included.
            EXPECT_EQ (module.keyboardFocusWishes, juce::Array<bool> ({ false, true })) << c.screen;
        }
    }
}

TEST_F (TopComponentTest, TheCloseButtonAsksFromAStartedLessonAndDoesNothingWhileAScreenIsBuilt)
{
    MainWindow window;
    auto& content = window.getContent();
    content.cancelPendingUpdate();
    auto& lesson = showModule (content, lessonModule);
    // Resumable and not finished is the state in which a Lesson asks.
    lesson.resumable = true;
    // Switched on beforehand, so that the check after cancel can tell whether leaving had begun.
    window.setSendScoreEnabled (true);

    {
        BoxRecorder boxes;
        boxes.answer = MyAlertWindow::Answer::no;
        window.closeButtonPressed();

        ASSERT_EQ (boxes.asked.size(), 1u);
        EXPECT_EQ (boxes.asked[0].title, "Are you sure you want to quit Tonequill?");
        // Compares addresses: a rebuilt lesson of the same kind would fail.
        EXPECT_EQ (content.currentModule.get(), &lesson) << "cancel keeps the lesson as it was";
        EXPECT_EQ (content.moduleType, lessonModule);
        EXPECT_TRUE (window.getCommandEnables().sendScoreEnabled);
    }

    {
        // The same lesson asked a moment ago, so the silence here comes from this flag alone.
        moduleLoading = true;
        BoxRecorder boxes;
        window.closeButtonPressed();
        EXPECT_TRUE (boxes.asked.empty());
    }
}
