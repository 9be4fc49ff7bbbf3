// Bringing older user files up to date: the records by position, the level
// updates on a hand-written file of the old course, the updates that fill in
// what older files lack, update 12's decline, and the backup taken first.

#include "UserFileTestSupport.h"
#include "users/NewUserDocument.h"
#include "users/UserFileMigration.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    // Test data in the old course's own spelling, misspellings included.
    const char* const kOldCourse = R"(<?xml version="1.0" encoding="UTF-8"?>
<props username="Anna" currentSection="THE GROUNDWORK" currentLevel="5. Brightness, Press and Release" currentLesson="Bright">
  <master>
    <section name="THE GROUNDWORK">
      <level name="5. Brightness, Press and Release" path="05"><lesson name="Bright" path="01" ul="true"/></level>
      <level name="6. Echos" path="06"><lesson name="Echo" path="01" ul="true"/></level>
      <level name="6. Echoes" path="06b"><lesson name="Echo 2" path="01" ul="false"/></level>
      <level name="17. Expanding Your Pallete" path="17"><lesson name="Palette" path="01" ul="false"/></level>
      <level name="25. Dirtying Up Your Sound" path="25">
        <lesson name="Distortion and Waveforms" path="02 Distortion and Waveforms" ul="false"/>
      </level>
      <level name="27. Trippy Swirl" path="27">
        <lesson name="Swirl" path="01" ul="false"/><lesson name="Quiz 34" path="02 Quiz" ul="false"/>
        <lesson name="On Your Own 27" path="05 On Your Own" ul="false"/>
      </level>
      <level name="28. Repeating with More Control" path="28">
        <lesson name="Repeat" path="01" ul="false"/><lesson name="Repeat More" path="02" ul="false"/>
        <lesson name="Group 27" path="03 Group" ul="false"/><lesson name="On Your Own 28" path="04 On Your Own" ul="false"/>
      </level>
      <level name="29. The Mod Wheel" path="29"><lesson name="Wheel" path="01" ul="false"/></level>
      <level name="33. Final Challenges" path="33">
        <lesson name="F1" ul="false"/><lesson name="F2" ul="false"/><lesson name="F3" ul="false"/>
        <lesson name="F4" ul="false"/><lesson name="F5" ul="false"/>
      </level>
    </section>
  </master>
</props>
)";

    // Flattens a level to "name|path" pairs in document order, so one string comparison covers
    // order, renames and paths together. A lesson without a path ends at the bar, as in "F1|".
    juce::String lessonList (const juce::XmlElement& level)
    {
        juce::StringArray lessons;
        for (auto* lesson : level.getChildIterator())
            lessons.add (lesson->getStringAttribute ("name") + "|" + lesson->getStringAttribute ("path"));
        return lessons.joinIntoString (", ");
    }

    // Gives the record ids in document order, repeats included, for example "0 1 2". The document
    // must already have an "updates" child, so call it on a file that has been through
    // applyUpdates().
    juce::String recordList (const juce::XmlElement& props)
    {
        juce::StringArray records;
        for (auto* update : props.getChildByName ("updates")->getChildIterator())
            records.add (update->getStringAttribute ("updateID"));
        return records.joinIntoString (" ");
    }

    /** The old course with "updates" holding these records. */
    juce::String withRecords (const juce::String& text, const juce::String& records)
    {
        // The records go in just before the closing tag: "0 1" becomes an updates element with two
        // update children, followed by the end of props. An id given twice yields two elements.
        juce::String element ("<updates>");
        for (const auto& id : juce::StringArray::fromTokens (records, " ", {}))
            element << "<update updateID=\"" << id << "\"/>";
        return text.replace ("</props>", element + "</updates></props>");
    }

    // Reads the raw bytes rather than decoded text, so that even a changed line ending or encoding
    // would show up in a comparison.
    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    // The fourteen ids in the order a full migration leaves them. It serves both as expected
    // output for recordList and as input for withRecords.
    const char* const kAllRecords = "0 1 2 3 4 5 6 7 8 9 10 11 12 13";

    // The folder lies beside the user file and is only named here, not created. Its existence
    // therefore tells whether a migration made a backup.
    juce::File backupsFolder (const juce::File& userFile)
    {
        return userFile.getParentDirectory().getChildFile ("Tonequill User Backups");
    }
}

