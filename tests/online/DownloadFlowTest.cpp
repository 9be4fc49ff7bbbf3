// Download Lesson Packs from the menu, against the local web service: the
// catalogue request with its "Connecting" line, the window with one row per
// pack while the menus are off, a download whose title-bar close only
// warns, the packs selected once the window has closed, the automatic
// start, no connection and an error page for a catalogue.

#include <gtest/gtest.h>
#include "../app/content/ContentTestSupport.h"
#include "LocalWebService.h"
#include "app/settings/ProgramFlags.h"
#include "app/settings/SettingsDocuments.h"
#include "app/window/MainWindow.h"
#include "online/DownloadWindow.h"
#include "online/PackIndex.h"

using namespace tonequill;

namespace
{
    // The tests here start in one of two ways. Some invoke the menu command and wait for the
    // service's reply; others hand a reply straight to onlineConnectorFinished, which returns only
    // after the window has closed. Except in the last test, downloadWindowRunner is replaced, so
    // no modal loop runs and the test itself presses the buttons.
    class DownloadFlow : public test::ContentTest
    {
    protected:
        const test::LocalWebService& service = test::LocalWebService::get();
        std::unique_ptr<MainWindow> window;
        TopComponent* content = nullptr;
        std::vector<MyAlertWindow::Request> boxes;
        // Answers every alert with yes and keeps the request, so that no box waits for a user. It
        // is declared after boxes and so is destroyed before the vector it writes to.
        ScopedAlertResponder responder { [this] (const MyAlertWindow::Request& request)
                                         {
                                             boxes.push_back (request);
                                             return MyAlertWindow::Answer::yes;
                                         } };
        std::vector<LessonPackSelection> selected;
        int windowsOpened = 0;

        void SetUp() override
        {
            ContentTest::SetUp();
            ASSERT_TRUE (service.isRunning()) << service.whyNotRunning();
            ASSERT_TRUE (createSettingsFile());
            // The environment belongs to the whole process, so TearDown has to remove this again.
            setenv ("TONEQUILL_TIMEOUT_MS", "4000", 1);
            window = std::make_unique<MainWindow>();
            content = &window->getContent();
            skipStart (*content);
            // Records what would be selected instead of opening the pack, so the tests can count
            // the selections and see their arguments.
            content->lessonPackSelector = [this] (const juce::String& pack, bool showLoading)
            {
                selected.push_back ({ pack, showLoading });
            };
        }

        void TearDown() override
        {
            // The window goes first, while the members its callbacks write to still exist and
            // before the base class clears up. From here on, content points to nothing.
            window.reset();
            lastDownloadedPack = {};
            unsetenv ("TONEQUILL_INFO_BASE");
            unsetenv ("TONEQUILL_TIMEOUT_MS");
            ContentTest::TearDown();
        }

        // The options become part of the service's address, several of them joined by slashes, so
        // each test chooses how the service behaves. Call it before anything is requested.
        void useService (const juce::String& options)
        {
            setenv ("TONEQUILL_INFO_BASE", service.base (options).toRawUTF8(), 1);
        }

        /** The window is driven by `drive` in place of the user, then hidden. */
        void whileWindowOpen (std::function<void (DownloadWindow&)> drive)
        {
            // drive is copied, because this runner is called long after whileWindowOpen has
            // returned. Whatever drive captures by reference must live until then, which is why
            // the tests wait for the window before they end.
            content->downloadWindowRunner = [this, drive] (DownloadWindow& downloadWindow)
            {
                ++windowsOpened;
                EXPECT_FALSE (window->getCommandEnables().menusEnabled);
                downloadWindow.setVisible (true);
                drive (downloadWindow);
                // With no download running, the title-bar close hides the window. A drive that
                // starts a download must therefore wait for its end, or this close would only
                // bring up the warning.
                downloadWindow.closeButtonPressed();
                EXPECT_FALSE (downloadWindow.isVisible());
            };
        }

