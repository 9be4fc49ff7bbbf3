/*
 * Plain linear scans over the direct children or following siblings of one element, with no
 * recursion, so a caller goes down the tree one call per level. A null element gives null, an
 * empty list or zero, which lets calls be nested without a check between them. The elements
 * returned still belong to their tree and must not be deleted or used after it is gone.
 */
#include "CourseTree.h"

namespace tonequill
{

juce::XmlElement* findChildWithTag (const juce::XmlElement* parent, const juce::String& tag) noexcept
{
    if (parent != nullptr)
        for (auto* child : parent->getChildIterator())
            if (child->getTagName() == tag)
                return child;

    return nullptr;
}

juce::XmlElement* findLastChildWithTag (const juce::XmlElement* parent, const juce::String& tag) noexcept
{
    juce::XmlElement* last = nullptr;

    // No early return here: each match replaces the one before, so the last one stands when the
    // scan ends.
    if (parent != nullptr)
        for (auto* child : parent->getChildIterator())
            if (child->getTagName() == tag)
                last = child;

    return last;
}

juce::XmlElement* findNextSiblingWithTag (const juce::XmlElement* element) noexcept
{
    if (element == nullptr)
        return nullptr;

    // Siblings with other tags are stepped over: from the first level in "level, note, level" this
    // gives the second level.
    for (auto* next = element->getNextElement(); next != nullptr; next = next->getNextElement())
        if (next->getTagName() == element->getTagName())
            return next;

    return nullptr;
}

juce::Array<juce::XmlElement*> childrenWithTag (const juce::XmlElement* parent, const juce::String& tag)
{
    // The list is filled before the caller's loop starts, so an element added to the parent during
    // that loop is not visited.
    juce::Array<juce::XmlElement*> children;

    if (parent != nullptr)
        for (auto* child : parent->getChildIterator())
            if (child->getTagName() == tag)
                children.add (child);

    return children;
}

int countChildrenWithTag (const juce::XmlElement* parent, const juce::String& tag) noexcept
{
    int count = 0;

    if (parent != nullptr)
        for (auto* child : parent->getChildIterator())
            if (child->getTagName() == tag)
                ++count;

    return count;
}

juce::XmlElement* findChildNamed (const juce::XmlElement* parent, const juce::String& tag,
                                  const juce::String& name) noexcept
{
    // When two children share tag and name, the first in document order wins.
    if (parent != nullptr)
        for (auto* child : parent->getChildIterator())
            if (child->getTagName() == tag && child->getStringAttribute ("name") == name)
                return child;

    return nullptr;
}

juce::XmlElement* findMasterChild (const juce::XmlElement* props) noexcept
{
    if (props != nullptr)
        for (auto* child : props->getChildIterator())
            if (child->getTagName().equalsIgnoreCase ("master"))
                return child;

    return nullptr;
}

bool isOwnLesson (const juce::XmlElement& lesson, const juce::String& packName)
{
    // "lessonPack" matters only when "integration" is present. A lesson with integration "swap"
    // and lessonPack "B" is own for "B" alone; without "integration" it is own for every pack.
    return ! lesson.hasAttribute ("integration") || lesson.getStringAttribute ("lessonPack") == packName;
}

int countedLessonScore (const juce::XmlElement& lesson)
{
    // A missing score reads as 0; a stored 7 counts as 3 and a stored -2 as 0.
    return juce::jlimit (0, kMaxLessonStars, lesson.getIntAttribute ("score"));
}

} // namespace tonequill
