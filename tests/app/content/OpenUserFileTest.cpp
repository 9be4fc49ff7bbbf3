// Opening a user file and loading one chosen in the open dialog: which files
// are accepted, what the open user and the files on disk are afterwards, and
// that a refused file never takes another user's progress.

#include "UserTestSupport.h"
#include "app/window/MainWindow.h"
#include "app/settings/UsageEvents.h"
#include "users/UserFileReading.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    // Opens user files through openUserFile and loadUser, then compares three things: the open
    // user in memory, the user files on disk and the settings file. Each test works on the one
    // TopComponent built in SetUp. Boxes and file dialogs are answered from answers and
    // fileAnswers and recorded in boxes and fileRequests; a file dialog with no answer left counts
    // as cancelled. Tests about refused files first call openAnna where they need an open user
    // whose progress could be harmed.
    class OpenUserFileTest : public UserContentTest
    {
    protected:
        std::unique_ptr<TopComponent> content;
        juce::File anna;

        void SetUp() override
        {
            UserContentTest::SetUp();
            writeSettings();

            // The test course's second section is an installed pack of its own.
            const juce::File second (contentFolder + "Challenges/Second/Master.xml");
            // The folder and its master file make "Second" count as installed. The table below
            // relies on this: a user whose current section is Second opens there, while one in
            // "Gone" is sent to the core pack.
            ASSERT_TRUE (second.getParentDirectory().createDirectory());
            ASSERT_TRUE (second.replaceWithText ("<master name=\"Second\"/>"));
            anna = writeUser ("Anna.tql", userFileText ("username=\"Anna\" currentLevel=\"A\" currentLesson=\"a1\""));
            content = std::make_unique<TopComponent> (nullptr);
            // Drops an update queued during construction. A pending update seen later then comes
            // from the call under test.
            content->cancelPendingUpdate();
        }

        void TearDown() override
        {
            // The component goes first, before the base class takes down the surroundings it was
            // built in, in the reverse order of SetUp.
            content.reset();
            UserContentTest::TearDown();
        }

        /** Anna is the open user, as after a start. */
        void openAnna()
        {
            // A failed ASSERT in this helper leaves only the helper; the calling test carries on.
            ASSERT_TRUE (content->openUserFile (anna, false));
            ASSERT_EQ (content->userProfile->userFile, anna);
            EXPECT_EQ (content->moduleType, homeModule) << "opened at start-up, the user is on Home";
            EXPECT_EQ (content->statusText, "Hey Anna");
            // loadUser records the last user itself, but here the file is opened directly, so the
            // settings are brought into the same state by hand and written out.
            usersMasterXml->setAttribute ("lastUser", anna.getFullPathName());
            ASSERT_TRUE (writeSettingsFile());
        }
    };

    /** The "progress" child of lesson "a1" of the test's course, or null. */
    juce::XmlElement* progressOf (juce::XmlElement* props)
    {
        // Goes down by position, through course, section, level and lesson, so the spelling of the
        // course element does not matter. The levels above the lesson must exist; only a missing
        // lesson or a lesson without progress gives null.
        auto* lesson = props->getChildElement (0)->getChildElement (0)->getChildElement (0)->getChildElement (0);
        return lesson != nullptr ? lesson->getChildByName ("progress") : nullptr;
    }
}

