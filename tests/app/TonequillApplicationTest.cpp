/*
 * Exercises quitting through systemRequestedQuit with a real main window, and checks the reported
 * name and version. The fixture builds the application and window by hand, opens a resumable
 * lesson and answers each alert with no, counting the quit question by its title. That question
 * arrives later through the message loop, so a test must pump messages before the counter tells it
 * anything.
 */
#include <gtest/gtest.h>
#include "app/TonequillApplication.h"
#include "app/window/MainWindow.h"
#include "content/ContentTestSupport.h"
#include "ui/alerts/MyAlertWindow.h"

using namespace tonequill;

namespace
{
    class QuitTest : public test::ContentTest
    {
    protected:
        // The application object stands in for the one the framework makes at start.
        std::unique_ptr<TonequillApplication> application;
        int quitQuestions = 0;
        std::unique_ptr<ScopedAlertResponder> responder;

        void SetUp() override
        {
            ContentTest::SetUp();
            application = std::make_unique<TonequillApplication>();
            application->mainWindow = std::make_unique<MainWindow>();
            // An update still pending from building the content would otherwise run once a test
            // pumps messages.
            application->mainWindow->getContent().cancelPendingUpdate();

            // A started lesson, so that quitting asks; every answer is "cancel".
            showModule (application->mainWindow->getContent(), lessonModule).resumable = true;
            responder = std::make_unique<ScopedAlertResponder> ([this] (const MyAlertWindow::Request& request)
            {
                if (request.title == "Are you sure you want to quit Tonequill?")
                    ++quitQuestions;
                return MyAlertWindow::Answer::no;
            });
        }

        void TearDown() override
        {
            // The responder's callback uses this fixture's counter, so it goes first; the
            // application and its window follow before the base class tears down.
            responder.reset();
            application.reset();
            ContentTest::TearDown();
        }
    };
}

TEST_F (QuitTest, AQuitClosesEveryModalDialogFirstAndAsksOnceTheyHaveGone)
{
    juce::Component lower, upper;
    // enterModalState returns at once, unlike a modal loop, so both can be stacked here, with
    // upper on top.
    lower.enterModalState (false);
    upper.enterModalState (false);
    ASSERT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 2);

    application->systemRequestedQuit();

    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "both boxes, at once";
    EXPECT_EQ (quitQuestions, 0) << "the question waits for the dialogs to unwind";

    ASSERT_TRUE (pumpUntil ([this] { return quitQuestions > 0; }));
    pumpFor (700);   // and it is not asked again

    EXPECT_EQ (quitQuestions, 1);
    EXPECT_NE (application->mainWindow->getContent().currentModule, nullptr) << "cancel keeps the lesson";
}

TEST_F (QuitTest, AQuitWhileAScreenIsBuiltDoesNothingAndIsNotRepeated)
{
    moduleLoading = true;
    application->systemRequestedQuit();
    pumpFor (700);
    EXPECT_EQ (quitQuestions, 0);

    // With the flag down, only the missing window can hold the question back, so this half tests a
    // second reason for silence.
    moduleLoading = false;
    application->mainWindow.reset();
    application->systemRequestedQuit();   // no window: nothing to ask
    EXPECT_EQ (quitQuestions, 0);
}

TEST (TonequillApplication, NamesItselfAndItsVersion)
{
    TonequillApplication application;
    EXPECT_EQ (application.getApplicationName(), "Tonequill");
    // This equals versionToString (kTonequillVersion), which cuts 16503 into "1", "6" and "503".
    EXPECT_EQ (application.getApplicationVersion(), "1.6.503");
}
