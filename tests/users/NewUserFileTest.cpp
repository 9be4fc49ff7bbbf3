// A new user's file and the folders the user dialogs start in: where the save
// and open dialogs start, the file name a typed name gives, the core course a
// new user copies, the file's two writes and what a write that fails leaves.

#include "UserFileTestSupport.h"
#include "ScopedHomeFolder.h"
#include "users/CourseTree.h"
#include "users/NewUserDocument.h"
#include "users/NewUserFile.h"
#include "users/UserFolders.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    // Level "A" holds three lessons, one a task; level "B" only tasks.
    const char* const kCourse = R"(<?xml version="1.0" encoding="UTF-8"?>
<master name="The Groundwork">
  <section name="The Groundwork">
    <level name="A" path="01 A" id="100">
      <lesson name="a1" path="01 a1" type="challenge" ul="true" finished="false" score="0" id="100"/>
      <lesson name="a2" path="02 a2" type="task" ul="false" finished="false" score="0" id="200"/>
      <lesson name="a3" path="03 a3" type="quiz" ul="false" finished="false" score="0" id="300"/>
    </level>
    <level name="B" path="02 B" id="200">
      <lesson name="b1" path="01 b1" type="task" ul="false" finished="false" score="0" id="100"/>
    </level>
  </section>
</master>
)";

    class NewUserFileTest : public UserFileTest
    {
    protected:
        // Held by pointer because it needs root, so it is made after the base SetUp, and because
        // TearDown has to end it at a chosen moment.
        std::unique_ptr<ScopedHomeFolder> home;

        void SetUp() override
        {
            UserFileTest::SetUp();
            home = std::make_unique<ScopedHomeFolder> (root.getChildFile ("home"));
        }

        void TearDown() override
        {
            // Released before the base TearDown, the reverse of SetUp, since its folder lies
            // inside root.
            home.reset();
            UserFileTest::TearDown();
        }

        juce::File coreCourseFile() const
        {
            // contentFolder is joined as plain text, so it has to end with a separator.
            return juce::File (contentFolder + "Challenges/The Groundwork/Master.xml");
        }

        void installCourse (const juce::String& text)
        {
            ASSERT_TRUE (coreCourseFile().getParentDirectory().createDirectory());
            ASSERT_TRUE (coreCourseFile().replaceWithText (text));
        }

        // Changes the settings document in memory and not the file, and needs createSettings to
        // have run first, since usersMasterXml is not checked for null.
        void setSetting (const char* attribute, const juce::String& value)
        {
            usersMasterXml->setAttribute (attribute, value);
        }
    };
}

TEST_F (NewUserFileTest, TheSaveDialogStartsInTheLastSaveFolderElseDocumentsTonequill)
{
    const auto kept = root.getChildFile ("Kept");
    ASSERT_TRUE (kept.createDirectory());
    const auto documents = ScopedHomeFolder::documents();
    const auto ownFolder = documents.getChildFile ("Tonequill");

    struct Case
    {
        const char* what;
        const char* lastSaved;       // null: no attribute; "KEPT": the existing folder
        bool blocked;                // a file named Tonequill stands in the documents folder
        juce::File expected;
    };
    // A remembered folder has to be given by an absolute path and still exist; the other rows fall
    // back to Tonequill, and to the documents folder itself when Tonequill cannot be made.
    const Case cases[] {
        { "an existing folder",           "KEPT",               false, kept },
        { "no folder remembered",         nullptr,              false, ownFolder },
        { "a folder deleted since",       "/nowhere/gone",      false, ownFolder },
        { "an empty setting",             "",                   false, ownFolder },
        { "a relative path",              "Kept",               false, ownFolder },
        { "Tonequill cannot be made",     nullptr,              true,  documents },
    };

    for (const auto& c : cases)
    {
        // Removed for each row, so a Tonequill folder made for one row cannot serve the next.
        documents.deleteRecursively();
        createSettings();
        // "KEPT" stands for a path known only at run time; a null leaves the attribute out, which
        // is a different row from an empty one.
        if (c.lastSaved != nullptr)
            setSetting ("lastSavedDirectory", juce::String (c.lastSaved) == "KEPT" ? kept.getFullPathName() : c.lastSaved);
        if (c.blocked)
        {
            ASSERT_TRUE (documents.createDirectory());
            ASSERT_TRUE (documents.getChildFile ("Tonequill").replaceWithText ("not a folder"));
        }

        EXPECT_EQ (getNewUserStartFolder(), c.expected) << c.what;
        EXPECT_TRUE (c.expected.isDirectory()) << c.what << ": made when missing";
    }

    // Without a settings document (the first run makes one before) the same holds.
    releaseSettingsDocuments();
    documents.deleteRecursively();
    EXPECT_EQ (getNewUserStartFolder(), ownFolder);
}