// Each row writes one version of Ben's file, opens it over Anna and compares memory and disk with
// the state before. The refused rows leave the loop early with their own checks; the rest of the
// loop is for accepted files.
TEST_F (OpenUserFileTest, OnlyAUserFileIsOpenedAndARefusedOneChangesNothing)
{
    struct Case
    {
        const char* what;
        juce::String text;              // "MISSING": no file at all
        bool accepted;
        const char* username;           // the open user's afterwards
        const char* section;            // the current section afterwards
    };
    // A file is refused if it is missing, cannot be read to its end, has a root other than exactly
    // "props", or holds no course. The course element's case is ignored, so MASTER passes although
    // Props as the root does not. Attribute names made of digits are not valid XML and are
    // repaired on reading, but the same pattern inside a quoted value, as in "Ben 5=x", must stay
    // as it is.
    const Case cases[] {
        { "a missing file",               "MISSING",                                         false, "Anna", "The Groundwork" },
        { "an empty file",                "",                                                false, "Anna", "The Groundwork" },
        { "a file that is not XML",       "Ben's progress",                                  false, "Anna", "The Groundwork" },
        { "a file cut off in its root",   "<props username=\"Ben\"><master><section name=\"The Groundwork\"/></master>",
                                                                                             false, "Anna", "The Groundwork" },
        { "root Props",                   userFileText ("username=\"Ben\"").replace ("props", "Props"),
                                                                                             false, "Anna", "The Groundwork" },
        { "props without a course",       "<props username=\"Ben\"><loadedPacks/></props>",  false, "Anna", "The Groundwork" },
        { "a course spelled MASTER",      userFileText ("username=\"Ben\"", {}, "MASTER"),   true,  "Ben",  "The Groundwork" },
        { "progress named by numbers",    userFileText ("username=\"Ben\"", "<progress 0=\"2\" 1=\"3\" p2=\"1\"/>"),
                                                                                             true,  "Ben",  "The Groundwork" },
        { "a name holding \" 5=\"",       userFileText ("username=\"Ben 5=x\" note=\"a 7=b\""), true, "Ben 5=x", "The Groundwork" },
        // A pack that is not installed is reported, and the core pack opens.
        { "a pack that is no more",       userFileText ("username=\"Ben\" currentSection=\"Gone\""),
                                                                                             true,  "Ben",  "The Groundwork" },
        { "the second section",           userFileText ("username=\"Ben\" currentSection=\"Second\""),
                                                                                             true,  "Ben",  "Second" },
    };

    for (const auto& c : cases)
    {
        // Opened again for each row, because an accepted row leaves Ben as the open user.
        openAnna();
        const auto ben = users.getChildFile ("Ben.tql");
        // Removes the previous row's file, so the "MISSING" row really finds none.
        ben.deleteFile();
        if (c.text != "MISSING")
        {
            ASSERT_TRUE (ben.replaceWithText (c.text));
        }

        // A settings file in another layout shows whether it was written again.
        ASSERT_TRUE (usersMasterFile.replaceWithText ("<users lastUser=\"" + anna.getFullPathName() + "\"/>"));
        const auto settingsBefore = usersMasterFile.loadFileAsString();
        const auto annaBefore = anna.loadFileAsString();
        // Cleared after Anna was opened, so the counts below cover this row's boxes only.
        boxes.clear();
        content->newUser = content->loadUserRequested = false;

        const auto opened = content->openUserFile (ben, true);
        // A refusal queues an update that would serve the answer given in the box. It is cancelled
        // so the request flags can be read untouched and do not reach the next row.
        content->cancelPendingUpdate();

        EXPECT_EQ (opened, c.accepted) << c.what;
        EXPECT_EQ (content->userProfile->username, c.username) << c.what;
        ASSERT_NE (currentSectionXml, nullptr) << c.what;
        EXPECT_EQ (currentSectionXml->getStringAttribute ("name"), c.section) << c.what;
        // This holds for accepted rows as well: changing to another user may not rewrite the file
        // of the user who is left.
        EXPECT_EQ (anna.loadFileAsString(), annaBefore) << c.what << ": Anna's file is left alone";

        if (! c.accepted)
        {
            EXPECT_EQ (content->userProfile->userFile, anna) << c.what;
            // For the missing file this also checks that the refusal did not create it.
            EXPECT_EQ (ben.existsAsFile() ? ben.loadFileAsString() : juce::String ("MISSING"), c.text)
                << c.what << ": nothing is written to a refused file";
            EXPECT_EQ (usersMasterFile.loadFileAsString(), settingsBefore) << c.what;

            ASSERT_EQ (boxes.size(), 1) << c.what;
            EXPECT_EQ (boxes[0].title, "Ben.tql's props are corrupt or missing");
            EXPECT_TRUE (boxes[0].twoButtons);
            EXPECT_EQ (boxes[0].yesKeyword, "new");
            EXPECT_EQ (boxes[0].noKeyword, "load");
            EXPECT_TRUE (boxes[0].message.startsWith ("Contact " + supportEmailAddress + ". In the meantime\n"));
            EXPECT_TRUE (content->newUser) << c.what << ": the answer was new";
            EXPECT_FALSE (content->loadUserRequested);
            continue;
        }

        EXPECT_EQ (content->userProfile->userFile, ben) << c.what;
        const bool packGone = juce::String (c.what) == "a pack that is no more";
        EXPECT_EQ (boxTitles(), packGone ? juce::StringArray ({ "Gone has not been downloaded yet" }) : juce::StringArray())
            << c.what;

        // The sidebar's state is saved into the opened file, so it is written,
        // repaired; with no device set-up stored, so is the settings file.
        const auto back = readXml (ben);
        ASSERT_NE (back, nullptr) << c.what;
        // The row's text is read with the same tolerant reader, since the row with numbered
        // progress is not well-formed XML. Going through the original's attributes shows that none
        // was lost; the saved file may have gained others. The one permitted change is
        // currentSection, which becomes the core pack when the user's own pack is gone.
        const auto original = parseOutsideXml (c.text).root;
        for (int i = 0; i < original->getNumAttributes(); ++i)
        {
            const auto name = original->getAttributeName (i);
            const auto expected = packGone && name == "currentSection" ? kCorePackName : original->getAttributeValue (i);
            EXPECT_EQ (back->getStringAttribute (name), expected) << c.what << ": " << name;
        }
        const auto settings = usersMasterFile.loadFileAsString();
        EXPECT_NE (settings, settingsBefore) << c.what;
        EXPECT_FALSE (settings.contains ("DEVICESETUP")) << c.what << ": no device, no empty set-up";
    }

    // The repaired progress, in memory and on disk.
    const auto repaired = users.getChildFile ("Repaired.tql");
    ASSERT_TRUE (repaired.replaceWithText (userFileText ("username=\"Ben\"", "<progress 0=\"2\" 1=\"3\" p2=\"1\"/>")));
    ASSERT_TRUE (content->openUserFile (repaired, true));

    const auto onDisk = readXml (repaired);
    // The same checks run on the tree in memory and on the saved file, so the repair cannot be
    // right in one and missing in the other.
    for (auto* props : { content->userProfile->props.get(), onDisk.get() })
    {
        const auto* progress = progressOf (props);
        ASSERT_NE (progress, nullptr);
        // Still three attributes: "0" and "1" are renamed to "p0" and "p1" with their values 2 and
        // 3, not added a second time, and "p2" keeps its name.
        ASSERT_EQ (progress->getNumAttributes(), 3);
        EXPECT_EQ (progress->getAttributeName (0), "p0");
        EXPECT_EQ (progress->getAttributeValue (0), "2");
        EXPECT_EQ (progress->getAttributeName (1), "p1");
        EXPECT_EQ (progress->getAttributeValue (1), "3");
        EXPECT_EQ (progress->getAttributeName (2), "p2");
    }
}

