// The start with users: a first run makes the settings file and the first
// user, sets up the devices and ends on the user's Home; a later start opens
// the last user on Home; a missing or damaged last user asks how to go on.
// The main window appears only once a user is open, every start ends with it
// shown or with the program quitting, and each cancel asks again.

#include <gtest/gtest.h>
#include "UserTestSupport.h"
#include "ModalScript.h"
#include "app/settings/SettingsDocuments.h"
#include "app/window/MainWindow.h"
#include "lessons/HomeComponent.h"
#include "lessons/help/HelpVideoWindow.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    using Answer = MyAlertWindow::Answer;

    // Runs a real MainWindow against fake devices, films and dialogs. A test first fills the
    // answer queues and the ModalScript, then calls startProgram, then pumps messages until
    // started() or a quit. Nothing of the start is called directly, so the order of the steps is
    // the program's own.
    class StartUpTest : public UserContentTest
    {
    protected:
        // Held by pointer so that a test can destroy the window and start the program again in a
        // loop. The scripted lambdas read it when they run, by which time startProgram has set it.
        std::unique_ptr<MainWindow> window;
        DeviceDialogRecorder dialog;
        // Counts the calls to quitProgram. startProgram does not set it back, so a test that
        // starts the program several times and checks the count clears it itself.
        int quits = 0;

        void SetUp() override
        {
            UserContentTest::SetUp();
            installWoodblock();
        }

        void TearDown() override
        {
            // The window must go before the base fixture takes down what it set up. Left to the
            // member's destructor, it would outlive TearDown.
            window.reset();
            UserContentTest::TearDown();
        }

        /** The program's window, its start left to run, with an output device. */
        TopComponent& startProgram (std::vector<FakeDeviceInfo> outputs = { { "Stereo Out", 2 } })
        {
            installHelpFilms();
            // Building the window leaves the start itself pending on the message loop. That gives
            // the lines below time to put the fakes in, so a caller must not pump messages before
            // this method returns.
            window = std::make_unique<MainWindow>();
            auto& content = window->getContent();
            useFakeFilms (content);
            dialog.attach (content);
            // Quitting is replaced by a count, so a start that ends in a quit leaves the test
            // process running.
            content.quitProgram = [this] { ++quits; };
            useFakeType (content.deviceManager, outputs);
            return content;
        }

        /** Home is shown, greeting the open user. */
        bool homeShown() const
        {
            // The reference is good until the next window.reset(), as the content belongs to the
            // window.
            auto& content = window->getContent();
            // The null checks come before the uses they guard: currentModule before isVisible(),
            // props before the greeting is compared. While the start is still under way this
            // simply gives false, so it can be polled from the first message on.
            return content.moduleType == homeModule && content.currentModule != nullptr
                && content.currentModule->isVisible() && content.userProfile->props != nullptr
                && content.statusLabel->getText() == "Hey " + content.userProfile->username;
        }

        /** The start has run its course: the user's Home in the shown window. */
        bool started() const { return window->isVisible() && homeShown(); }

        // Builds the path without creating anything on disk, so a first run still finds no user
        // file there.
        juce::File documentsFile (const juce::String& name) const
        {
            return ScopedHomeFolder::documents().getChildFile ("Tonequill").getChildFile (name);
        }
    };
}

