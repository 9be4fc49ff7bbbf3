// The course progress rules on one course: own lessons, lessons another pack
// added, a parallel ("swap") pair, a task and a lesson without "finished",
// run as a table of (operation, state before) -> (attributes after, result).

#include "UserFileTestSupport.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    // L1: A, B (Extra's), C.  L2: X (Extra's), D, the pair E / S (id 300), Y (Extra's, id 300).
    // L3: T (a task), G (no "finished"), Z (Extra's).  The second section only adds its count.
    const char* const kCourse = R"(<props username="Anna" currentSection="%SECTION%" currentLevel="%LEVEL%" currentLesson="%LESSON%">
  <master>
    <section name="The Groundwork">
      <level name="L1" path="l1">
        <lesson name="A" ul="true" finished="false" score="3" id="100"/>
        <lesson name="B" integration="yes" lessonPack="Extra" ul="false" finished="false" score="3" id="150"/>
        <lesson name="C" ul="false" finished="false" score="2" id="200"/>
      </level>
      <level name="L2" path="l2">
        <lesson name="X" integration="yes" lessonPack="Extra" ul="false" finished="false" id="100"/>
        <lesson name="D" ul="false" finished="false" id="200"/>
        <lesson name="E" integration="swap" lessonPack="The Groundwork" ul="false" finished="false" id="300"/>
        <lesson name="S" integration="swap" lessonPack="Extra" ul="false" finished="false" id="300"/>
        <lesson name="Y" integration="yes" lessonPack="Extra" ul="false" finished="false" id="300"/>
      </level>
      <level name="L3" path="l3">
        <lesson name="T" type="task" ul="false" finished="false" id="100"/>
        <lesson name="G" ul="false" id="200"/>
        <lesson name="Z" integration="yes" lessonPack="Extra" ul="false" finished="false" id="300"/>
      </level>
    </section>
    <section name="Other" lessonsPassed="4"/>
  </master>
</props>)";

    // finish, findNext and isLast give the result themselves; the other four are judged by the
    // lesson that is current afterwards. A new value needs its own case in the test's switch.
    enum class Op { finish, findNext, selectFirst, advance, updateScores, countTotal, isLast };

    // The rows of kCases fill these fields by position, so a field added or moved here has to be
    // added or moved in each row.
    struct Case
    {
        const char* what;
        Op op;
        // These three replace the placeholders in kCourse. The section also stands for the pack
        // being studied: with "Extra", which is no section of the course, the lessons of The
        // Groundwork are still walked, but B counts as an own lesson.
        const char* section;
        const char* level;
        const char* lesson;
        const char* before;    // "name.attribute=value ..." set before the operation
        // Read by isLast (a lesson name) and countTotal (a pack name); the other operations ignore
        // it.
        const char* argument;  // the pack or lesson name the operation is given
        // Nothing after the equals sign, as in "section.finished=", expects an attribute that is
        // missing or empty.
        const char* after;     // "name.attribute=value ..." expected afterwards
        const char* result;    // the name returned or found, "true"/"false", or the current lesson
        bool writes;
    };

    const char* const GW = "The Groundwork";

    // In the score row L1 gives A 3 + C 2 = 5 without B, although C is unfinished. L2 gives D 9
    // cut to 3 and E -2 raised to 0, with S left out, so the section has 8. A and T are passed,
    // "yes" counting as true, and 2 plus the 4 of Other makes 6. Of the 11 lessons the core pack
    // counts A, C, D, E, T and G, which is 6; Extra counts all but E, which is 10.
    const Case kCases[] = {
        { "finishing A passes over another pack's B", Op::finish, GW, "L1", "A", "", "",
          "A.finished=true C.ul=true B.ul=false", "C", true },
        { "the next lesson in the level skips B", Op::findNext, GW, "L1", "A", "", "", "", "C", false },
        { "studying Extra, B is the next lesson", Op::finish, "Extra", "L1", "A", "", "",
          "B.ul=true C.ul=false", "B", true },
        { "the next level's first lesson opens whatever its pack", Op::finish, GW, "L1", "C", "", "",
          "C.finished=true X.ul=true D.ul=false", "X", true },
        { "a swap twin opens with its id, an added lesson does not", Op::finish, GW, "L2", "D", "", "",
          "E.ul=true S.ul=true Y.ul=false", "E", true },
        { "the last lesson unlocks nothing", Op::finish, GW, "L3", "G", "", "",
          "G.finished=true Z.ul=false section.finished=", "", true },
        { "the first unfinished own lesson", Op::selectFirst, GW, "L3", "G", "A.finished=true", "",
          "props.currentLevel=L1 props.currentLesson=C profile.level=1 section.finished=", "C", true },
        { "another pack's first unfinished lesson", Op::selectFirst, "Extra", "L3", "T", "A.finished=true", "",
          "props.currentLevel=L1 props.currentLesson=B", "B", true },
        { "with every own lesson finished, the last lesson and the section is finished", Op::selectFirst, GW, "L1", "A",
          "A.finished=true C.finished=true D.finished=true E.finished=true T.finished=true", "",
          "props.currentLevel=L3 props.currentLesson=Z profile.level=3 section.finished=true", "Z", true },
        { "scores add up over own lessons, 0 to 3 each", Op::updateScores, GW, "L1", "A",
          "A.finished=true D.score=9 E.score=-2 S.score=3 T.finished=yes", "",
          "L1.score=5 L2.score=3 L3.score=0 section.score=8 section.lessonsPassed=2 master.lessonsPassed=6", "A", true },
        { "counting for the pack it is given", Op::countTotal, GW, "L1", "A", "", "Extra",
          "section.totalLessons=10", "A", true },
        { "counting the core pack", Op::countTotal, "Extra", "L1", "A", "", GW,
          "section.totalLessons=6", "A", true },
        { "the last own lesson ends the course though another pack's follows", Op::isLast, GW, "L1", "A", "", "G",
          "", "true", false },
        { "another pack's lesson does not end the core course", Op::isLast, GW, "L1", "A", "", "Z", "", "false", false },
        { "it ends that pack's course", Op::isLast, "Extra", "L1", "A", "", "Z", "", "true", false },
        { "only the last level counts", Op::isLast, GW, "L1", "A", "", "C", "", "false", false },
        { "advancing within the level", Op::advance, GW, "L1", "A", "", "",
          "props.currentLevel=L1 props.currentLesson=C profile.level=1", "C", true },
        { "advancing into the next level", Op::advance, GW, "L1", "C", "", "",
          "props.currentLevel=L2 props.currentLesson=X profile.level=2", "X", true },
        { "advancing from the last lesson changes nothing", Op::advance, GW, "L3", "G", "", "",
          "props.currentLevel=L3 props.currentLesson=G profile.level=3", "G", false },
    };

    // Counts the calls instead of showing anything, so the advance rows can tell one notification
    // from none or several.
    class RecordingOwner : public UserProfile::Owner
    {
    public:
        void showCurrentLesson() override { ++shown; }
        int shown = 0;
    };
}