TEST_F (OpenUserFileTest, TheAnswerToTheBoxDecidesTheRequest)
{
    // The root is never closed, so the file is refused in each round and the box comes up again.
    const auto broken = writeUser ("Broken.tql", "<props>");

    for (const auto answer : { MyAlertWindow::Answer::yes, MyAlertWindow::Answer::no, MyAlertWindow::Answer::dismissed })
    {
        content->newUser = content->loadUserRequested = false;
        answers = { answer };
        EXPECT_FALSE (content->openUserFile (broken, false));
        EXPECT_TRUE (content->isUpdatePending()) << "the request is served by the next update";
        content->cancelPendingUpdate();

        // Escape keeps the preset answer, "new".
        EXPECT_EQ (content->newUser, answer != MyAlertWindow::Answer::no);
        EXPECT_EQ (content->loadUserRequested, answer == MyAlertWindow::Answer::no);
    }
}

TEST_F (OpenUserFileTest, ARefusedFileNeverTakesTheOpenUsersProgress)
{
    openAnna();
    // Cut off, yet Ben's name can still be read from it. A load that took over the file name
    // before checking the content would leave Anna's progress pointing at Ben's file.
    const juce::String brokenText ("<props username=\"Ben\"><master>");
    const auto ben = writeUser ("Ben.tql", brokenText);

    // Loaded from the menu (refused, then the dialog is cancelled) and opened directly.
    fileAnswers = { ben };
    // loadUser checks the chosen file itself and shows its own box, then asks again and gets no
    // answer. Opening the file directly reports it with the other box, which explains the two
    // titles below.
    EXPECT_FALSE (content->loadUser (true));
    EXPECT_FALSE (content->openUserFile (ben, true));
    content->cancelPendingUpdate();
    EXPECT_EQ (boxTitles(), juce::StringArray ({ "Incorrect file type", "Ben.tql's props are corrupt or missing" }));

    // The next save (any change of the course) is Anna's and goes to her file.
    content->userProfile->setCurrentLesson ("A", "a2");

    // The save goes to the file named in the open user's profile. Finding "a2" in Anna's file and
    // Ben's text unchanged shows that neither refusal altered that name.
    EXPECT_EQ (readXml (anna)->getStringAttribute ("currentLesson"), "a2");
    EXPECT_EQ (ben.loadFileAsString(), brokenText);
    EXPECT_EQ (readXml (usersMasterFile)->getStringAttribute ("lastUser"), anna.getFullPathName());
    // The folder is remembered after a successful load only, so a refused choice leaves no trace
    // in the settings.
    EXPECT_FALSE (readXml (usersMasterFile)->hasAttribute ("lastLoadDirectory"));
}