TEST_F (StartUpTest, AFirstRunMakesTheFirstUserSetsUpTheDevicesAndEndsOnHomeInTheShownWindow)
{
    // One pass with help videos and one without. The user files have different names, so the
    // second pass does not meet the file the first one made.
    for (const bool helpVideos : { true, false })
    {
        // The old window goes first, so that it is not running while its settings are removed.
        // Then the folder on disk and the documents in memory both go; if either stayed, the next
        // start could find a user and would not be a first run.
        window.reset();
        usersMasterFile.getParentDirectory().deleteRecursively();
        releaseSettingsDocuments();
        const auto file = documentsFile (helpVideos ? "Anna.tql" : "Ben.tql");
        fileAnswers = { file };
        fileRequests.clear();
        boxes.clear();
        // Starts false, so the check below fails both when the window is already visible and when
        // the dialog does not appear at all.
        bool hiddenDuringTheDialog = false;

        ModalScript script;
        script.then<UserWindow> ([&] (UserWindow& w)
        {
            hiddenDuringTheDialog = ! window->isVisible();
            // The second argument is true for a user without help videos, hence the negation.
            enterNewUser (file.getFileNameWithoutExtension(), ! helpVideos) (w);
        });

        // With help videos on, the introduction plays, over Home, before the
        // window appears; nothing else is offered.
        bool hiddenDuringTheIntroduction = false;
        // -1 means that no film played, which is the expected value in the pass without help
        // videos.
        int screenDuringTheIntroduction = -1;
        if (helpVideos)
            script.then<HelpVideoWindow> ([&] (HelpVideoWindow& film)
            {
                hiddenDuringTheIntroduction = ! window->isVisible();
                screenDuringTheIntroduction = window->getContent().moduleType;
                film.closeButtonPressed();
            });

        bool hiddenDuringTheDevices = false;
        dialog.openings.clear();
        // Runs while the device dialog is open. It writes to a local of this pass, so each pass
        // sets it anew before starting.
        dialog.whileOpen = [&] { hiddenDuringTheDevices = ! window->isVisible(); };

        auto& content = startProgram();
        // Waits for the script as well as for Home, so a scripted dialog that did not open fails
        // here, and remaining() tells which.
        ASSERT_TRUE (pumpUntil ([&] { return started() && script.isDone(); })) << script.remaining();

        EXPECT_TRUE (hiddenDuringTheDialog);
        // With help videos the film must have played behind a hidden window, giving true. Without
        // them no film is scripted and the flag keeps its false.
        EXPECT_EQ (hiddenDuringTheIntroduction, helpVideos);
        EXPECT_EQ (screenDuringTheIntroduction, helpVideos ? homeModule : -1) << "Home behind it";
        EXPECT_TRUE (hiddenDuringTheDevices);
        // The recorder keeps one bool per opening, true for the first set-up. A single true
        // therefore also shows that the dialog was not opened a second time.
        EXPECT_EQ (dialog.openings, juce::Array<bool> ({ true })) << "the first set-up";
        ASSERT_EQ (fileRequests.size(), 1);
        EXPECT_EQ (fileRequests[0].start, file) << "the proposal in Documents/Tonequill";

        const auto settings = readXml (usersMasterFile);
        ASSERT_NE (settings, nullptr);
        EXPECT_EQ (settings->getStringAttribute ("lastUser"), file.getFullPathName());
        EXPECT_EQ (content.userProfile->userFile, file);
        EXPECT_EQ (content.statusText, "Hey " + file.getFileNameWithoutExtension());
        EXPECT_EQ (content.guideLabel->getText(), "Click the \"Start Lesson\" button to begin.");
        // Messages run on after the start seems finished, so a late step that switched to another
        // screen would be caught by the next check.
        pumpFor (300);
        EXPECT_EQ (content.moduleType, homeModule) << "the start ends on Home, not on the synth";

        EXPECT_EQ (readXml (file)->getStringAttribute ("introVidWatched"), helpVideos ? "true" : "false");
        EXPECT_EQ (readXml (file)->getStringAttribute ("standaloneVidWatched"), "false");
        EXPECT_TRUE (boxes.isEmpty()) << boxTitles().joinIntoString (", ");
    }
}

// The pack is named by the adjustments file and found through its Master.xml and launch film under
// the content folder. All of these must be on disk before startProgram.
TEST_F (StartUpTest, AFirstRunOpensThePackTheInstallationNamesWithItsLaunchFilmOverHome)
{
    const juce::File pack (contentFolder + "Challenges/Bass/Master.xml");
    ASSERT_TRUE (pack.getParentDirectory().createDirectory());
    ASSERT_TRUE (pack.replaceWithText ("<master name=\"Bass\"/>"));
    touch (contentFolder + "Demonstrations/Bass/Launch.mp4");
    touch (contentFolder + "Demonstrations/Bass/Launch.mp3");
    ASSERT_TRUE (getAdjustmentsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (getAdjustmentsFile().replaceWithText ("<adjust><firstTimePack name=\"Bass\"/></adjust>"));

    const auto file = documentsFile ("Anna.tql");
    fileAnswers = { file };
    juce::String film;
    int screenDuringTheFilm = -1;
    ModalScript script;
    // This user has help videos turned off, yet the script expects a film: the launch film of a
    // pack does not depend on that choice.
    script.then<UserWindow> (enterNewUser ("Anna", true))
          .then<HelpVideoWindow> ([&] (HelpVideoWindow& launchFilm)
          {
              // Name and screen are read before the film is closed, as the window may not be used
              // after that.
              film = launchFilm.getName();
              screenDuringTheFilm = window->getContent().moduleType;
              launchFilm.closeButtonPressed();
          });

    auto& content = startProgram();
    ASSERT_TRUE (pumpUntil ([&] { return started() && script.isDone(); })) << script.remaining();

    // The window's name tells the films apart: "Bass" is the pack's launch film, not the
    // introduction.
    EXPECT_EQ (film, "Bass");
    EXPECT_EQ (screenDuringTheFilm, homeModule) << "the pack's Home behind it";
    // The box shows the name in capitals, while the user file checked below keeps it as "Bass".
    EXPECT_EQ (content.lessonPackBox->label.getText(), "BASS");
    const auto saved = readXml (file);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("currentSection"), "Bass");
    EXPECT_TRUE (file.loadFileAsString().contains ("<pack name=\"Bass\"/>"));
    EXPECT_TRUE (boxes.isEmpty()) << boxTitles().joinIntoString (", ");
}