        // The false makes the call synchronous, so the command has already run when this returns.
        bool invokeCommand()
        {
            return window->getCommandManager().invokeDirectly (downloadLessonPacks, false);
        }

        /** Runs the message loop until the condition holds, for at most 30 s (a
            sanitizer's build is slow). */
        static bool waitFor (const std::function<bool()>& condition)
        {
            const auto end = juce::Time::getMillisecondCounter() + 30000;
            // Timers, posted clicks and the replies handled on the message thread only get through
            // while the loop runs, so it is given slices of 5 ms between the looks at the
            // condition.
            while (! condition() && juce::Time::getMillisecondCounter() < end)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
            // Asking once more counts a condition that came true during the last slice.
            return condition();
        }

        /** A click, delivered (triggerClick posts it), and then what it should start. */
        static bool click (juce::Button& button, const std::function<bool()>& started)
        {
            EXPECT_TRUE (button.isEnabled()) << button.getName();
            button.triggerClick();
            // Waiting for the start matters: right after the click the row is still idle, and
            // waitUntilIdle would return at once, before anything had happened.
            return waitFor (started);
        }

        static bool waitUntilIdle (DownloadItemComponent& row)
        {
            // The end of the download alone is not enough. Both timers must have stopped and the
            // button must be back as well, so that the row's state is final when a test reads it.
            return waitFor ([&row]
            {
                return ! row.isDownloadRunning() && row.primaryButton.isEnabled()
                       && ! row.isTimerRunning (DownloadItemComponent::progressTimer)
                       && ! row.isTimerRunning (DownloadItemComponent::removalTimer);
            });
        }

        /** The catalogue with the plain pack's films named "Launch", as a reply. */
        juce::String launchCatalogue (const juce::String& options = "packs=plain")
        {
            // Starts from the service's real reply, so that everything except the one name is what
            // the program would receive.
            auto index = parsePackIndex (juce::URL (service.base (options) + "/scripts/app/infoRetriever.php")
                                             .readEntireTextStream());
            EXPECT_NE (index, nullptr);
            // This is the first item in the second group of the first pack.
            index->getChildElement (0)->getChildElement (1)->getChildElement (0)->setAttribute ("name", "Launch");
            return index->toString();
        }
    };
}

TEST_F (DownloadFlow, TheMenuCommandConnectsThenOpensTheWindowWithOneRowPerPack)
{
    useService ("packs=plain,extras");
    int rows = 0;
    whileWindowOpen ([&rows] (DownloadWindow& downloadWindow)
    {
        rows = downloadWindow.getContent().getList().getNumRows();
        EXPECT_EQ (downloadWindow.getContent().getWidth(), 992);
        EXPECT_EQ (downloadWindow.getContent().getHeight(), 650);
        EXPECT_EQ (downloadWindow.getName(), "Download");
    });

    // The command only starts the request. The status line can be read here because the reply is
    // not handled until waitFor runs the message loop.
    ASSERT_TRUE (invokeCommand());
    EXPECT_TRUE (content->statusLabel->getText().startsWith ("Connecting"));
    // The runner does all its work inside this wait, so rows is filled in by the time it returns.
    ASSERT_TRUE (waitFor ([this] { return windowsOpened == 1; }));

    EXPECT_EQ (rows, 2);
    // The runner saw the menus off, so this shows that they come back after the window.
    EXPECT_TRUE (window->getCommandEnables().menusEnabled);
    EXPECT_TRUE (boxes.empty());
    EXPECT_TRUE (selected.empty());   // the user's section is still there, and nothing was downloaded

    const auto log = getDownloadLogFolder().getChildFile (kDownloadListLogName).loadFileAsString();
    EXPECT_TRUE (log.contains ("DownloadWindow"));
    EXPECT_TRUE (log.contains ("Groundwork Extras"));   // the whole reply
}