TEST_F (OpenUserFileTest, LoadingAsksAgainAfterAWrongFileAndRecordsTheOneLoaded)
{
    openAnna();
    // The screen is put up after openAnna, which ends on Home and would otherwise replace it.
    auto& screen = showModule (*content, standaloneModule);

    const auto props = writeUser ("Props.tql", userFileText ("username=\"Ben\"").replace ("props", "Props"));
    const auto preset = writeUser ("Preset.xml", "<Tonequill osc1On=\"1\"/>");
    const auto ben = writeUser ("Ben.tql", userFileText ("username=\"Ben\""));

    // Two wrong files, each answered with the box and the dialog again.
    fileAnswers = { props, preset, ben };
    EXPECT_TRUE (content->loadUser (true));

    ASSERT_EQ (fileRequests.size(), 3);
    for (const auto& request : fileRequests)
    {
        EXPECT_EQ (request.kind, FileDialogRequest::Kind::openFile);
        EXPECT_EQ (request.title, "Choose a User to load");
        // No name filter is set, so a file of another kind can be picked and the content check has
        // to reject it, as with Preset.xml here.
        EXPECT_EQ (request.patterns, "");
    }
    EXPECT_EQ (fileRequests[0].start, juce::File::getSpecialLocation (juce::File::userHomeDirectory))
        << "no folder remembered yet";
    EXPECT_EQ (boxTitles(), juce::StringArray ({ "Incorrect file type", "Incorrect file type" }));
    EXPECT_EQ (boxes[0].message, "The file you chose is either not a Tonequill\nuser file, or is corrupt");
    EXPECT_FALSE (boxes[0].twoButtons);
    EXPECT_EQ (boxes[0].yesKeyword, "close");

    EXPECT_EQ (content->userProfile->userFile, ben);
    EXPECT_EQ (content->userProfile->username, "Ben");
    EXPECT_FALSE (screen.isVisible()) << "the screen waits for the new user's course";

    const auto settings = readXml (usersMasterFile);
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getStringAttribute ("lastLoadDirectory"), users.getFullPathName());
    EXPECT_EQ (settings->getStringAttribute ("lastUser"), ben.getFullPathName());

    // The next time the dialog starts where the user was found.
    fileRequests.clear();
    // The list of file answers is used up, so this dialog is cancelled. It is opened for the sake
    // of its starting folder, now the one Ben was loaded from.
    EXPECT_FALSE (content->loadUser (true));
    ASSERT_EQ (fileRequests.size(), 1);
    EXPECT_EQ (fileRequests[0].start, users);
}

