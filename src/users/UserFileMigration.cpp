/*
 * Brings an opened user document up to date by running numbered updates over its course tree,
 * several of them driven by the tables of lesson names and folders below.
 * UserProfile::applyUpdates makes a backup and then takes the numbers in ascending order. A step
 * edits the tree in place and, unless it declines, is recorded under the "updates" element and
 * saved before the next one starts. The order matters, because later steps look for names and
 * lessons that earlier ones put there.
 */
#include "UserFileMigration.h"

#include <array>
#include "CourseTree.h"
#include "UserProfile.h"
#include "app/settings/ProgramValues.h"

namespace tonequill
{

namespace
{
    const juce::String kUpdatesTag ("updates");
    const juce::String kOldCorePackName ("THE GROUNDWORK");

    //==============================================================================
    // Update 0: the task lesson "On Your Own <n>" that each of these levels
    // gained, with its folder "0<d> On Your Own".
    struct OnYourOwnLevel
    {
        // Also the number in the lesson's name, so row 0 yields "On Your Own 5" in folder "09 On
        // Your Own".
        int number;
        const char* level;
        // Must stay a single digit, because the path is built by putting "0" in front of it.
        int folderDigit;
    };

    constexpr std::array<OnYourOwnLevel, 28> kOnYourOwnLevels { {
        { 5, "5. Brightness, Press and Release", 9 },
        { 6, "6. Echos", 7 },
        { 7, "7. Changing Volume While Holding", 6 },
        { 8, "8. Smearing and Pulsating", 7 },
        { 9, "9. Changing Brightness While Holding", 6 },
        { 10, "10. Bottom End", 8 },
        { 11, "11. Repeating Movement", 7 },
        { 12, "12. Point", 6 },
        { 13, "13. So Many Notes!", 5 },
        { 14, "14. Bigger Is Better", 7 },
        { 15, "15. Putting Your Sound in a Room", 6 },
        { 16, "16. Smooth and Connected", 6 },
        { 17, "17. Expanding Your Pallete", 6 },
        { 18, "18. Smearing, Pulsating and Widening", 6 },
        { 19, "19. Changing Pitch Over Time", 5 },
        { 20, "20. Grinding Your Sound", 6 },
        { 21, "21. Cutting Lows and Highs", 7 },
        { 22, "22. Making Your Sound Metallic", 7 },
        { 23, "23. Noise", 4 },
        { 24, "24. Highs and Lows Over Time", 6 },
        { 25, "25. Dirtying Up Your Sound", 6 },
        { 26, "26. A Different Kind of Metallic", 6 },
        { 27, "27. Trippy Swirl", 7 },
        { 28, "28. Repeating with More Control", 4 },
        { 29, "29. The Mod Wheel", 6 },
        { 30, "30. Balancing Brightness", 5 },
        { 31, "31. How Hard You Hit The Key", 5 },
        { 32, "32. The Pitch Wheel", 3 },
    } };

    constexpr bool onYourOwnLevelsNumbered()
    {
        for (size_t i = 0; i < kOnYourOwnLevels.size(); ++i)
            if (kOnYourOwnLevels[i].number != (int) i + 5)
                return false;
        return true;
    }
    static_assert (onYourOwnLevelsNumbered(), "levels 5 to 32, in order");

    //==============================================================================
    // Updates 1 and 3 to 8: lessons of one level renamed or moved to another
    // folder, and perhaps a lesson inserted at a position.
    struct LessonRename
    {
        const char* lesson;    // null: an unused row
        const char* newName;   // null: the name stays
        // Written without a null test whenever the row matches, so a row that names a lesson must
        // give a path, even an unchanged one.
        const char* newPath;
    };

    struct LessonInsertion
    {
        const char* name;      // null: nothing is inserted
        const char* path;
        const char* type;
        // One less than the number that starts the path: "03 Quiz" goes to position 2, behind two
        // lessons.
        int position;          // 0-based among the level's lessons
        bool markedUnlaunched; // the inserted lesson carries "launched"="false"
    };

    struct LevelUpdate
    {
        // The number applyUpdates runs it under and records.
        int update;
        const char* level;
        std::array<LessonRename, 2> renames;
        LessonInsertion insertion;
        // Set on the rows that insert a lesson; a rename leaves the number of lessons as it was.
        bool recount;
    };

    constexpr LessonRename kNoRename { nullptr, nullptr, nullptr };
    constexpr LessonInsertion kNoInsertion { nullptr, nullptr, nullptr, 0, false };