TEST_F (DownloadFlow, ADownloadGoesOnThroughTheTitleBarCloseAndItsPackIsSelectedAfterwards)
{
    // The items are sent slowly, so that the download is still running when the close button is
    // pressed.
    useService ("packs=plain/items=throttle/rate=4096/interval=50");
    whileWindowOpen ([this] (DownloadWindow& downloadWindow)
    {
        auto& row = *downloadWindow.getContent().getList().findRow ("Plain Pack");
        ASSERT_TRUE (click (row.primaryButton, [&row] { return row.isDownloadRunning(); }));

        downloadWindow.closeButtonPressed();   // while it downloads: the warning
        EXPECT_TRUE (downloadWindow.isVisible());
        // A failed ASSERT in this lambda leaves only the lambda, not the test, so the checks after
        // the window still run.
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].title, "Please wait until finished downloading");

        // Still downloading after the warning, the row must reach its end as if the close had not
        // been pressed.
        ASSERT_TRUE (waitUntilIdle (row));
        EXPECT_EQ (row.getState(), PackState::installed);
    });

    // Goes round the menu and the request. The window opens and closes within this call, so the
    // checks below need no waiting.
    content->onlineConnectorFinished ("launchDownload", launchCatalogue ("packs=plain/items=throttle/rate=4096/interval=50"));

    EXPECT_EQ (windowsOpened, 1);
    ASSERT_EQ (selected.size(), 1u);
    EXPECT_EQ (selected[0].pack, "Plain Pack");
    EXPECT_TRUE (selected[0].showLoading);
    // The name is cleared once it has been used, so the next closing of the window would not
    // select the pack again.
    EXPECT_TRUE (lastDownloadedPack.isEmpty());
    EXPECT_TRUE (getInstalledLessonPacks().contains ("Plain Pack"));
}

TEST_F (DownloadFlow, RemovingTheCurrentPackSelectsTheGroundworkAfterwards)
{
    // The user is in the very pack that is about to be removed, so there has to be another one to
    // go to.
    giveUser (*content, "<props username=\"Ann\" currentSection=\"Plain Pack\"/>");
    useService ("packs=plain");
    whileWindowOpen ([] (DownloadWindow& downloadWindow)
    {
        auto& row = *downloadWindow.getContent().getList().findRow ("Plain Pack");
        ASSERT_TRUE (click (row.primaryButton, [&row] { return row.isDownloadRunning(); }));
        ASSERT_TRUE (waitUntilIdle (row));
        ASSERT_EQ (row.getState(), PackState::installed);
        // The same button downloads a pack that is missing and removes one that is installed, so
        // the row must be idle and installed before this click.
        ASSERT_TRUE (click (row.primaryButton, [&row] { return row.isTimerRunning (DownloadItemComponent::removalTimer); }));   // "remove"
        ASSERT_TRUE (waitUntilIdle (row));
        EXPECT_EQ (row.getState(), PackState::notDownloaded);
        EXPECT_FALSE (juce::File (contentFolder).getChildFile ("Challenges/Plain Pack").exists());
    });

    content->onlineConnectorFinished ("launchDownload", launchCatalogue());

    // The download and the removal together lead to one selection, made after the window has
    // closed, and it is not the pack that has gone.
    ASSERT_EQ (selected.size(), 1u);   // Launch arrived, and went with the pack
    EXPECT_EQ (selected[0].pack, "The Groundwork");
    EXPECT_FALSE (selected[0].showLoading);
}

TEST_F (DownloadFlow, ThePackAfterTheMarkStartsByItself)
{
    useService ("packs=plain,extras");
    bool started = false;
    whileWindowOpen ([&started] (DownloadWindow& downloadWindow)
    {
        auto& row = *downloadWindow.getContent().getList().findRow ("Plain Pack");
        // Nothing is clicked: the name after ### in the call below is what starts this row.
        started = waitFor ([&row] { return row.getState() == PackState::installed && ! row.isDownloadRunning(); });
        // The other pack on the list must not start along with it.
        EXPECT_EQ (downloadWindow.getContent().getList().findRow ("Groundwork Extras")->getState(), PackState::notDownloaded);
    });

    const auto reply = juce::URL (service.base ("packs=plain,extras") + "/scripts/app/infoRetriever.php").readEntireTextStream();
    content->onlineConnectorFinished ("launchDownload###Plain Pack", reply);
    EXPECT_TRUE (started);
}