using MigrationTest = UserFileTest;

TEST_F (MigrationTest, AnOldCourseGainsEveryUpdateInOrder)
{
    openUser (kOldCourse);
    // Taken before applyUpdates() rewrites the file, and compared with the backup at the end.
    const auto original = userFile.loadFileAsString();
    profile->applyUpdates();

    const auto back = readBack();
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (recordList (*back), kAllRecords);
    // The file must match the document as it stands after the last update, so no change is left in
    // memory only.
    EXPECT_EQ (userFile.loadFileAsString(), documentText());

    struct Level { const char* name; const char* lessons; };
    // Level names match exactly, in the old spelling: "6. Echos" gains its task while "6. Echoes"
    // stays as it was. Quiz 34 leaves level 27 for third place in level 28, and the lessons behind
    // it move up a number: "03 Group" becomes "04 Group" and "04 On Your Own" becomes "05 On Your
    // Own". In level 33 the new task goes in before F5, not at the end.
    const Level levels[] = {
        { "5. Brightness, Press and Release", "Bright|01, On Your Own 5|09 On Your Own" },
        { "6. Echos", "Echo|01, On Your Own 6|07 On Your Own" },
        { "6. Echoes", "Echo 2|01" },
        { "17. Expanding Your Pallete", "Palette|01, On Your Own 17|06 On Your Own" },
        { "25. Dirtying Up Your Sound", "Distortion and Oscillators|02 Distortion and Oscillators, On Your Own 25|06 On Your Own" },
        { "27. Trippy Swirl", "Swirl|01, On Your Own 27|06 On Your Own" },
        { "28. Repeating with More Control",
          "Repeat|01, Repeat More|02, Quiz 34|03 Quiz, Group 27|04 Group, On Your Own 28|05 On Your Own" },
        { "29. The Mod Wheel", "Wheel|01, On Your Own 29|07 On Your Own, Quiz 35|05 Quiz" },
        { "33. Final Challenges", "F1|, F2|, F3|, F4|, On Your Own 33|05 On Your Own, F5|" },
    };

    for (const auto& level : levels)
    {
        const auto* element = findLevelNamed (*back, level.name);
        ASSERT_NE (element, nullptr) << level.name;
        EXPECT_EQ (lessonList (*element), level.lessons) << level.name;
    }

    // What the inserted lessons carry, in order.
    const auto attributesOf = [&] (const char* lesson) { return findLesson (*back, lesson)->toString (
        juce::XmlElement::TextFormat().singleLine().withoutHeader()); };
    // Only the start is compared, because attributes added later, such as finished, follow it.
    // Attribute order is part of the check and differs between the inserted lessons: here launched
    // comes before ul, while "On Your Own 33" has ul before launched.
    EXPECT_TRUE (attributesOf ("On Your Own 5").startsWith (
        R"(<lesson name="On Your Own 5" path="09 On Your Own" type="task" launched="false" ul="false")"));
    EXPECT_TRUE (attributesOf ("Quiz 34").startsWith (
        R"(<lesson name="Quiz 34" path="03 Quiz" type="quiz" score="0" ul="false")"));
    EXPECT_TRUE (attributesOf ("On Your Own 33").startsWith (
        R"(<lesson name="On Your Own 33" path="05 On Your Own" type="task" score="0" ul="false" launched="false")"));

    // The core section's new name, ids, the recount and the loaded packs.
    const auto* section = back->getChildByName ("master")->getChildElement (0);
    // The section's name and the user's currentSection must change together, or the stored name
    // would no longer match a section.
    EXPECT_EQ (section->getStringAttribute ("name"), "The Groundwork");
    EXPECT_EQ (back->getStringAttribute ("currentSection"), "The Groundwork");
    // An id is the position, counted from one, times 100. "6. Echoes" is the third level, so it
    // gets 300.
    EXPECT_EQ (findLevelNamed (*back, "6. Echoes")->getIntAttribute ("id"), 300);
    // Quiz 34 was second in level 27 and is now third in level 28. The id 300 shows that ids are
    // given out after the move; before it, the quiz would have had 200.
    EXPECT_EQ (findLesson (*back, "Quiz 34")->getIntAttribute ("id"), 300);
    // The old file has 18 lessons. Levels 5, 6, 17, 25 and 33 gain one each and level 29 gains
    // two, which makes 25. Moving the quiz does not change the sum.
    EXPECT_EQ (back->getChildByName ("master")->getIntAttribute ("totalLessons"), 25);
    EXPECT_EQ (back->getChildByName ("loadedPacks")->getChildElement (0)->getStringAttribute ("name"), "The Groundwork");
    // Checks only that the attribute is there, on inserted lessons as well as old ones. Which
    // value it gets is tested in UpdatesFillInWhatOlderFilesLack.
    for (auto* level : section->getChildIterator())
        for (auto* lesson : level->getChildIterator())
        {
            EXPECT_TRUE (lesson->hasAttribute ("finished")) << lesson->getStringAttribute ("name");
        }

    // The backup holds the file exactly as it was before it was opened.
    const auto backups = backupsFolder (userFile).findChildFiles (juce::File::findFiles, false);
    // One backup for the whole run, not one for each update.
    ASSERT_EQ (backups.size(), 1);
    EXPECT_EQ (backups[0].loadFileAsString(), original);
}