TEST_F (NewUserFileTest, TheOpenDialogStartsInTheLoadFolderThenTheSaveFolderThenHome)
{
    const auto loaded = root.getChildFile ("Loaded");
    const auto saved = root.getChildFile ("Saved");
    ASSERT_TRUE (loaded.createDirectory());
    ASSERT_TRUE (saved.createDirectory());
    const auto homeFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const juce::String gone ("/nowhere/gone");

    struct Case { const char* what; juce::String lastLoad, lastSaved; juce::File expected; };
    // A folder that is set but gone is passed over just like one that is not set: with the load
    // folder gone and Saved there, the answer is Saved.
    const Case cases[] {
        { "both exist",                     loaded.getFullPathName(), saved.getFullPathName(), loaded },
        { "the load folder was deleted",    gone,                     saved.getFullPathName(), saved },
        { "only a save folder",             {},                       saved.getFullPathName(), saved },
        { "neither exists",                 gone,                     gone,                    homeFolder },
        { "neither is set",                 {},                       {},                      homeFolder },
    };

    for (const auto& c : cases)
    {
        createSettings();
        // An empty string in a row means the attribute is left out, not set to nothing.
        if (c.lastLoad.isNotEmpty())
            setSetting ("lastLoadDirectory", c.lastLoad);
        if (c.lastSaved.isNotEmpty())
            setSetting ("lastSavedDirectory", c.lastSaved);

        EXPECT_EQ (getLoadUserStartFolder(), c.expected) << c.what;
    }

    // Shows that the home folder compared above is the one inside root, and so that the rows did
    // not depend on the real one.
    EXPECT_EQ (homeFolder, root.getChildFile ("home")) << "the test's own home";
}

TEST_F (NewUserFileTest, ATypedNameGivesAFileInsideTheStartFolder)
{
    struct Case { const char* typed; const char* fileName; };
    // Slashes of both kinds become dashes, and in these rows a run of typed dots shrinks to one,
    // after which the extension brings its own: ".." gives "..tql" and "../../etc/Anna" gives
    // ".-.-etc-Anna.tql".
    const Case cases[] {
        { "Anna",            "Anna.tql" },
        { "  Anna  ",        "  Anna  .tql" },     // blanks stay as typed
        { "Anna/Ben",        "Anna-Ben.tql" },
        { "Anna\\Ben",       "Anna-Ben.tql" },
        { "../../etc/Anna",  ".-.-etc-Anna.tql" },
        { "..",              "..tql" },
        { "Anna...",         "Anna..tql" },
        { "/",               "-.tql" },
    };

    const auto folder = root.getChildFile ("Start");

    for (const auto& c : cases)
    {
        EXPECT_EQ (makeUserFileName (c.typed), c.fileName) << c.typed;

        const auto proposed = getProposedUserFile (folder, c.typed);
        // The parent has to be the start folder itself: a ".." or a slash taken as part of a path
        // would lead to another folder.
        EXPECT_EQ (proposed.getParentDirectory(), folder) << c.typed;
        EXPECT_EQ (proposed.getFileName(), c.fileName) << c.typed;
    }
}

TEST_F (NewUserFileTest, ACourseThatCannotServeIsRefusedWithAMessage)
{
    struct Case { const char* what; const char* text; bool accepted; };     // text null: no file
    // To serve, the file has to parse, have a master root in small or capital letters and hold the
    // section The Groundwork. An empty section is enough, as the last row shows.
    const Case cases[] {
        { "no course file",              nullptr,                                                   false },
        { "not XML",                     "the course",                                              false },
        { "cut off",                     "<master><section name=\"The Groundwork\">",               false },
        { "another root",                "<course><section name=\"The Groundwork\"/></course>",     false },
        { "no core section",             "<master><section name=\"Other\"/></master>",              false },
        { "a course",                    kCourse,                                                   true },
        { "its root in capitals",        "<MASTER><section name=\"The Groundwork\"/></MASTER>",     true },
    };

    for (const auto& c : cases)
    {
        // Removes the course of the row before, so a row with null text finds no file wherever it
        // stands in the table.
        coreCourseFile().deleteFile();
        if (c.text != nullptr)
            installCourse (c.text);
        // The boxes collect across rows, while the count of 1 below is per row.
        boxes.clear();

        const auto course = readCoreCourse();

        EXPECT_EQ (course != nullptr, c.accepted) << c.what;
        if (c.accepted)
        {
            EXPECT_TRUE (boxes.isEmpty()) << c.what;
            continue;
        }

        ASSERT_EQ (boxes.size(), 1) << c.what;
        EXPECT_EQ (boxes[0].title, "The course could not be read");
        EXPECT_TRUE (boxes[0].message.contains (coreCourseFile().getFullPathName())) << c.what;
        EXPECT_EQ (boxes[0].yesKeyword, "close");
    }
}

