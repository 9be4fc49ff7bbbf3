// The user file and the profile's basic operations: the file's format, how
// each attribute is read, the help-video flags, progress removal, the current
// lesson's place, the settings file's "lastUser", and saving (also when it fails).

#include "UserFileTestSupport.h"
#include "../ui/UiTestHelpers.h"
#include "ui/alerts/MyAlertComponent.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"
#include "users/NewUserDocument.h"
#include "users/UserAttributes.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    // The tests put a small XML text on disk through the fixture, let the profile load it, call
    // one operation and then compare three things: the document in memory, the shared pointers to
    // the current section, level and lesson, and the file read back from disk. Keeping memory and
    // file apart is the point of many of them, because some operations save before they return and
    // others must leave the file alone. A document has to be installed and a full path set before
    // anything can be written. The fixture collects alert boxes, so the warning about a failed
    // save can be counted.
    const char* const kThreeLevels = R"(<?xml version="1.0" encoding="UTF-8"?>
<props username="Anna" currentLevel="Two" currentLesson="b1">
  <master>
    <section name="The Groundwork">
      <level name="One" path="P"><lesson name="a1" path="Q"/><lesson name="a2" path=""/></level>
      <level name="Two" path="L2"><lesson name="b1" path="N1"/></level>
      <level name="Three" path="L3"><lesson name="c1" path="M1"/><lesson name="c2" path="M2"/></level>
    </section>
  </master>
</props>
)";

    // Lists the names by index, in the order they are stored, so that a test can check the order
    // and not just the presence of attributes.
    juce::StringArray attributeNames (const juce::XmlElement& element)
    {
        juce::StringArray names;
        for (int i = 0; i < element.getNumAttributes(); ++i)
            names.add (element.getAttributeName (i));
        return names;
    }

    // Covers the direct children only, in document order.
    juce::StringArray childTags (const juce::XmlElement& element)
    {
        juce::StringArray tags;
        for (auto* child : element.getChildIterator())
            tags.add (child->getTagName());
        return tags;
    }
}

