#pragma once

// Walking a user's course tree: "master" > "section" > "level" > "lesson".
//
// The tree comes from a file the user keeps, so nothing here assumes it is
// complete: every walk takes only the children whose tag is the expected one
// (compared exactly, as the files spell them), and a section without levels or
// a level without lessons simply has nothing to visit.
//
// An own lesson is one that counts for the pack being studied: a lesson
// without an "integration" attribute (whatever its value, the attribute's
// presence is what marks a pack's lesson), or one whose "lessonPack" is that
// pack's name. The other lessons belong to another pack's view of the same
// section and every walk over the course passes over them.
//
// Message thread only, like the documents they walk.

#include <juce_core/juce_core.h>

namespace tonequill
{

namespace CourseTag
{
    inline const juce::String section ("section");
    inline const juce::String level ("level");
    inline const juce::String lesson ("lesson");
}

/** The first child whose tag is exactly the given one, or null (also for a null parent). */
juce::XmlElement* findChildWithTag (const juce::XmlElement* parent, const juce::String& tag) noexcept;

/** The last child with that tag, or null. */
juce::XmlElement* findLastChildWithTag (const juce::XmlElement* parent, const juce::String& tag) noexcept;

/** The next sibling with the same tag as the element, or null. */
juce::XmlElement* findNextSiblingWithTag (const juce::XmlElement* element) noexcept;

/** The children with that tag, in document order; none for a null parent. */
juce::Array<juce::XmlElement*> childrenWithTag (const juce::XmlElement* parent, const juce::String& tag);

/** How many children carry that tag. */
int countChildrenWithTag (const juce::XmlElement* parent, const juce::String& tag) noexcept;

/** The child whose "name" is exactly the given one among those with the tag, or null. */
juce::XmlElement* findChildNamed (const juce::XmlElement* parent, const juce::String& tag,
                                  const juce::String& name) noexcept;

/** The course child "master" of a user document: older files were accepted
    with it spelled in capitals, so its tag is compared without regard to case. */
juce::XmlElement* findMasterChild (const juce::XmlElement* props) noexcept;

/** Whether the lesson counts for the pack named (see above). */
bool isOwnLesson (const juce::XmlElement& lesson, const juce::String& packName);

/** Stars are at most 3 a lesson: a stored "score" counts 0 to 3 in every sum,
    however the file was edited. */
constexpr int kMaxLessonStars = 3;
int countedLessonScore (const juce::XmlElement& lesson);

} // namespace tonequill