TEST_F (NewUserFileTest, ANewUserIsWrittenTwiceAndThenBroughtUpToDate)
{
    // The course has to be in place before readCoreCourse, and the settings before
    // makeNewUserCurrent, which stores the folders in them.
    installCourse (kCourse);
    createSettings();
    const auto file = userFolder.getChildFile ("  Anna  .tql");

    // Kept to show that writeNewUserFile leaves the settings file alone; the folders arrive there
    // with makeNewUserCurrent.
    const auto settingsBefore = usersMasterFile.loadFileAsString();
    auto props = createNewUserProps ("  Anna  ", false, false, readCoreCourse());
    ASSERT_TRUE (writeNewUserFile (*props, file));

    // The first write: the name, the flags and the course, nothing more.
    const auto first = file.loadFileAsString();
    EXPECT_TRUE (first.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << first;
    // With each \r\n pair taken out, a \r or \n that is left stood alone; -1 means there was none.
    EXPECT_EQ (first.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1) << "every line ends with \\r\\n";
    for (const auto* absent : { "loadedPacks", "currentSection", "totalStars", "updates" })
    {
        EXPECT_FALSE (first.contains (absent)) << absent;
    }
    EXPECT_EQ (usersMasterFile.loadFileAsString(), settingsBefore) << "the settings file follows the user file";

    // props is given up here, so the checks after this read the files and the profile instead.
    makeNewUserCurrent (*profile, file, std::move (props));

    // The second write is what migration backed up before its own writes.
    const auto backups = usersMasterFile.getParentDirectory().getChildFile ("User Backups")
                             .findChildFiles (juce::File::findFiles, false, "*.tql");
    // The backup lies beside the settings file because createSettings made one. It still lacks
    // updates, while the user file read further down has them.
    ASSERT_EQ (backups.size(), 1);
    const auto second = readOutsideXmlFile (backups[0]).root;
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->getStringAttribute ("currentSection"), "The Groundwork");
    EXPECT_EQ (second->getStringAttribute ("currentLevel"), "A");
    EXPECT_EQ (second->getStringAttribute ("currentLesson"), "a1");
    ASSERT_NE (findChildWithTag (second.get(), "loadedPacks"), nullptr);
    EXPECT_EQ (findChildWithTag (second.get(), "loadedPacks")->getChildElement (0)->getStringAttribute ("name"),
               "The Groundwork");
    EXPECT_EQ (findChildWithTag (second.get(), "updates"), nullptr);
    // Level A has three lessons, of which the task a2 earns no stars: 2 x 3 = 6. Level B holds a
    // task alone, so 0.
    EXPECT_EQ (findLevelNamed (*second, "A")->getStringAttribute ("totalStars"), "6");
    EXPECT_EQ (findLevelNamed (*second, "B")->getStringAttribute ("totalStars"), "0");
    // Tasks do count as lessons: 3 in A and 1 in B make 4.
    EXPECT_EQ (findMasterChild (second.get())->getChildElement (0)->getStringAttribute ("totalLessons"), "4");

    // Then migration: every update recorded, the course itself unchanged.
    const auto back = readOutsideXmlFile (file).root;
    ASSERT_NE (back, nullptr);
    // Tied to the number of updates that migration records, so adding an update changes this 14.
    EXPECT_EQ (findChildWithTag (back.get(), "updates")->getNumChildElements(), 14);
    EXPECT_EQ (back->getStringAttribute ("username"), "  Anna  ");
    EXPECT_EQ (back->getStringAttribute ("autoLaunchHelpVids"), "false");

    // The profile holds the new user at the first lesson.
    EXPECT_EQ (profile->userFile, file);
    EXPECT_EQ (profile->username, "  Anna  ");
    EXPECT_FALSE (profile->autoLaunchHelpVids);
    ASSERT_NE (currentLessonXml, nullptr);
    EXPECT_EQ (currentLessonXml->getStringAttribute ("name"), "a1");
    EXPECT_EQ (profile->lessonFolder, "01 A/01 a1/");

    // The settings file holds both folders.
    const auto settings = readOutsideXmlFile (usersMasterFile).root;
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getStringAttribute ("lastSavedDirectory"), userFolder.getFullPathName());
    EXPECT_EQ (settings->getStringAttribute ("lastUser"), file.getFullPathName());
    EXPECT_TRUE (boxes.isEmpty());
}

TEST_F (NewUserFileTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    installCourse (kCourse);
    // Built before access is cut, so the write is the step that fails.
    const auto props = createNewUserProps ("Anna", true, false, readCoreCourse());
    // Without write permission on the folder no file can be created in it, not even a temporary
    // one.
    ScopedUnprivilegedFileAccess::setMode (userFolder, 0555);

    // Starts as true so that the false expected below can come from the call alone.
    bool written = true;
    {
        ScopedUnprivilegedFileAccess unprivileged;
        written = writeNewUserFile (*props, userFile);
    }
    // The permission is given back so the folder can be cleaned up at the end of the test.
    ScopedUnprivilegedFileAccess::setMode (userFolder, 0755);

    EXPECT_FALSE (written);
    ASSERT_EQ (boxes.size(), 1);
    EXPECT_EQ (boxes[0].title, "The new user could not be saved");
    EXPECT_TRUE (boxes[0].message.contains (userFile.getFullPathName()));
    // Files and folders both count, so a leftover temporary file would show as well.
    EXPECT_EQ (userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