TEST_F (StartUpTest, ALaterStartOpensTheLastUserWithTheStoredDevicesWithoutAsking)
{
    const auto anna = writeUser ("Anna.tql", userFileText ("username=\"Anna\""));
    writeSettings (anna.getFullPathName());
    // addChildElement takes ownership of the element, hence release(). The stored set-up is added
    // to the document in memory and must then be written out, because the documents are released
    // before the start and it has to read them from disk.
    usersMasterXml->addChildElement (juce::parseXML ("<DEVICESETUP deviceType=\"Fake\" audioOutputDeviceName=\"Second Out\"/>").release());
    ASSERT_TRUE (writeSettingsFile());
    releaseSettingsDocuments();

    ModalScript script;     // no dialog is expected
    // The stored device is the second in the list, so a start that merely took the first output
    // would fail the check on the device name.
    auto& content = startProgram ({ { "First Out", 2 }, { "Second Out", 2 } });
    ASSERT_TRUE (pumpUntil ([&] { return started(); }));

    EXPECT_EQ (content.userProfile->userFile, anna);
    EXPECT_EQ (content.userProfile->username, "Anna");
    EXPECT_EQ (content.statusText, "Hey Anna");
    EXPECT_EQ (content.deviceManager.getAudioDeviceSetup().outputDeviceName, "Second Out");
    EXPECT_TRUE (dialog.openings.isEmpty());
    EXPECT_TRUE (fileRequests.isEmpty());
    EXPECT_TRUE (boxes.isEmpty()) << boxTitles().joinIntoString (", ");
    pumpFor (300);
    EXPECT_TRUE (homeShown()) << "the start ends on Home, not on the synth";
}

TEST_F (StartUpTest, ALaterStartOffersTheDetailsFilmOnHomeOnlyAfterTheIntroduction)
{
    struct Case { const char* what; const char* attributes; bool offered; };
    // The film is offered when help videos are on, the introduction was seen and the details were
    // not. Each of the last three cases breaks one of these conditions.
    const Case cases[] {
        { "introduction seen",     "autoLaunchHelpVids=\"true\" introVidWatched=\"true\"",  true },
        { "introduction not seen", "autoLaunchHelpVids=\"true\" introVidWatched=\"false\"", false },
        { "details seen too",      "autoLaunchHelpVids=\"true\" introVidWatched=\"true\" miscVidWatched=\"true\"", false },
        { "no help videos",        "autoLaunchHelpVids=\"false\" introVidWatched=\"true\"", false },
    };

    for (const auto& c : cases)
    {
        window.reset();
        // Released twice: here so that the settings of the previous pass are not carried on, and
        // again after writing so that the start reads the new file from disk.
        releaseSettingsDocuments();
        const auto anna = writeUser ("Anna.tql", userFileText (juce::String ("username=\"Anna\" ") + c.attributes));
        writeSettings (anna.getFullPathName());
        releaseSettingsDocuments();

        int films = 0;
        int screenDuringTheFilm = -1;
        ModalScript script;
        if (c.offered)
            script.then<HelpVideoWindow> ([&] (HelpVideoWindow& film)
            {
                ++films;
                screenDuringTheFilm = window->getContent().moduleType;
                film.closeButtonPressed();
            });

        auto& content = startProgram();
        ASSERT_TRUE (pumpUntil ([&] { return started() && script.isDone(); })) << c.what << ": " << script.remaining();
        pumpFor (300);

        EXPECT_TRUE (homeShown()) << c.what;
        // Closing the film must not bring up another one, which the extra pumping above would have
        // given time to open.
        EXPECT_EQ (content.helpVideoWindow, nullptr) << c.what << ": no other film follows";
        EXPECT_EQ (films, c.offered ? 1 : 0) << c.what;
        EXPECT_EQ (screenDuringTheFilm, c.offered ? homeModule : -1) << c.what;
        // The mark is expected if the film played now or the case already had it. Searching for
        // the attribute's name is enough, as the one case that names it sets it to "true": cases
        // one and three expect the mark, two and four do not.
        EXPECT_EQ (readXml (anna)->getStringAttribute ("miscVidWatched") == "true",
                   c.offered || juce::String (c.attributes).contains ("miscVidWatched")) << c.what;
        // Compared with "true" rather than "false", so a user file without the attribute passes
        // too.
        EXPECT_NE (readXml (anna)->getStringAttribute ("standaloneVidWatched"), "true") << c.what;
    }
}