TEST_F (DownloadFlow, NoConnectionShowsOnlyTheAlertAndAnErrorPageAWindowWithoutRows)
{
    setenv ("TONEQUILL_INFO_BASE", service.closedBase().toRawUTF8(), 1);
    // The runner is set although no window should open, so that one which did would be counted.
    whileWindowOpen ([] (DownloadWindow&) {});
    ASSERT_TRUE (invokeCommand());
    ASSERT_TRUE (waitFor ([this] { return ! boxes.empty(); }));
    EXPECT_EQ (boxes[0].title, "There was a problem connecting online");
    // Leaves time for a window that might still come after the alert; checking at once could miss
    // it.
    pumpFor (200);
    EXPECT_EQ (windowsOpened, 0);
    EXPECT_TRUE (selected.empty());

    // Forgets the first alert, so that the last check speaks for the error page alone.
    // windowsOpened is still 0, so the wait for 1 below holds for this part too.
    boxes.clear();
    useService ("index=500");
    bool problemShown = false;
    // Starts at -1, so that a 0 can only have come from the list.
    int rows = -1;
    whileWindowOpen ([&] (DownloadWindow& downloadWindow)
    {
        rows = downloadWindow.getContent().getList().getNumRows();
        problemShown = downloadWindow.getContent().getList().problemLabel.isVisible();
    });
    ASSERT_TRUE (invokeCommand());
    ASSERT_TRUE (waitFor ([this] { return windowsOpened == 1; }));
    EXPECT_EQ (rows, 0);
    EXPECT_TRUE (problemShown);
    EXPECT_TRUE (boxes.empty());
}

TEST_F (DownloadFlow, TheRealWindowRunsModallyUntilItIsHidden)
{
    useService ("packs=plain,extras");
    bool shown = false, modal = false;
    // Declared before it is assigned, because the lambda passes itself to the timer again. It
    // captures by reference, which works because this function does not go on until the window is
    // hidden.
    std::function<void()> closeWhenOpen;
    closeWhenOpen = [&]
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        {
            // The main window is a top-level window too, so the type decides which one to act on.
            if (auto* downloadWindow = dynamic_cast<DownloadWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            {
                shown = downloadWindow->isShowing();
                modal = downloadWindow->isCurrentlyModal();
                const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots");
                folder.createDirectory();
                juce::FileOutputStream out (folder.getChildFile ("download-window-modal.png"));
                // A JUCE file stream opens at the end of an existing file, and truncate() cuts at
                // the current position. Going to 0 first therefore empties an old screenshot;
                // otherwise the new image would be added after it.
                out.setPosition (0);
                out.truncate();
                juce::PNGImageFormat().writeImageToStream (downloadWindow->createComponentSnapshot (downloadWindow->getLocalBounds()), out);
                // The click is only posted, so this callback finishes before the window closes.
                downloadWindow->getContent().closeButton.triggerClick();
                return;
            }
        }
        // The window is not open yet, so it looks again in 50 ms. After the click it returns
        // without setting another timer.
        juce::Timer::callAfterDelay (50, closeWhenOpen);
    };
    // This must be set before the call below, which blocks; the modal window's own message loop
    // then delivers the timer.
    juce::Timer::callAfterDelay (200, closeWhenOpen);

    const auto reply = juce::URL (service.base ("packs=plain,extras") + "/scripts/app/infoRetriever.php").readEntireTextStream();
    content->onlineConnectorFinished ("launchDownload", reply);   // returns once the window is hidden

    EXPECT_TRUE (shown);
    EXPECT_TRUE (modal);
    EXPECT_TRUE (window->getCommandEnables().menusEnabled);
}