TEST_F (MigrationTest, RecordsAreReadByPosition)
{
    struct Case
    {
        const char* what;
        const char* records;         // before
        const char* recordsAfter;
        bool levelFiveGainsItsTask;  // whether update 0 ran
        bool backedUp;
    };
    // A record counts by where it stands, not by its id occurring somewhere. In the third row
    // thirteen records start with 3 where 0 belongs, so update 0 runs again, and 13 runs because
    // it has no record yet. Both are appended, giving "3 1 ... 12 0 13"; the wrong first record is
    // left in place. In the last row five records are there, so the run goes on with update 5.
    // Surplus records, as in the second row, are neither removed nor a reason to run anything.
    const Case cases[] = {
        { "a file that is up to date", kAllRecords, kAllRecords, false, false },
        { "more records than updates", "0 1 2 3 4 5 6 7 8 9 10 11 12 13 13", "0 1 2 3 4 5 6 7 8 9 10 11 12 13 13", false, false },
        { "a first record of 3 runs update 0 again", "3 1 2 3 4 5 6 7 8 9 10 11 12",
          "3 1 2 3 4 5 6 7 8 9 10 11 12 0 13", true, true },
        { "an interrupted migration resumes where it stopped", "0 1 2 3 4", kAllRecords, false, true },
    };

    for (const auto& c : cases)
    {
        // The rows share one user file, so a backup folder left by an earlier row would make a
        // later one look backed up.
        backupsFolder (userFile).deleteRecursively();
        auto text = withRecords (kOldCourse, c.records);
        if (juce::String (c.records).startsWith ("0"))  // update 0 done before: level 5 has its task already
            text = text.replace (R"(<lesson name="Bright" path="01" ul="true"/>)",
                                 R"(<lesson name="Bright" path="01" ul="true"/><lesson name="On Your Own 5" path="09 On Your Own"/>)");
        openUser (text);
        // Taken after the file is opened and before it is migrated, so a difference can only come
        // from applyUpdates().
        const auto bytesBefore = bytesOf (userFile);

        profile->applyUpdates();

        const auto back = readBack();
        EXPECT_EQ (recordList (*back), c.recordsAfter) << c.what;
        // The task has to be there either way: it is part of the text when the records start with
        // 0, and update 0 adds it when they start with 3.
        EXPECT_EQ (findLesson (*back, "On Your Own 5") != nullptr, c.levelFiveGainsItsTask
                                                                      || juce::String (c.records).startsWith ("0")) << c.what;
        // With nothing to do, not even the backup folder may be created.
        EXPECT_EQ (backupsFolder (userFile).isDirectory(), c.backedUp) << c.what;
        if (! c.backedUp)
        {
            EXPECT_EQ (bytesOf (userFile), bytesBefore) << c.what << ": not touched";
        }
    }
}