    constexpr std::array<LevelUpdate, 7> kLevelUpdates { {
        { 1, "25. Dirtying Up Your Sound",
          { { { "Distortion and Waveforms", "Distortion and Oscillators", "02 Distortion and Oscillators" }, kNoRename } },
          kNoInsertion, false },
        { 3, "27. Trippy Swirl",
          { { { "On Your Own 27", nullptr, "06 On Your Own" }, kNoRename } },
          kNoInsertion, false },
        { 4, "28. Repeating with More Control",
          { { { "Group 27", nullptr, "04 Group" }, { "On Your Own 28", nullptr, "05 On Your Own" } } },
          { "Quiz 34", "03 Quiz", "quiz", 2, false }, true },
        { 5, "29. The Mod Wheel",
          { { { "Group 28", nullptr, "06 Group" }, { "On Your Own 29", nullptr, "07 On Your Own" } } },
          { "Quiz 35", "05 Quiz", "quiz", 4, false }, true },
        { 6, "30. Balancing Brightness",
          { { { "Group 29", nullptr, "05 Group" }, { "On Your Own 30", nullptr, "06 On Your Own" } } },
          { "Quiz 36", "04 Quiz", "quiz", 3, false }, true },
        { 7, "31. How Hard You Hit The Key",
          { { { "Group 30", nullptr, "05 Group" }, { "On Your Own 31", nullptr, "06 On Your Own" } } },
          { "Quiz 37", "04 Quiz", "quiz", 3, false }, true },
        { 8, "33. Final Challenges",
          { { kNoRename, kNoRename } },
          { "On Your Own 33", "05 On Your Own", "task", 4, true }, true },
    } };

    constexpr bool levelUpdatesInOrder()
    {
        constexpr int kUpdates[] = { 1, 3, 4, 5, 6, 7, 8 };
        for (size_t i = 0; i < kLevelUpdates.size(); ++i)
            if (kLevelUpdates[i].update != kUpdates[i])
                return false;
        return true;
    }
    static_assert (levelUpdatesInOrder(), "updates 1 and 3 to 8, in order");

    // Update 2 takes back a quiz that had been put in the wrong level.
    constexpr const char* kMisplacedQuizLevel = "27. Trippy Swirl";
    // Update 4 inserts a lesson of this same name in level 28, so the removal has to stay limited
    // to the level above.
    constexpr const char* kMisplacedQuiz = "Quiz 34";

    //==============================================================================
    juce::XmlElement* firstSection (const juce::XmlElement* masterElement)
    {
        return findChildWithTag (masterElement, CourseTag::section);
    }

    /** "totalLessons" of master: every lesson of the first section. */
    void recount (juce::XmlElement* masterElement)
    {
        if (masterElement == nullptr)
            return;

        // Counted afresh from the tree rather than adjusted, so the total is right whether or not
        // a step found something to change.
        int total = 0;
        for (auto* level : childrenWithTag (firstSection (masterElement), CourseTag::level))
            total += countChildrenWithTag (level, CourseTag::lesson);

        masterElement->setAttribute ("totalLessons", total);
    }

    void appendOnYourOwnLessons (juce::XmlElement& props)
    {
        for (const auto& row : kOnYourOwnLevels)
        {
            auto* level = findLevel (&props, row.level);
            const auto name = "On Your Own " + juce::String (row.number);

            // A level the file lacks is skipped, not created. A lesson already there is kept with
            // its attributes, so a repeated run adds no duplicate.
            if (level == nullptr || findChildNamed (level, CourseTag::lesson, name) != nullptr)
                continue;

            auto* lesson = level->createNewChildElement (CourseTag::lesson);
            lesson->setAttribute ("name", name);
            lesson->setAttribute ("path", "0" + juce::String (row.folderDigit) + " On Your Own");
            lesson->setAttribute ("type", "task");
            // The new lesson starts locked and not launched, and it goes behind the level's
            // existing children.
            lesson->setAttribute ("launched", "false");
            lesson->setAttribute ("ul", "false");
        }
    }

    /** Inserts so that the new lesson follows the level's first `position`
        lessons; a shorter level gets it at its end. */
    void insertLesson (juce::XmlElement& level, const LessonInsertion& insertion)
    {
        // The level takes ownership on both ways out, through insertChildElement or
        // addChildElement, so nothing is deleted here.
        auto* lesson = new juce::XmlElement (CourseTag::lesson);
        lesson->setAttribute ("name", insertion.name);
        lesson->setAttribute ("path", insertion.path);
        lesson->setAttribute ("type", insertion.type);
        lesson->setAttribute ("score", "0");
        lesson->setAttribute ("ul", "false");
        if (insertion.markedUnlaunched)
            lesson->setAttribute ("launched", "false");

        // Two counts are needed: insertChildElement wants an index among all children, while the
        // position counts lessons only. With one other element in front of the lessons and
        // position 2, the third lesson has child index 3, and the new one is inserted there, ahead
        // of it.
        int childIndex = 0;
        int lessonsBefore = 0;

        for (auto* child : level.getChildIterator())
        {
            // The tag is tested first so that other children do not advance the lesson count. The
            // comparison uses the count before this lesson.
            if (child->getTagName() == CourseTag::lesson && lessonsBefore++ == insertion.position)
            {
                // Returns at once, since the list being iterated has just changed.
                level.insertChildElement (lesson, childIndex);
                return;
            }
            ++childIndex;
        }

        level.addChildElement (lesson);
    }

