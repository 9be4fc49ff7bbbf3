// The course progress rules of UserProfile: which lesson is current, what a
// finished lesson unlocks, when a section is finished and how scores add up.
// Levels and lessons are visited in document order; "next" is always the
// following sibling. Message thread only.

#include "UserProfile.h"

#include <limits>
#include "CourseTree.h"

namespace tonequill
{

void UserProfile::selectFirstUnfinishedLesson()
{
    if (props == nullptr)
        return;

    const auto pack = getCurrentSection (props.get());
    juce::XmlElement* chosenLevel = nullptr;
    juce::XmlElement* chosenLesson = nullptr;
    bool unfinishedFound = false;

    for (auto* level : childrenWithTag (currentSectionXml, CourseTag::level))
    {
        for (auto* lesson : childrenWithTag (level, CourseTag::lesson))
        {
            // Without a first unfinished lesson, the last lesson visited stands in.
            chosenLevel = level;
            chosenLesson = lesson;

            // A lesson without "finished" is not chosen.
            if (lesson->getStringAttribute ("finished") == "false" && isOwnLesson (*lesson, pack))
            {
                unfinishedFound = true;
                break;
            }
        }

        if (unfinishedFound)
            break;
    }

    if (chosenLesson == nullptr)
        return;

    if (! unfinishedFound)
        currentSectionXml->setAttribute ("finished", "true");

    currentLevelXml = chosenLevel;
    currentLessonXml = chosenLesson;
    props->setAttribute ("currentLesson", chosenLesson->getStringAttribute ("name"));
    props->setAttribute ("currentLevel", chosenLevel->getStringAttribute ("name"));

    save();
    locateCurrentLesson();
}

bool UserProfile::isLastLesson (const juce::String& lessonName) const
{
    const auto lessons = childrenWithTag (findLastChildWithTag (currentSectionXml, CourseTag::level),
                                          CourseTag::lesson);
    if (lessons.isEmpty())
        return false;

    const auto pack = getCurrentSection (props.get());
    auto* last = lessons.getFirst();  // stands in when every lesson is another pack's

    for (int i = lessons.size(); --i >= 0;)
    {
        if (isOwnLesson (*lessons[i], pack))
        {
            last = lessons[i];
            break;
        }
    }

    return last->getStringAttribute ("name") == lessonName;
}

void UserProfile::countTotalLessons (const juce::String& packName)
{
    if (props == nullptr || currentSectionXml == nullptr)
        return;

    int total = 0;

    for (auto* level : childrenWithTag (currentSectionXml, CourseTag::level))
        for (auto* lesson : childrenWithTag (level, CourseTag::lesson))
            if (isOwnLesson (*lesson, packName))
                ++total;

    currentSectionXml->setAttribute ("totalLessons", total);
    save();
}

juce::XmlElement* UserProfile::findNextLessonInLevel() const
{
    if (currentLessonXml == nullptr)
        return nullptr;

    const auto pack = getCurrentSection (props.get());
    const auto currentName = currentLessonXml->getStringAttribute ("name");
    bool afterCurrent = false;

    for (auto* lesson : childrenWithTag (currentLevelXml, CourseTag::lesson))
    {
        if (afterCurrent && isOwnLesson (*lesson, pack))
            return lesson;

        if (! afterCurrent && lesson->getStringAttribute ("name") == currentName)
            afterCurrent = true;
    }

    return nullptr;
}

juce::String UserProfile::finishCurrentLesson()
{
    if (props == nullptr || currentLessonXml == nullptr)
        return {};

    currentLessonXml->setAttribute ("finished", "true");

    auto* next = findNextLessonInLevel();
    auto* nextLevel = currentLevelXml;

    if (next == nullptr)
    {
        // The following level's first lesson opens whatever pack it belongs to.
        const auto numLevels = countChildrenWithTag (currentSectionXml, CourseTag::level);
        nextLevel = currentLevelNumber >= numLevels ? nullptr : findNextSiblingWithTag (currentLevelXml);
        next = findChildWithTag (nextLevel, CourseTag::lesson);
    }

    if (next == nullptr)
    {
        save();
        return {};
    }

    next->setAttribute ("ul", "true");

    // The two members of a parallel pair share one id and open together.
    const int id = next->getIntAttribute ("id");

    for (auto* lesson : childrenWithTag (nextLevel, CourseTag::lesson))
        if (lesson->getIntAttribute ("id") == id && lesson->getStringAttribute ("integration") == "swap")
            lesson->setAttribute ("ul", "true");

    save();
    return next->getStringAttribute ("name");
}

void UserProfile::advanceToNextLesson()
{
    if (props == nullptr || isLastLesson (props->getStringAttribute ("currentLesson")))
        return;

    auto* next = findNextLessonInLevel();

    if (next == nullptr)
    {
        // The following level's first lesson, whatever pack it belongs to.
        auto* nextLevel = findNextSiblingWithTag (currentLevelXml);
        next = findChildWithTag (nextLevel, CourseTag::lesson);

        if (next == nullptr)
        {
            save();
            return;
        }

        ++currentLevelNumber;
        currentLevelXml = nextLevel;
        props->setAttribute ("currentLevel", nextLevel->getStringAttribute ("name"));
    }

    currentLessonXml = next;
    props->setAttribute ("currentLesson", next->getStringAttribute ("name"));

    save();

    if (owner != nullptr)
        owner->showCurrentLesson();

    updateLessonFolder();
}

void UserProfile::updateScores()
{
    if (props == nullptr || currentSectionXml == nullptr)
        return;

    const auto pack = getCurrentSection (props.get());
    int sectionScore = 0;
    int passed = 0;

    for (auto* level : childrenWithTag (currentSectionXml, CourseTag::level))
    {
        int levelScore = 0;

        for (auto* lesson : childrenWithTag (level, CourseTag::lesson))
        {
            if (! isOwnLesson (*lesson, pack))
                continue;

            levelScore += countedLessonScore (*lesson);

            if (lesson->getBoolAttribute ("finished"))
                ++passed;
        }

        level->setAttribute ("score", levelScore);
        sectionScore += levelScore;
    }

    currentSectionXml->setAttribute ("score", sectionScore);
    currentSectionXml->setAttribute ("lessonsPassed", passed);

    // Every section's own count, as its last roll-up left it; a count that a
    // hand-edited file made negative or huge is not allowed to wrap the sum.
    juce::int64 coursePassed = 0;

    for (auto* section : childrenWithTag (master, CourseTag::section))
        coursePassed += juce::jmax (0, section->getIntAttribute ("lessonsPassed"));

    if (master != nullptr)
        master->setAttribute ("lessonsPassed", (int) juce::jmin (coursePassed, (juce::int64) std::numeric_limits<int>::max()));

    save();
}

} // namespace tonequill