TEST_F (UserFileTest, ANewUserIsWrittenInTheFileFormatAndReadBackInOrder)
{
    auto course = parseOutsideXml (R"(<master><section name="The Groundwork">
        <level name="One" path="P"><lesson name="a1" path="Q" type="task"/><lesson name="a2" path="R"/></level>
        </section></master>)").root;
    ASSERT_NE (course, nullptr);

    auto props = createNewUserProps ("Anna", true, false, std::move (course));
    completeNewUserCourse (*props);
    // The return value says whether the file exists. The path is taken over even when it is false,
    // so the save further down has somewhere to go.
    EXPECT_FALSE (profile->setUserFile (userFile.getFullPathName()));  // not written yet
    profile->installDocument (std::move (props));
    profile->applyUpdates();
    ASSERT_TRUE (profile->save());

    const auto text = userFile.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    EXPECT_FALSE (text.contains ("<!DOCTYPE"));
    // Once the proper pairs are removed, a single carriage return or line feed left over would be
    // found; -1 means there is none.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1) << "every line ends with \\r\\n";

    const auto back = readBack();
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getTagName(), "props");
    const auto names = attributeNames (*back);
    const juce::StringArray created { "username", "autoLaunchHelpVids", "introVidWatched", "demoVidWatched",
                                      "chal1VidWatched", "chal2VidWatched", "finishVidWatched", "miscVidWatched",
                                      "quizVidWatched", "standaloneVidWatched", "sidebarIsVisible", "isLoopEnabled" };
    // The twelve attributes of a new user must come first and in this order. More may follow, so
    // the count is a lower limit, and the ASSERT keeps the loop within the list.
    ASSERT_GE (names.size(), created.size());
    for (int i = 0; i < created.size(); ++i)
    {
        EXPECT_EQ (names[i], created[i]) << "attribute " << i;
    }
    EXPECT_EQ (back->getStringAttribute ("autoLaunchHelpVids"), "true");
    EXPECT_EQ (back->getStringAttribute ("sidebarIsVisible"), "false");
    EXPECT_EQ (back->getStringAttribute ("demoVidWatched"), "false");

    // The course comes first, and the children added later are appended behind it.
    EXPECT_EQ (childTags (*back), juce::StringArray ({ "master", "loadedPacks", "updates" }));
    EXPECT_EQ (back->getChildByName ("loadedPacks")->getChildElement (0)->getStringAttribute ("name"), "The Groundwork");
    EXPECT_EQ (back->getChildByName ("master")->getChildElement (0)->getChildElement (0)->getIntAttribute ("totalStars"), 3);

    // No temporary file is left beside it.
    EXPECT_EQ (userFolder.getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (UserFileTest, EachAttributeIsReadByItsOwnRule)
{
    struct Case { UserFlag flag; const char* stored; bool expected; };  // stored null: missing
    // Three rules are at work. Most flags are on only for exactly "true", so "True", "1" and "true
    // " are off. The sidebar and knob-notch flags use a loose reading in which "yes", "1" and " t"
    // are on too. autoPlayEnabled is the reverse: only exactly "false" turns it off, so a missing,
    // empty or "FALSE" value leaves it on.
    const Case flags[] = {
        { UserFlag::autoLaunchHelpVids, "true", true },  { UserFlag::autoLaunchHelpVids, "True", false },
        { UserFlag::autoLaunchHelpVids, nullptr, false },
        { UserFlag::isLoopEnabled, "true", true },       { UserFlag::isLoopEnabled, "1", false },
        { UserFlag::tryAgainEnabled, nullptr, false },   { UserFlag::tryAgainEnabled, "TRUE", false },
        { UserFlag::isKeyboardLocked, "true", true },    { UserFlag::isKeyboardLocked, "true ", false },
        { UserFlag::sidebarIsVisible, "yes", true },     { UserFlag::sidebarIsVisible, " t", true },
        { UserFlag::sidebarIsVisible, "1", true },       { UserFlag::sidebarIsVisible, "no", false },
        { UserFlag::sidebarIsVisible, nullptr, false },
        { UserFlag::changeKnobNotches, "Yes", true },    { UserFlag::changeKnobNotches, "false", false },
        { UserFlag::changeKnobNotches, nullptr, false },
        { UserFlag::autoPlayEnabled, nullptr, true },    { UserFlag::autoPlayEnabled, "false", false },
        { UserFlag::autoPlayEnabled, "FALSE", true },    { UserFlag::autoPlayEnabled, "", true },
    };

    for (const auto& c : flags)
    {
        // A new element for each row, so that a value from the row before cannot stand in for a
        // missing one.
        juce::XmlElement props ("props");
        // The table is indexed by the enum's value, so its rows must stay in the order of
        // UserFlag.
        const auto* attribute = kUserFlagReadings[(size_t) c.flag].attribute;
        if (c.stored != nullptr)
            props.setAttribute (attribute, c.stored);

        EXPECT_EQ (readUserFlag (&props, c.flag), c.expected) << attribute << " = " << (c.stored ? c.stored : "(missing)");
    }

    struct Volume { const char* stored; double expected; };
    // The whole text must be a number, with spaces around it allowed: "0.3x" gives the default
    // 0.6, not 0.3. The two ends differ: "-1" is raised to 0.0, while "7" is not lowered to a
    // maximum but falls back to 0.6, as do "nan" and "inf".
    const Volume volumes[] = { { nullptr, 0.6 }, { "0.25", 0.25 }, { "1e-1", 0.1 }, { " 0.5 ", 0.5 },
                               { "abc", 0.6 }, { "0.3x", 0.6 }, { "7", 0.6 }, { "-1", 0.0 },
                               { "nan", 0.6 }, { "inf", 0.6 }, { "", 0.6 } };

    for (const auto& v : volumes)
    {
        juce::XmlElement props ("props");
        if (v.stored != nullptr)
            props.setAttribute ("responseVolume", v.stored);

        EXPECT_DOUBLE_EQ (readResponseVolume (&props), v.expected) << (v.stored ? v.stored : "(missing)");
    }

    // The profile's own copy follows the same rule as the flag.
    openUser ("<props autoLaunchHelpVids=\"True\"><master/></props>");
    // "True" with a capital is off here as well, so the copy taken on loading cannot disagree with
    // the flag.
    EXPECT_FALSE (profile->autoLaunchHelpVids);
    EXPECT_EQ (profile->username, "");
}

TEST_F (UserFileTest, TheFinishingVideoFlagIsDerivedInMemoryForOlderFiles)
{
    struct Case
    {
        const char* attributes;
        const char* flag;
        bool watched;
        const char* finishAfter;  // null: still missing
    };
    // Only a missing finishVidWatched is derived: it becomes "false" if either of the other two
    // flags is "false", and "true" otherwise. A stored value wins, even "yes", which is kept but
    // does not count as watched. The rows with introVidWatched show that asking about another
    // video derives nothing.
    const Case cases[] = {
        { "miscVidWatched=\"true\" quizVidWatched=\"true\"", "finishVidWatched", true, "true" },
        { "miscVidWatched=\"false\" quizVidWatched=\"true\"", "finishVidWatched", false, "false" },
        { "miscVidWatched=\"true\" quizVidWatched=\"false\"", "finishVidWatched", false, "false" },
        { "miscVidWatched=\"true\"", "finishVidWatched", true, "true" },   // a missing flag is not "false"
        { "finishVidWatched=\"false\" miscVidWatched=\"true\" quizVidWatched=\"true\"", "finishVidWatched", false, "false" },
        { "finishVidWatched=\"yes\"", "finishVidWatched", false, "yes" },
        { "miscVidWatched=\"true\" quizVidWatched=\"true\"", "introVidWatched", false, nullptr },
        { "introVidWatched=\"true\"", "introVidWatched", true, nullptr },
        { "introVidWatched=\"True\"", "introVidWatched", false, nullptr },
    };

    for (const auto& c : cases)
    {
        const auto text = juce::String ("<props ") + c.attributes + "><master/></props>";
        openUser (text);

        // This question is what triggers the derivation, so the attribute is looked at only
        // afterwards.
        EXPECT_EQ (profile->hasWatchedVideo (c.flag), c.watched) << c.attributes << " / " << c.flag;
        if (c.finishAfter == nullptr)
        {
            EXPECT_FALSE (profile->props->hasAttribute ("finishVidWatched")) << c.attributes;
        }
        else
        {
            EXPECT_EQ (profile->props->getStringAttribute ("finishVidWatched"), c.finishAfter) << c.attributes;
        }

        EXPECT_EQ (userFile.loadFileAsString(), text) << "memory only: " << c.attributes;
    }
}

TEST_F (UserFileTest, ClearingProgressRemovesEveryProgressChildAndAlwaysSaves)
{
    // Two progress children with a note between them: removal must not stop after the first or
    // skip the second, and must leave other children alone.
    openUser (R"(<props currentLevel="One" currentLesson="a1"><master><section name="The Groundwork">
        <level name="One" path="P"><lesson name="a1" path="Q"><progress p0="1"/><note/><progress p0="2"/></lesson></level>
        </section></master></props>)");

    profile->clearProgress();
    auto back = readBack();
    ASSERT_NE (back, nullptr);
    const auto* lesson = findLesson (*back, "a1");
    ASSERT_NE (lesson, nullptr);
    EXPECT_EQ (childTags (*lesson), juce::StringArray ({ "note" }));

    // With nothing to remove it still writes the file.
    ASSERT_TRUE (userFile.deleteFile());
    profile->clearProgress();
    EXPECT_TRUE (userFile.existsAsFile());
}

TEST_F (UserFileTest, TheCurrentLessonIsFoundByNamesWithAFallbackToTheFirstLesson)
{
    openUser (kThreeLevels);
    EXPECT_EQ (profile->currentLevelNumber, 2);
    // The folder is the level's path and the lesson's path, each followed by a slash: "L2" and
    // "N1" give "L2/N1/".
    EXPECT_EQ (profile->lessonFolder, "L2/N1/");
    EXPECT_EQ (currentSectionXml->getStringAttribute ("name"), "The Groundwork");

    struct Case { const char* level; const char* lesson; int number; const char* folder; const char* current; };
    // Level and lesson fall back separately. "nothing" is not in Three, so that level's first
    // lesson c1 is used. "three" matches no level, so the first level is taken, and as it has no
    // c2 either, its first lesson a1 becomes current.
    const Case cases[] = {
        { "Three", "c2", 3, "L3/M2/", "c2" },
        { "One", "a1", 1, "P/Q/", "a1" },
        { "One", "a2", 1, "P//", "a2" },           // an empty lesson path stays empty
        { "Three", "nothing", 3, "L3/M1/", "c1" }, // the level's first lesson
        { "three", "c2", 1, "P/Q/", "a1" },        // names compare exactly: the first level
    };

    for (const auto& c : cases)
    {
        profile->setCurrentLesson (c.level, c.lesson);
        EXPECT_EQ (profile->currentLevelNumber, c.number) << c.level << "/" << c.lesson;
        EXPECT_EQ (profile->lessonFolder, c.folder) << c.level << "/" << c.lesson;
        ASSERT_NE (currentLessonXml, nullptr);
        EXPECT_EQ (currentLessonXml->getStringAttribute ("name"), c.current);

        const auto back = readBack();
        // The names are stored as they were asked for, even when the fallback picked something
        // else: after "nothing" the file says "nothing" while the current lesson is c1.
        EXPECT_EQ (back->getStringAttribute ("currentLevel"), c.level) << "saved before it returns";
        EXPECT_EQ (back->getStringAttribute ("currentLesson"), c.lesson);
    }

    // The switch is written in both directions at once, without a separate save().
    profile->setSidebarVisible (true);
    EXPECT_EQ (readBack()->getStringAttribute ("sidebarIsVisible"), "true");
    profile->setSidebarVisible (false);
    EXPECT_EQ (readBack()->getStringAttribute ("sidebarIsVisible"), "false");
}

TEST_F (UserFileTest, ReplacingOrReleasingTheDocumentClearsTheSharedReferences)
{
    openUser (kThreeLevels);
    ASSERT_NE (currentSectionXml, nullptr);
    ASSERT_NE (currentLevelXml, nullptr);
    ASSERT_NE (currentLessonXml, nullptr);

    // The shared pointers point into the old document, which goes away here. The new one has no
    // course to point to, so they must become null instead of being left on freed elements.
    profile->installDocument (std::make_unique<juce::XmlElement> ("props"));
    EXPECT_EQ (currentSectionXml, nullptr);
    EXPECT_EQ (currentLevelXml, nullptr);
    EXPECT_EQ (currentLessonXml, nullptr);
    EXPECT_EQ (profile->master, nullptr);
    EXPECT_EQ (profile->lessonFolder, "");

    // The empty document was never saved, so the file still has the three levels and loading it
    // sets the pointers again.
    reopenUser();
    ASSERT_NE (currentLessonXml, nullptr);
    // Destroying the profile frees its document, so the pointers have to be cleared on this way
    // out too.
    profile.reset();
    EXPECT_EQ (currentSectionXml, nullptr);
    EXPECT_EQ (currentLessonXml, nullptr);
}

TEST_F (UserFileTest, TheUserFileIsNamedByAFullPath)
{
    EXPECT_FALSE (profile->setUserFile (""));
    EXPECT_EQ (profile->userFile, juce::File());
    // A relative name is refused like an empty one, and userFile keeps its empty value.
    EXPECT_FALSE (profile->setUserFile ("Anna.tql"));
    EXPECT_EQ (profile->userFile, juce::File());
    // A full path to a file that does not exist also gives false, but here the path is kept. The
    // result alone therefore does not tell a refused path from a new file.
    EXPECT_FALSE (profile->setUserFile (userFile.getFullPathName()));
    EXPECT_EQ (profile->userFile, userFile);
    ASSERT_TRUE (userFile.replaceWithText ("<props/>"));
    EXPECT_TRUE (profile->setUserFile (userFile.getFullPathName()));
}

TEST_F (UserFileTest, OnlySaveLastUserWritesTheSettingsFile)
{
    createSettings();
    const auto before = usersMasterFile.loadFileAsString();

    // Changes the settings in memory only; the file's text must stay the same until
    // saveLastUser().
    profile->setLastUser ("/home/anna/Anna.tql");
    EXPECT_EQ (usersMasterXml->getStringAttribute ("lastUser"), "/home/anna/Anna.tql");
    EXPECT_EQ (usersMasterFile.loadFileAsString(), before);

    EXPECT_TRUE (profile->saveLastUser ("/home/anna/Other.tql"));
    const auto back = readOutsideXmlFile (usersMasterFile).root;
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getStringAttribute ("lastUser"), "/home/anna/Other.tql");
    EXPECT_FALSE (usersMasterFile.loadFileAsString().contains ("<!DOCTYPE"));
}