    void applyLevelUpdate (juce::XmlElement& props, const LevelUpdate& update)
    {
        auto* level = findLevel (&props, update.level);

        if (level != nullptr)
        {
            for (auto* lesson : childrenWithTag (level, CourseTag::lesson))
            {
                for (const auto& rename : update.renames)
                {
                    // The null test comes first, so an unused row is not compared with a name.
                    if (rename.lesson == nullptr || lesson->getStringAttribute ("name") != rename.lesson)
                        continue;

                    if (rename.newName != nullptr)
                        lesson->setAttribute ("name", rename.newName);
                    lesson->setAttribute ("path", rename.newPath);
                }
            }

            const auto& insertion = update.insertion;
            // Renaming changes attributes and not the order of the lessons, so the position means
            // the same before and after it. The name check keeps a repeated run from inserting the
            // lesson twice.
            if (insertion.name != nullptr && findChildNamed (level, CourseTag::lesson, insertion.name) == nullptr)
                insertLesson (*level, insertion);
        }
    }

    void removeMisplacedQuiz (juce::XmlElement& props)
    {
        auto* level = findLevel (&props, kMisplacedQuizLevel);

        for (auto* lesson : childrenWithTag (level, CourseTag::lesson))
        {
            if (lesson->getStringAttribute ("name") != kMisplacedQuiz)
                continue;

            // The element is deleted just below, so a current-lesson pointer to it must be cleared
            // first or it would dangle.
            if (currentLessonXml == lesson)
                currentLessonXml = nullptr;

            level->removeChildElement (lesson, true);
        }
    }

    /** Files from before "finished" existed: a lesson counts as finished
        when the lesson after it in the course is unlocked. */
    void fillInFinished (juce::XmlElement* masterElement)
    {
        // All levels go into one list, so that the last lesson of a level is judged by the first
        // lesson of the next.
        juce::Array<juce::XmlElement*> lessons;
        for (auto* level : childrenWithTag (firstSection (masterElement), CourseTag::level))
            lessons.addArray (childrenWithTag (level, CourseTag::lesson));

        for (int i = 0; i < lessons.size(); ++i)
        {
            auto& lesson = *lessons[i];
            // A value already stored is kept, whatever the lesson after it says.
            if (lesson.hasAttribute ("finished"))
                continue;

            bool finished;
            // With "ul" values true, true, false the three lessons get finished true, false,
            // false. The last lesson of the course has none after it, so it counts as finished
            // unless it is locked itself.
            if (lesson.getStringAttribute ("ul") == "false")
                finished = false;
            else if (i + 1 < lessons.size())
                finished = lessons[i + 1]->getStringAttribute ("ul") == "true";
            else
                finished = true;

            lesson.setAttribute ("finished", finished ? "true" : "false");
        }
    }

    void nameCoreSection (juce::XmlElement& props, juce::XmlElement* masterElement)
    {
        // Set whether or not a section with the old name is found below.
        props.setAttribute ("currentSection", kCorePackName);

        if (auto* section = findChildNamed (masterElement, CourseTag::section, kOldCorePackName))
            section->setAttribute ("name", kCorePackName);
    }

    /** Returns false, declining, when the file has no core section. */
    bool assignCoreIds (juce::XmlElement* masterElement)
    {
        // Looks for the name that update 11 gives the section, so that update has to run first.
        auto* section = findChildNamed (masterElement, CourseTag::section, kCorePackName);
        if (section == nullptr)
            return false;

        // The first call numbers the section's own children, the levels; the loop then numbers the
        // lessons within each level. Numbering restarts in every parent, so an id is unique only
        // among siblings.
        assignLessonIds (*section, kCorePackName);

        for (auto* level : childrenWithTag (section, CourseTag::level))
            assignLessonIds (*level, kCorePackName);

        return true;
    }

