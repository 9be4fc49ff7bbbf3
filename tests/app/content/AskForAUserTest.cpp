// At start-up the program runs only for a user: after a cancel it asks
// whether to quit and otherwise to load a user or make a new one, as often as
// it takes, and quitting is always one answer away.

#include "UserTestSupport.h"
#include "ModalScript.h"
#include "users/UserComponent.h"
#include "users/UserWindow.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    using Answer = MyAlertWindow::Answer;

    class AskForAUserTest : public UserContentTest
    {
    protected:
        // Built anew for each case below, since a user opened by one case would still be open in
        // the next.
        std::unique_ptr<TopComponent> content;
        int quits = 0;

        void SetUp() override
        {
            UserContentTest::SetUp();
            writeSettings();
            content = std::make_unique<TopComponent> (nullptr);
            // Drops a queued update, so that the questions come from the test's own call and not
            // also from the message loop.
            content->cancelPendingUpdate();
            // Counts instead of quitting, which lets the test go on after a case that ends the
            // program.
            content->quitProgram = [this] { ++quits; };
        }

        void TearDown() override
        {
            content.reset();
            UserContentTest::TearDown();
        }
    };
}

TEST_F (AskForAUserTest, EachCancelAsksAgainUntilAUserIsOpenOrTheUserQuits)
{
    const auto ben = writeUser ("Ben.tql", userFileText ("username=\"Ben\""));
    const auto wrong = writeUser ("Wrong.tql", "<props/>");

    struct Case
    {
        const char* what;
        std::vector<Answer> answers;    // to the questions, in turn
        // An empty file stands for a cancelled dialog, and so does a list that has run out: the
        // fourth case queues no file, so its load is cancelled and the quit question comes back.
        std::vector<juce::File> files;  // chosen in the open and save dialogs, in turn
        int dialogs;                    // new-user dialogs that are answered with a name
        bool userOpen;
        juce::StringArray titles;
    };

    // Both questions carry this title, so a round of quit and load-or-new adds it twice. The last
    // case goes through two such rounds, with the wrong-file box between them.
    const juce::String needs ("Tonequill needs a user");
    const Case cases[] {
        { "quit at once",                   { Answer::yes },                          {},    0, false, { needs } },
        { "Escape quits",                   { Answer::dismissed },                    {},    0, false, { needs } },
        { "load a user",                    { Answer::no, Answer::yes },              { ben }, 0, true, { needs, needs } },
        { "load, cancel, then quit",        { Answer::no, Answer::yes, Answer::yes }, {},    0, false, { needs, needs, needs } },
        { "a wrong file, cancel, then new", { Answer::no, Answer::yes, Answer::yes, Answer::no, Answer::no },
                                            { wrong, {}, users.getChildFile ("Cleo.tql") }, 1, true,
                                            { needs, needs, "Incorrect file type", needs, needs } },
    };

    for (const auto& c : cases)
    {
        content = std::make_unique<TopComponent> (nullptr);
        content->cancelPendingUpdate();
        content->quitProgram = [this] { ++quits; };
        quits = 0;
        boxes.clear();
        answers.assign (c.answers.begin(), c.answers.end());
        fileAnswers.assign (c.files.begin(), c.files.end());

        // Filled before the call, which returns only when the questions are settled, so nothing
        // after it could answer a dialog.
        ModalScript script;
        for (int i = 0; i < c.dialogs; ++i)
            script.then<UserWindow> ([] (UserWindow& w)
            {
                w.content->page->emailText->setText ("Cleo");
                w.content->enterButton->triggerClick();
            });

        const auto open = content->askForAUser();

        EXPECT_EQ (open, c.userOpen) << c.what;
        EXPECT_EQ (content->userProfile->props != nullptr, c.userOpen) << c.what;
        EXPECT_EQ (quits, c.userOpen ? 0 : 1) << c.what;
        EXPECT_EQ (boxTitles(), c.titles) << c.what << ": " << boxTitles().joinIntoString (", ");
        EXPECT_TRUE (script.isDone()) << c.what;
        // An answer left over means that fewer boxes came up than the case foresees.
        EXPECT_TRUE (answers.empty()) << c.what;
    }

    // The two questions, as asked.
    ASSERT_GE (boxes.size(), 2);
    // The list was cleared for each case, so these are the first two boxes of the last one,
    // answered no to quitting and yes to loading.
    EXPECT_EQ (boxes[0].message, "Would you like to quit Tonequill?");
    EXPECT_EQ (boxes[0].yesKeyword, "yes");
    EXPECT_EQ (boxes[0].noKeyword, "no");
    EXPECT_EQ (boxes[1].message, "Would you like to load an existing user or make a new user?");
    EXPECT_EQ (boxes[1].yesKeyword, "load");
    EXPECT_EQ (boxes[1].noKeyword, "new");
}