TEST_F (UserFileTest, WithoutADocumentNothingIsWritten)
{
    // Gives the profile a valid path, so the missing document is the only thing that keeps it from
    // writing.
    profile->setUserFile (userFile.getFullPathName());
    EXPECT_FALSE (profile->save());

    // All four calls would normally save. Without a document they must return quietly, leaving no
    // file and raising no box.
    profile->setCurrentLesson ("One", "a1");
    profile->setSidebarVisible (true);
    profile->clearProgress();
    profile->updateScores();

    // Folders are counted as well as files, so a stray temporary file or backup folder would be
    // noticed.
    EXPECT_EQ (userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_TRUE (boxes.isEmpty());
}

TEST_F (UserFileTest, AFailingSaveTellsTheUserOnceUntilASaveSucceeds)
{
    openUser (kThreeLevels);

    // The writes run as an unprivileged user's, for whom making the folder
    // read-only (and writable again) decides.
    const auto unprivileged = [] (auto&& write) { ScopedUnprivilegedFileAccess access; return write(); };
    // 0555 allows listing and entering the folder but not creating or renaming anything in it, so
    // a save fails although the user file itself is still there.
    ScopedUnprivilegedFileAccess::setMode (userFolder, 0555);

    unprivileged ([&] { profile->setCurrentLesson ("Three", "c1"); return 0; });
    // One failed save, one box. It is an ASSERT because the box's text is read below.
    ASSERT_EQ (boxes.size(), 1);
    EXPECT_TRUE (boxes[0].title.containsIgnoreCase ("not being saved"));
    EXPECT_TRUE (boxes[0].message.contains (userFile.getFullPathName()));
    EXPECT_EQ (boxes[0].yesKeyword, "close");
    EXPECT_FALSE (boxes[0].twoButtons);
    {
        // As the user sees it, with a path of a usual length.
        SynthLookAndFeel lookAndFeel;
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        MyAlertComponent box (false, boxes[0].title, boxes[0].yesKeyword,
                              boxes[0].message.replace (userFile.getFullPathName(), "/home/anna/Documents/Tonequill/Anna.tql"), {});
        box.setSize (MyAlertComponent::kBoxWidth, MyAlertComponent::kBoxHeight);
        saveScreenshot (box.createComponentSnapshot (box.getLocalBounds()), "save-failure-box");
        // Must happen before lookAndFeel goes out of scope, because JUCE would otherwise keep a
        // pointer to a destroyed object.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    unprivileged ([&] { profile->setSidebarVisible (true); return 0; });
    EXPECT_FALSE (unprivileged ([&] { return profile->save(); }));
    // Two more saves have failed by now, one inside setSidebarVisible() and one called directly,
    // and the count is still 1.
    EXPECT_EQ (boxes.size(), 1) << "later failures in a row stay quiet";
    // A failed save does not undo the change, so a later one can still bring it to disk.
    EXPECT_EQ (profile->props->getStringAttribute ("currentLesson"), "c1") << "memory keeps the change";

    // The write permission has to hold for others too, because the saves run as a different,
    // unprivileged user.
    ScopedUnprivilegedFileAccess::setMode (userFolder, 0777);
    // This success writes what the failed saves could not, and it also makes the next failure
    // count as a new one.
    EXPECT_TRUE (unprivileged ([&] { return profile->save(); }));
    const auto back = readBack();
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getStringAttribute ("currentLesson"), "c1");
    EXPECT_EQ (back->getStringAttribute ("sidebarIsVisible"), "true");
    EXPECT_EQ (userFile.loadFileAsString(), documentText()) << "the whole document";

    ScopedUnprivilegedFileAccess::setMode (userFolder, 0555);
    unprivileged ([&] { profile->clearProgress(); return 0; });
    EXPECT_EQ (boxes.size(), 2) << "a new failure after a success tells again";
    // Gives the owner write access again, so that the folder's contents can be removed after the
    // test.
    ScopedUnprivilegedFileAccess::setMode (userFolder, 0755);
}