    void listCorePack (juce::XmlElement& props)
    {
        // An existing list is left untouched, even if it does not name the core pack.
        if (findChildWithTag (&props, "loadedPacks") != nullptr)
            return;

        auto* packs = props.createNewChildElement ("loadedPacks");
        packs->createNewChildElement ("pack")->setAttribute ("name", kCorePackName);
    }
}

//==============================================================================
juce::XmlElement* findLevel (const juce::XmlElement* props, const juce::String& levelName)
{
    // Looks in the first section only, so a level of the same name in a later section is not
    // returned.
    return findChildNamed (firstSection (findMasterChild (props)), CourseTag::level, levelName);
}

void assignLessonIds (juce::XmlElement& parent, const juce::String& packName)
{
    int position = 0;

    for (auto* child : parent.getChildIterator())
    {
        // Text between the elements takes no position, so the ids do not depend on it.
        if (child->isTextElement())
            continue;

        // A child without "lessonPack" is treated as belonging to the given pack.
        const auto pack = child->getStringAttribute ("lessonPack");

        if ((pack.isEmpty() || pack == packName) && ! child->hasAttribute ("id"))
            child->setAttribute ("id", (position + 1) * 100);

        // Advances also for children that were passed over. If the second of three belongs to
        // another pack, the first gets 100 and the third 300, and an id already present is not
        // renumbered.
        ++position;
    }
}

bool isUpdateApplied (const juce::XmlElement& updates, int k)
{
    const auto* record = updates.getChildElement (k);
    // A record counts only in its own place: child k must carry updateID k. The attribute's
    // presence is tested because a missing one reads as 0 and would pass for update 0.
    return record != nullptr && record->hasAttribute ("updateID") && record->getIntAttribute ("updateID") == k;
}

juce::StringArray getMigrationCourseNames()
{
    // Gathers the level and lesson names from the same tables the updates use, old and new names
    // alike, so a new table row is included by itself.
    juce::StringArray names;
    const auto add = [&names] (const char* name)
    {
        // Unused renames and missing insertions hold null and are left out. Repeats are dropped:
        // "27. Trippy Swirl" is offered three times and listed once.
        if (name != nullptr)
            names.addIfNotAlreadyThere (name);
    };

    for (const auto& row : kOnYourOwnLevels)
    {
        add (row.level);
        names.addIfNotAlreadyThere ("On Your Own " + juce::String (row.number));
    }

    for (const auto& update : kLevelUpdates)
    {
        add (update.level);
        for (const auto& rename : update.renames)
        {
            add (rename.lesson);
            add (rename.newName);
        }
        add (update.insertion.name);
    }

    add (kMisplacedQuizLevel);
    add (kMisplacedQuiz);
    return names;
}

//==============================================================================
void UserProfile::applyUpdates()
{
    if (props == nullptr)
        return;

    auto* updates = findChildWithTag (props.get(), kUpdatesTag);

    // Decided by the number of records alone; their ids are not read here. A file with enough of
    // them is neither backed up nor saved.
    if (updates != nullptr && updates->getNumChildElements() >= kNumUserFileUpdates)
        return;

    // The backup comes before the first write, so that it holds the file
    // exactly as it was on disk when it was opened.
    backupUserFile();

    if (updates == nullptr)
    {
        updates = props->createNewChildElement (kUpdatesTag);
        save();
    }

    // Ascending order is required. Update 0 adds "On Your Own 28" before update 4 changes its
    // folder, and update 2 takes "Quiz 34" out of level 27 before update 4 puts it in level 28.
    for (int k = 0; k < kNumUserFileUpdates; ++k)
    {
        if (isUpdateApplied (*updates, k))
            continue;

        switch (k)
        {
            case 0:
                appendOnYourOwnLessons (*props);
                recount (master);
                break;

            case 2:
                removeMisplacedQuiz (*props);
                recount (master);
                break;

            case 9:
                // Acts only when "lastUser" equals this file's user name, and then passes on the
                // file's full path instead. Another user's entry stays as it is.
                if (usersMasterXml != nullptr
                    && usersMasterXml->getStringAttribute ("lastUser") == props->getStringAttribute ("username"))
                    setLastUser (userFile.getFullPathName());
                break;

            case 10: fillInFinished (master); break;
            case 11: nameCoreSection (*props, master); break;

            case 12:
                // Inside the switch, continue applies to the loop, so both the record and the save
                // below are skipped and the next update follows.
                if (! assignCoreIds (master))
                    continue;  // declined: no record
                break;

            case 13: listCorePack (*props); break;

            default:
                // Handles updates 1 and 3 to 8 by finding the row with this number. The recount
                // runs even if the level was not found.
                for (const auto& update : kLevelUpdates)
                {
                    if (update.update != k)
                        continue;

                    applyLevelUpdate (*props, update);
                    if (update.recount)
                        recount (master);
                }
                break;
        }

        // The change and its record go out in the same save, so a run that stops between updates
        // leaves the finished ones recorded and continues from there next time.
        updates->createNewChildElement ("update")->setAttribute ("updateID", k);
        save();
    }
}

} // namespace tonequill