TEST_F (StartUpTest, AMissingLastUserAsksWhetherToLoadOneOrMakeOne)
{
    const auto ben = writeUser ("Ben.tql", userFileText ("username=\"Ben\""));

    struct Case { const char* what; Answer answer; bool made; };
    const Case cases[] {
        { "load",   Answer::yes,       false },
        { "Escape", Answer::dismissed, false },     // preset to "load"
        { "new",    Answer::no,        true },
    };

    for (const auto& c : cases)
    {
        window.reset();
        releaseSettingsDocuments();
        // No file of this name is created, so the settings point at a user that does not exist.
        writeSettings (users.getChildFile ("Gone.tql").getFullPathName());
        releaseSettingsDocuments();
        boxes.clear();
        fileRequests.clear();
        dialog.openings.clear();
        answers = { c.answer };
        // Open and save dialogs draw on the same queue. Ben's existing file answers the open
        // dialog; Cleo's path, not yet on disk, answers the save dialog of a new user.
        fileAnswers = { c.made ? users.getChildFile ("Cleo.tql") : ben };

        ModalScript script;
        if (c.made)
            script.then<UserWindow> (enterNewUser ("Cleo", true));

        auto& content = startProgram();
        ASSERT_TRUE (pumpUntil ([&] { return started(); })) << c.what;

        ASSERT_EQ (boxes.size(), 1) << c.what;
        // The title names the user by the file name without its extension: Gone.tql becomes
        // "Gone".
        EXPECT_EQ (boxes[0].title, "Gone is missing");
        EXPECT_EQ (boxes[0].message, "Would you like to load an existing user or make a new user?");
        EXPECT_EQ (boxes[0].yesKeyword, "load");
        EXPECT_EQ (boxes[0].noKeyword, "new");
        EXPECT_TRUE (script.isDone()) << c.what;
        EXPECT_EQ (content.userProfile->username, c.made ? "Cleo" : "Ben") << c.what;
        EXPECT_EQ (dialog.openings.size(), c.made ? 1 : 0) << c.what << ": a new user sets up the devices";
        // The kind of the first request proves which way the answer led, apart from which user
        // ended up open.
        EXPECT_EQ (fileRequests[0].kind, c.made ? FileDialogRequest::Kind::saveFile : FileDialogRequest::Kind::openFile);
    }
}

TEST_F (StartUpTest, ADamagedLastUserKeepsTheWindowHiddenWhileItAsks)
{
    // Neither element is closed, so this is not well-formed XML and cannot be parsed.
    const juce::String damaged ("<props username=\"Anna\"><master>");
    const auto anna = writeUser ("Anna.tql", damaged);
    writeSettings (anna.getFullPathName());
    const auto settingsBefore = usersMasterFile.loadFileAsString();
    releaseSettingsDocuments();

    // "load", the open dialog cancelled; not quitting; then "new".
    answers = { Answer::no, Answer::no, Answer::no };
    // The empty File stands for a cancelled open dialog. The second entry is where the new user is
    // saved.
    fileAnswers = { {}, users.getChildFile ("Ben.tql") };
    juce::Array<bool> shownDuringBoxes;
    // The reset must come first. A plain assignment would build the new responder and then destroy
    // the old one, whose restoring would put the earlier responder back in place of the new.
    boxResponder.reset();       // the fixture's restores what came before it
    boxResponder = std::make_unique<ScopedAlertResponder> ([&] (const MyAlertWindow::Request& request)
    {
        boxes.add (request);
        shownDuringBoxes.add (window->isVisible());
        // Takes one answer per box, so the queue must hold at least as many answers as there are
        // boxes: three here.
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    });

    // Starts true, so the check fails if the dialog does not open.
    bool shownDuringTheDialog = true;
    ModalScript script;
    script.then<UserWindow> ([&] (UserWindow& w)
    {
        shownDuringTheDialog = window->isVisible();
        enterNewUser ("Ben", true) (w);
    });

    auto& content = startProgram();
    ASSERT_TRUE (pumpUntil ([&] { return started(); })) << script.remaining();

    EXPECT_EQ (boxTitles(), juce::StringArray ({ "Anna.tql's props are corrupt or missing", "Tonequill needs a user",
                                                 "Tonequill needs a user" }));
    EXPECT_EQ (shownDuringBoxes, juce::Array<bool> ({ false, false, false }));
    EXPECT_FALSE (shownDuringTheDialog);
    EXPECT_EQ (fileRequests.size(), 2) << "the open dialog, then the save dialog";
    EXPECT_EQ (content.userProfile->username, "Ben");
    EXPECT_EQ (anna.loadFileAsString(), damaged) << "the damaged file is kept as it was";
    EXPECT_NE (usersMasterFile.loadFileAsString(), settingsBefore) << "the new user is the last user now";
}