TEST_F (MigrationTest, UpdateTwelveDeclinesWithoutACoreSection)
{
    // The pattern includes the closing bracket, so only the section tag matches. In the props tag
    // the same name is followed by a space, so currentSection keeps the core section's name.
    const auto otherPack = juce::String (kOldCourse).replace ("THE GROUNDWORK\">", "Another Pack\">");

    struct Case { const char* what; bool coreSectionAppears; const char* recordsAfterSecondOpening; };
    // At the first opening update 12 declines and leaves no record, while 13 still runs, so 13
    // stands in the thirteenth place where 12 belongs. If the core section then appears, 12 runs
    // and is appended and 13 runs once more, giving "... 11 13 12 13". If it is still missing, 12
    // declines again and only a second 13 is added.
    const Case cases[] = {
        { "the core section is there at the next opening", true, "0 1 2 3 4 5 6 7 8 9 10 11 13 12 13" },
        { "it is still missing", false, "0 1 2 3 4 5 6 7 8 9 10 11 13 13" },
    };

    for (const auto& c : cases)
    {
        openUser (otherPack);
        profile->applyUpdates();
        EXPECT_EQ (recordList (*readBack()), "0 1 2 3 4 5 6 7 8 9 10 11 13") << c.what;
        // The ids are what update 12 writes, so their absence confirms that declining changed
        // nothing in the course.
        EXPECT_FALSE (findLevelNamed (*readBack(), "6. Echos")->hasAttribute ("id")) << c.what;

        if (c.coreSectionAppears)
        {
            // This edits the file on disk behind the profile's back, so it takes effect only
            // through reopenUser(), which reads the file again.
            ASSERT_TRUE (userFile.replaceWithText (userFile.loadFileAsString().replace ("Another Pack", "The Groundwork")));
        }

        reopenUser();
        profile->applyUpdates();
        EXPECT_EQ (recordList (*readBack()), c.recordsAfterSecondOpening) << c.what;
        EXPECT_EQ (findLevelNamed (*readBack(), "6. Echos")->hasAttribute ("id"), c.coreSectionAppears) << c.what;

        // From then on nothing happens.
        const auto settled = userFile.loadFileAsString();
        // Neither list now has 12 in its own place, yet a third opening must not add another
        // record or change a character. Otherwise the file would grow each time it is opened.
        reopenUser();
        profile->applyUpdates();
        EXPECT_EQ (userFile.loadFileAsString(), settled) << c.what;
    }
}