class CourseProgressTest : public UserFileTest
{
protected:
    RecordingOwner owner;

    // The base SetUp also makes a profile, so it has to run first: this one then replaces it with
    // a profile that reports to owner.
    void SetUp() override
    {
        UserFileTest::SetUp();
        profile = std::make_unique<UserProfile> (&owner);
    }

    // Turns the short names used in the table into elements. "props", "master" and "section" win
    // over a level or lesson of that name, and "section" is whichever section is current at the
    // time of the call.
    juce::XmlElement* target (const juce::String& name)
    {
        if (name == "props")   return profile->props.get();
        if (name == "master")  return profile->master;
        if (name == "section") return currentSectionXml;
        if (auto* level = findLevelNamed (*profile->props, name))
            return level;
        return findLesson (*profile->props, name);
    }

    /** Applies "name.attribute=value" settings; an empty value removes the attribute. */
    void setAttributes (const juce::String& settings)
    {
        // Settings are split at blanks, so neither a name nor a value may contain one; an empty
        // string gives no tokens and changes nothing.
        for (const auto& setting : juce::StringArray::fromTokens (settings, " ", {}))
        {
            auto* element = target (setting.upToFirstOccurrenceOf (".", false, false));
            ASSERT_NE (element, nullptr) << setting;
            element->setAttribute (setting.fromFirstOccurrenceOf (".", false, false).upToFirstOccurrenceOf ("=", false, false),
                                   setting.fromFirstOccurrenceOf ("=", false, false));
        }
    }

    void expectAttributes (const juce::String& expectations, const char* what)
    {
        for (const auto& expectation : juce::StringArray::fromTokens (expectations, " ", {}))
        {
            const auto name = expectation.upToFirstOccurrenceOf (".", false, false);
            const auto attribute = expectation.fromFirstOccurrenceOf (".", false, false).upToFirstOccurrenceOf ("=", false, false);
            const auto value = expectation.fromFirstOccurrenceOf ("=", false, false);

            // The level number is a member of the profile, not an attribute, so whatever follows
            // the dot is ignored: "profile.level=2" compares currentLevelNumber, counted from 1,
            // with "2".
            if (name == "profile")
            {
                EXPECT_EQ (juce::String (profile->currentLevelNumber), value) << what;
                continue;
            }

            auto* element = target (name);
            ASSERT_NE (element, nullptr) << expectation;
            EXPECT_EQ (element->getStringAttribute (attribute), value) << what << ": " << expectation;
        }
    }
};