TEST_F (StartUpTest, EachCancelAsksAgainUntilAUserIsOpenOrTheUserQuits)
{
    const auto ben = writeUser ("Ben.tql", userFileText ("username=\"Ben\""));
    // Well-formed, but not accepted as a user: choosing it brings up the "Incorrect file type"
    // box.
    const auto wrong = writeUser ("Wrong.tql", "<props/>");
    const juce::String needs ("Tonequill needs a user");

    // Each start is one whose settings name no user: the new-user dialog,
    // which the user closes; then the questions as answered.
    struct Case
    {
        const char* what;
        std::vector<Answer> answers;    // to the questions, in turn
        std::vector<juce::File> files;  // chosen in the open and save dialogs, in turn
        int namesEntered;               // later new-user dialogs, answered with a name
        bool userOpen;
        juce::StringArray titles;
    };
    // The last case runs: not quitting, load, the wrong file and its box, an open dialog cancelled
    // by the empty File, not quitting again, then new with Cleo's path. That makes five answers
    // and five titles. In the fourth case the file list is empty, and an open dialog with no
    // answer left counts as cancelled.
    const Case cases[] {
        { "quit at once",                   { Answer::yes },                          {},      0, false, { needs } },
        { "Escape quits",                   { Answer::dismissed },                    {},      0, false, { needs } },
        { "load a user",                    { Answer::no, Answer::yes },              { ben }, 0, true,  { needs, needs } },
        { "load, cancel, then quit",        { Answer::no, Answer::yes, Answer::yes }, {},      0, false, { needs, needs, needs } },
        { "a wrong file, cancel, then new", { Answer::no, Answer::yes, Answer::yes, Answer::no, Answer::no },
                                            { wrong, {}, users.getChildFile ("Cleo.tql") }, 1, true,
                                            { needs, needs, "Incorrect file type", needs, needs } },
    };

    for (const auto& c : cases)
    {
        window.reset();
        releaseSettingsDocuments();
        // Without an argument the settings file exists but names no last user, which leads
        // straight to the new-user dialog.
        writeSettings();
        releaseSettingsDocuments();
        quits = 0;
        boxes.clear();
        answers.assign (c.answers.begin(), c.answers.end());
        fileAnswers.assign (c.files.begin(), c.files.end());

        ModalScript script;
        // The first dialog is closed in every case, and this is what sets off the questions. Later
        // dialogs are scripted after it, as the script runs in order.
        script.then<UserWindow> (closeNewUserDialog);
        for (int i = 0; i < c.namesEntered; ++i)
            script.then<UserWindow> (enterNewUser ("Cleo", true));

        auto& content = startProgram();
        if (c.userOpen)
        {
            ASSERT_TRUE (pumpUntil ([&] { return started(); })) << c.what;
        }
        else
        {
            ASSERT_TRUE (pumpUntil ([&] { return quits > 0; })) << c.what;
            // Pumping on after the quit gives the window time to appear by mistake, and a second
            // quit time to be counted.
            pumpFor (400);
            EXPECT_FALSE (window->isVisible()) << c.what << ": quitting shows no window";
            EXPECT_TRUE (content.quitRequested);
        }

        EXPECT_EQ (content.userProfile->props != nullptr, c.userOpen) << c.what;
        EXPECT_EQ (quits, c.userOpen ? 0 : 1) << c.what;
        EXPECT_EQ (boxTitles(), c.titles) << c.what << ": " << boxTitles().joinIntoString (", ");
        EXPECT_TRUE (script.isDone()) << c.what;
        // An answer left over would mean that fewer questions were asked than the case lays down.
        EXPECT_TRUE (answers.empty()) << c.what;
    }

    // The two questions, as asked.
    ASSERT_GE (boxes.size(), 2);
    // The boxes are cleared at the start of each pass, so these are from the last case, whose
    // first box asks about quitting and whose second asks to load or make a user.
    EXPECT_EQ (boxes[0].message, "Would you like to quit Tonequill?");
    EXPECT_EQ (boxes[0].yesKeyword, "yes");
    EXPECT_EQ (boxes[0].noKeyword, "no");
    EXPECT_EQ (boxes[1].message, "Would you like to load an existing user or make a new user?");
    EXPECT_EQ (boxes[1].yesKeyword, "load");
    EXPECT_EQ (boxes[1].noKeyword, "new");
}