TEST_F (MigrationTest, UpdatesFillInWhatOlderFilesLack)
{
    // Update 10: a lesson is finished when the one after it in the course is
    // unlocked; the last lesson of all counts as finished; a lesson that says
    // already stays as it is.
    openUser (R"(<props username="Anna"><master><section name="The Groundwork">
        <level name="L1"><lesson name="A" ul="true"/><lesson name="B" ul="true"/><lesson name="C" ul="false"/></level>
        <level name="L2"><lesson name="D" ul="true" finished="false"/><lesson name="E" ul="true"/></level>
        <level name="L3"><lesson name="F" ul="true"/></level>
        </section></master></props>)");
    profile->applyUpdates();

    const auto back = readBack();
    struct Finished { const char* lesson; const char* finished; };
    // A is finished because B is unlocked, and B is not because C is locked. C, itself locked,
    // stays unfinished although D is unlocked. D keeps its stored "false" even though E is
    // unlocked. E looks across the level boundary to F, and F is the last lesson of all.
    for (const auto& f : { Finished { "A", "true" }, Finished { "B", "false" }, Finished { "C", "false" },
                           Finished { "D", "false" }, Finished { "E", "true" }, Finished { "F", "true" } })
        EXPECT_EQ (findLesson (*back, f.lesson)->getStringAttribute ("finished"), f.finished) << f.lesson;

    // Update 12: ids by position where missing, never changed, not on another pack's lessons.
    openUser (R"(<props username="Anna"><master><section name="The Groundwork">
        <level name="L1"/><level name="L2" id="7"/>
        <level name="L3"><lesson name="A"/><lesson name="B" lessonPack=""/><lesson name="C" lessonPack="Other"/>
          <lesson name="D" id="42"/><lesson name="E" lessonPack="The Groundwork"/></level>
        </section></master></props>)");
    profile->applyUpdates();

    const auto ids = readBack();
    EXPECT_EQ (findLevelNamed (*ids, "L1")->getStringAttribute ("id"), "100");
    // A level that already has an id keeps it but still takes up a position, so L3 behind it gets
    // 300 and not 200.
    EXPECT_EQ (findLevelNamed (*ids, "L2")->getStringAttribute ("id"), "7");
    EXPECT_EQ (findLevelNamed (*ids, "L3")->getStringAttribute ("id"), "300");
    struct Id { const char* lesson; const char* id; };
    // Positions count every lesson, also those that get no id: C belongs to another pack and stays
    // without one, D keeps 42, and E as the fifth gets 500. An empty lessonPack, as on B, is
    // treated like a missing one.
    for (const auto& i : { Id { "A", "100" }, Id { "B", "200" }, Id { "C", "" }, Id { "D", "42" }, Id { "E", "500" } })
    {
        EXPECT_EQ (findLesson (*ids, i.lesson)->getStringAttribute ("id"), i.id) << i.lesson;
    }
}

TEST_F (MigrationTest, UpdateNineRepairsANameStoredAsTheLastUser)
{
    struct Case { const char* lastUser; bool becomesThePath; };
    // Only a value equal to the user name, in the same case, is taken for a name and replaced by
    // the file's path. A value that is already a path stays, and so does "anna", which differs in
    // its first letter.
    for (const auto& c : { Case { "Anna", true }, Case { "/home/anna/Anna.tql", false }, Case { "anna", false } })
    {
        createSettings (c.lastUser);
        // Kept to show that the update changes the settings in memory and leaves their file alone.
        const auto settingsOnDisk = usersMasterFile.loadFileAsString();
        openUser ("<props username=\"Anna\"><master/></props>");

        profile->applyUpdates();

        EXPECT_EQ (usersMasterXml->getStringAttribute ("lastUser"),
                   c.becomesThePath ? userFile.getFullPathName() : juce::String (c.lastUser)) << c.lastUser;
        EXPECT_EQ (usersMasterFile.loadFileAsString(), settingsOnDisk) << "the settings file follows at its next write";
    }
}

