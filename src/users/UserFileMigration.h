#pragma once

// Bringing user files written by earlier versions up to date.
//
// Fourteen updates, numbered 0 to 13, each applied at most once and recorded
// as an "update" child (attribute "updateID") of the document's "updates"
// element. Update k counts as applied when the record at position k says k:
// records are read by position, never searched, so a file whose records went
// astray runs the missing updates again. Update 12 declines when the file has
// no core section and then leaves no record, which shifts every later record
// by one; the next opening tries it again (see UserProfile::applyUpdates).
//
// The updates know the core pack's older course by its level and lesson
// names, spelled exactly as those files spell them (misspellings included).
// Message thread only.

#include <juce_core/juce_core.h>

namespace tonequill
{

/** How many updates there are; a file with this many records is up to date. */
constexpr int kNumUserFileUpdates = 14;

/** The first level of the first section of the document's "master" whose
    "name" is exactly the given one, or null. */
juce::XmlElement* findLevel (const juce::XmlElement* props, const juce::String& levelName);

/** Gives each child at 0-based position i (every child counted) the "id"
    (i + 1) x 100 when it has none and belongs to the pack: its "lessonPack"
    is the pack's name, empty or missing. Existing ids are never changed. */
void assignLessonIds (juce::XmlElement& parent, const juce::String& packName);

/** Whether update k is recorded at its position in the "updates" element. */
bool isUpdateApplied (const juce::XmlElement& updates, int k);

/** Every level and lesson name the updates look for or write, each once. A
    course whose names are none of these is never changed by the updates. */
juce::StringArray getMigrationCourseNames();

} // namespace tonequill