TEST_F (StartUpTest, WithNoOutputAtAllTheUserIsToldOnceAndTheWindowStillAppears)
{
    // Home needs no output: only the introduction's film asks for one, once,
    // with the dialog once more.
    struct Case { bool helpVideos; juce::Array<bool> openings; juce::StringArray titles; };
    // An opening recorded as true is the first set-up, one recorded as false a later request for
    // an output. With help videos the dialog thus comes twice and the message once.
    const Case cases[] {
        { false, { true },        {} },
        { true,  { true, false }, { "You have no audio output device selected!" } },
    };

    for (const auto& c : cases)
    {
        window.reset();
        usersMasterFile.getParentDirectory().deleteRecursively();
        releaseSettingsDocuments();
        boxes.clear();
        dialog.openings.clear();
        fileAnswers = { documentsFile ("Anna.tql") };
        ModalScript script;
        // No film is scripted even for the user with help videos, because without an output the
        // introduction is not expected to open.
        script.then<UserWindow> (enterNewUser ("Anna", ! c.helpVideos));

        // The braces pass an empty device list; leaving the argument out would bring in the
        // default "Stereo Out".
        auto& content = startProgram ({});
        ASSERT_TRUE (pumpUntil ([&] { return started(); })) << c.helpVideos;
        // A repeated message or dialog would turn up in this time and break the exact lists below.
        pumpFor (500);

        EXPECT_EQ (dialog.openings, c.openings) << c.helpVideos;
        EXPECT_EQ (boxTitles(), c.titles) << c.helpVideos;
        EXPECT_EQ (content.moduleType, homeModule);
        // Checks the component itself as well as the module number, so Home has really been built
        // without an output.
        EXPECT_NE (dynamic_cast<HomeComponent*> (content.currentModule.get()), nullptr);
    }
}

TEST_F (StartUpTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheStartGoesOn)
{
    // A file where the settings folder should be: the folder cannot be made.
    ASSERT_TRUE (usersMasterFile.getParentDirectory().getParentDirectory().createDirectory());
    // A plain file now holds the folder's name, so the program can neither create the folder nor
    // write the settings inside it.
    ASSERT_TRUE (usersMasterFile.getParentDirectory().replaceWithText ("in the way"));
    fileAnswers = { documentsFile ("Anna.tql") };
    ModalScript script;
    script.then<UserWindow> (enterNewUser ("Anna", true));

    auto& content = startProgram();
    ASSERT_TRUE (pumpUntil ([&] { return started(); }));

    // Exactly one box: the failure is reported once, although the last user is also entered in the
    // settings during this start.
    ASSERT_EQ (boxes.size(), 1);
    EXPECT_EQ (boxes[0].title, "Your settings cannot be saved");
    EXPECT_TRUE (boxes[0].message.contains (usersMasterFile.getFullPathName()));
    ASSERT_NE (usersMasterXml, nullptr) << "the settings stay in memory for this run";
    // The new user is recorded in the document in memory even though it cannot reach the disk.
    EXPECT_EQ (usersMasterXml->getStringAttribute ("lastUser"), documentsFile ("Anna.tql").getFullPathName());
    EXPECT_EQ (content.userProfile->username, "Anna");
    // The first device set-up still takes place, so the failed write does not cut the first run
    // short.
    EXPECT_EQ (dialog.openings, juce::Array<bool> ({ true }));
}