TEST_F (MigrationTest, ANewUserOnTheDemoCourseGainsRecordsButNoLessonChanges)
{
    const juce::File demoMap (juce::String (TONEQUILL_CONTENT_DIR) + "/Tonequill/Challenges/The Groundwork/Master.xml");
    auto course = readOutsideXmlFile (demoMap);
    // Stops here if the map cannot be read, because the next lines use its root and then give it
    // away.
    ASSERT_NE (course.root, nullptr) << demoMap.getFullPathName() << ": " << course.refusal;
    // Written out before the move below, after which course.root is empty.
    const auto courseBefore = course.root->getChildElement (0)->toString (juce::XmlElement::TextFormat().withoutHeader());

    auto props = createNewUserProps ("Anna", true, false, std::move (course.root));
    // Adds what a user's copy of the course has beyond the map, among it totalStars, which is
    // taken out again before the comparison.
    completeNewUserCourse (*props);
    props->setAttribute ("currentSection", "The Groundwork");
    profile->setUserFile (userFile.getFullPathName());
    profile->installDocument (std::move (props));
    ASSERT_TRUE (profile->save());

    profile->applyUpdates();

    const auto back = readBack();
    // An update that finds nothing to change in this course is still recorded, so it is not tried
    // again at the next opening.
    EXPECT_EQ (recordList (*back), kAllRecords);
    const auto* section = back->getChildByName ("master")->getChildElement (0);
    auto sectionAfter = section->toString (juce::XmlElement::TextFormat().withoutHeader());
    // totalStars is the new user's own; everything migration could touch is unchanged.
    auto withoutStars = juce::XmlElement (*section);
    // Works on a copy of the section, so the document read back stays complete for the checks that
    // follow.
    for (auto* level : withoutStars.getChildIterator())
        level->removeAttribute ("totalStars");
    EXPECT_EQ (withoutStars.toString (juce::XmlElement::TextFormat().withoutHeader()), courseBefore);

    // The course itself: three levels, lessons of every kind, all with what the rules read.
    juce::StringArray kinds;
    const juce::StringArray levelAttributes { "name", "path", "id" };
    const juce::StringArray lessonAttributes { "name", "path", "type", "ul", "finished", "score", "id" };
    EXPECT_EQ (section->getNumChildElements(), 3);
    for (auto* level : section->getChildIterator())
    {
        for (const auto& attribute : levelAttributes)
        {
            EXPECT_TRUE (level->hasAttribute (attribute)) << level->getStringAttribute ("name") << " " << attribute;
        }

        for (auto* lesson : level->getChildIterator())
        {
            for (const auto& attribute : lessonAttributes)
            {
                EXPECT_TRUE (lesson->hasAttribute (attribute)) << lesson->getStringAttribute ("name") << " " << attribute;
            }
            // Types other than quiz and task are gathered under "challenge", so the final list
            // names the three kinds whatever the course calls its challenges.
            kinds.addIfNotAlreadyThere (lesson->getStringAttribute ("type") == "quiz" || lesson->getStringAttribute ("type") == "task"
                                            ? lesson->getStringAttribute ("type") : "challenge");
            // Compares addresses to pick out the first lesson of the first level: it alone starts
            // unlocked.
            EXPECT_EQ (lesson->getStringAttribute ("ul"), lesson == section->getChildElement (0)->getChildElement (0) ? "true" : "false");
        }
    }
    // The kinds were collected in order of appearance, so they are sorted to make the comparison
    // independent of the course's order.
    kinds.sort (false);
    EXPECT_EQ (kinds, juce::StringArray ({ "challenge", "quiz", "task" }));
}

TEST_F (MigrationTest, TheDemoCourseUsesNoNameTheUpdatesKnow)
{
    // The level updates find their targets by name. A demo level or lesson sharing one of these
    // names would be changed as if it belonged to the old course, which is why the two sets must
    // not overlap.
    const auto known = getMigrationCourseNames();
    // The tables' names, from every kind of row: the levels that gained a lesson,
    // the lessons they gained, renamed and inserted lessons, the misplaced quiz.
    for (const auto* name : { "5. Brightness, Press and Release", "32. The Pitch Wheel", "On Your Own 5", "On Your Own 32",
                              "Distortion and Waveforms", "Distortion and Oscillators", "Group 27", "Quiz 37",
                              "33. Final Challenges", "On Your Own 33", "27. Trippy Swirl", "Quiz 34" })
        EXPECT_TRUE (known.contains (name)) << name;

    const juce::File demoMap (juce::String (TONEQUILL_CONTENT_DIR) + "/Tonequill/Challenges/The Groundwork/Master.xml");
    const auto course = readOutsideXmlFile (demoMap);
    ASSERT_NE (course.root, nullptr) << course.refusal;
    // Counts the names actually looked up, so that an empty or shortened course cannot pass just
    // because the loops had nothing to check.
    int names = 0;
    for (auto* level : course.root->getChildElement (0)->getChildIterator())
    {
        // Level and lesson names are looked up in the same list, so a lesson may not bear a known
        // level's name either.
        EXPECT_FALSE (known.contains (level->getStringAttribute ("name"))) << level->getStringAttribute ("name");
        ++names;
        for (auto* lesson : level->getChildIterator())
        {
            EXPECT_FALSE (known.contains (lesson->getStringAttribute ("name"))) << lesson->getStringAttribute ("name");
            ++names;
        }
    }
    EXPECT_EQ (names, 10) << "three levels and seven lessons";
}