TEST_F (CourseProgressTest, RulesAsAScenarioTable)
{
    for (const auto& c : kCases)
    {
        openUser (juce::String (kCourse).replace ("%SECTION%", c.section).replace ("%LEVEL%", c.level)
                                        .replace ("%LESSON%", c.lesson));
        setAttributes (c.before);
        // Without this save the file would lack the row's settings, and fileBefore would not be
        // the state the operation starts from.
        ASSERT_TRUE (profile->save());
        const auto fileBefore = userFile.loadFileAsString();
        owner.shown = 0;

        juce::String result;
        switch (c.op)
        {
            case Op::finish:       result = profile->finishCurrentLesson(); break;
            case Op::findNext:     if (auto* next = profile->findNextLessonInLevel()) result = next->getStringAttribute ("name"); break;
            case Op::isLast:       result = profile->isLastLesson (c.argument) ? "true" : "false"; break;
            // G has no "finished" attribute and does not count as unfinished: the row that
            // finishes A, C, D, E and T therefore finds nothing left, lands on Z and marks the
            // section finished.
            case Op::selectFirst:  profile->selectFirstUnfinishedLesson(); break;
            case Op::advance:      profile->advanceToNextLesson(); break;
            case Op::updateScores: profile->updateScores(); break;
            case Op::countTotal:   profile->countTotalLessons (c.argument); break;
        }

        // These give no value the test uses, so the current lesson's name is the result. The score
        // and count rows do not move, and so expect the lesson they started at, A.
        if (c.op == Op::selectFirst || c.op == Op::advance || c.op == Op::updateScores || c.op == Op::countTotal)
        {
            ASSERT_NE (currentLessonXml, nullptr) << c.what;
            result = currentLessonXml->getStringAttribute ("name");
        }

        EXPECT_EQ (result, c.result) << c.what;
        expectAttributes (c.after, c.what);

        if (c.writes)
        {
            // The test itself does not save after the operation, so equality shows that the
            // operation did.
            EXPECT_EQ (userFile.loadFileAsString(), documentText()) << c.what << ": saved before it returns";
        }
        else
        {
            EXPECT_EQ (userFile.loadFileAsString(), fileBefore) << c.what << ": nothing written";
        }

        if (c.op == Op::advance)
        {
            // Moving on notifies the owner once; at the last lesson there is no move, and so no
            // call and no write.
            EXPECT_EQ (owner.shown, c.writes ? 1 : 0) << c.what;
            // The lessons in kCourse have no path, so the expected folder after moving to C is
            // "l1/" plus an empty name plus "/", that is "l1//".
            EXPECT_EQ (profile->lessonFolder, currentLevelXml->getStringAttribute ("path") + "/"
                                                  + currentLessonXml->getStringAttribute ("path") + "/") << c.what;
        }
    }
}

TEST_F (CourseProgressTest, SectionsWithoutLevelsOrLessonsChangeNothing)
{
    // The documents add one layer at a time: no section, a section without levels, a level without
    // lessons, and two such levels with the second one current.
    const char* const documents[] = {
        R"(<props><master/></props>)",
        R"(<props><master><section name="The Groundwork"/></master></props>)",
        R"(<props><master><section name="The Groundwork"><level name="L1" path="l1"/></section></master></props>)",
        R"(<props currentLevel="L2"><master><section name="The Groundwork"><level name="L1" path="l1"/>
           <level name="L2" path="l2"/></section></master></props>)",
    };

    for (const auto* document : documents)
    {
        openUser (document);
        const auto before = documentText();

        EXPECT_EQ (profile->finishCurrentLesson(), "") << document;
        EXPECT_EQ (profile->findNextLessonInLevel(), nullptr) << document;
        EXPECT_FALSE (profile->isLastLesson ("")) << document;
        profile->selectFirstUnfinishedLesson();
        profile->advanceToNextLesson();
        EXPECT_EQ (currentLessonXml, nullptr) << document;
        EXPECT_EQ (profile->lessonFolder, "") << document;
        // Checked before the roll-ups below, which do alter the document.
        EXPECT_EQ (documentText(), before) << document;

        // The roll-ups still write their zeros.
        profile->countTotalLessons ("The Groundwork");
        profile->updateScores();
        // The first document has no section, so there may be nothing to hold the totals.
        if (currentSectionXml != nullptr)
        {
            EXPECT_EQ (currentSectionXml->getStringAttribute ("totalLessons"), "0") << document;
            EXPECT_EQ (currentSectionXml->getStringAttribute ("score"), "0") << document;
        }
    }

    // A last level without lessons: finishing the level before it opens nothing
    // and the course has no last lesson.
    openUser (R"(<props currentLevel="L1" currentLesson="A"><master><section name="The Groundwork">
        <level name="L1" path="l1"><lesson name="A" finished="false"/></level><level name="L2" path="l2"/>
        </section></master></props>)");
    // A is the last lesson there is, but the last level is L2 and it is empty, so A does not count
    // as the end.
    EXPECT_FALSE (profile->isLastLesson ("A"));
    EXPECT_EQ (profile->finishCurrentLesson(), "");
    EXPECT_EQ (findLesson (*readBack(), "A")->getStringAttribute ("finished"), "true");
    profile->advanceToNextLesson();
    // With no lesson ahead in L2, advancing stays at A in level 1 and does not stop in an empty
    // level.
    EXPECT_EQ (currentLessonXml->getStringAttribute ("name"), "A");
    EXPECT_EQ (profile->currentLevelNumber, 1);
}