TEST_F (OpenUserFileTest, ACancelAfterAWrongFileShowsTheScreenAgain)
{
    openAnna();
    auto& screen = showModule (*content, standaloneModule);
    // Well-formed XML with another root, so it is turned down for its content and not for a
    // parsing error.
    const auto wrong = writeUser ("Wrong.tql", "<users/>");

    fileAnswers = { wrong };
    EXPECT_FALSE (content->loadUser (true));
    EXPECT_TRUE (screen.isVisible());
    EXPECT_EQ (content->userProfile->userFile, anna);

    // Cancelled at once, nothing was hidden or asked.
    boxes.clear();
    EXPECT_FALSE (content->loadUser (true));
    EXPECT_TRUE (screen.isVisible());
    EXPECT_TRUE (boxes.isEmpty());
}

TEST_F (OpenUserFileTest, TheUsersKnobNotchesFollowTheOpenedFile)
{
    for (const auto& [attribute, notches] : { std::pair { "changeKnobNotches=\"true\"", true },
                                              std::pair { "changeKnobNotches=\"false\"", false },
                                              std::pair { "changeKnobNotches=\"yes\"", true },
                                              std::pair { "", false } })
    {
        // Set to the opposite beforehand, so each row proves that opening the file assigns the
        // value. A user without the attribute must switch off what the previous user had on.
        content->lookAndFeel.changeKnobNotches = ! notches;
        const auto file = writeUser ("Notches.tql", userFileText (juce::String ("username=\"N\" ") + attribute));
        ASSERT_TRUE (content->openUserFile (file, true));
        EXPECT_EQ (content->lookAndFeel.changeKnobNotches, notches) << attribute;
    }
}

TEST_F (OpenUserFileTest, AStoredDeviceSetUpIsKeptAndNoneIsWrittenEmpty)
{
    // A set-up naming no output device counts as none: the default device is
    // opened (none on a machine without sound) and nothing is stored for it.
    usersMasterXml->createNewChildElement ("DEVICESETUP")->setAttribute ("deviceType", "ALSA");
    ASSERT_TRUE (writeSettingsFile());
    ASSERT_TRUE (content->openUserFile (anna, true));

    const auto settings = readXml (usersMasterFile);
    ASSERT_NE (settings, nullptr);
    // One child means that no second set-up was added beside the stored one. Its single attribute,
    // checked below, means that the stored one was not filled in with the default device either.
    ASSERT_EQ (settings->getNumChildElements(), 1);
    EXPECT_EQ (settings->getChildElement (0)->getStringAttribute ("deviceType"), "ALSA");
    EXPECT_EQ (settings->getChildElement (0)->getNumAttributes(), 1);
}

TEST_F (OpenUserFileTest, StatisticsStartForTheOpenedUserOnlyWithConsent)
{
    for (const auto consent : { "true", "" })
    {
        usersMasterXml->setAttribute ("analyticsOK", consent);
        // The first round sets this flag, so it is cleared before each opening. Otherwise the
        // round without consent would begin with statistics already started.
        content->userProfile->analyticsStarted = false;

        // A new recorder per round, so the "startup" event logged with consent cannot be found
        // again in the round without it.
        ScopedUsageEventRecorder recorder;
        ASSERT_TRUE (content->openUserFile (anna, true)) << consent;

        const bool allowed = juce::String (consent) == "true";
        EXPECT_EQ (content->userProfile->analyticsStarted, allowed) << consent;
        EXPECT_EQ (recorder.getNames().contains ("startup"), allowed) << recorder.getNames().joinIntoString (", ");
    }
}
