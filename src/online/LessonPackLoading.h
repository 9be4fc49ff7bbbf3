#pragma once

// Making an installed lesson pack the user's course, the part that works on
// the user's document alone (the content component adds the screens, the
// alerts and the launch film: TopComponent::loadLessonPack).
//
// A pack is loaded in three steps:
//   1. the version check: a master file whose root asks for a newer program
//      ("minimumTonequillVersion", 131 when absent, above kTonequillVersion)
//      is refused, also when the pack was loaded before;
//   2. the first-load test: a pack is registered when "loadedPacks" holds a
//      "pack" whose "name" is the caller's name or the master root's own
//      non-empty "name" (the two can differ; either marks the one pack, so a
//      registered pack is never backed up, merged or welcomed again);
//   3. a first load: the master file must exist and parse; the user file is
//      backed up; an integration pack ("trueLessonPack" names its host) is
//      merged into its host's section, which must be in the user's course;
//      then the pack is registered under the root's "name" (the caller's name
//      when the root has none) and the file saved.
// A refused pack leaves the user's document as it was (for a missing host,
// the backup has been taken).
//
// Merging an integration pack: each level of the pack extends the host level
// of the same "id" (a pack level without one reads -1, a host level 0); each
// of its lessons with an "id" is placed in that level
//   - an added lesson after the last host lesson whose id is 0 or more and
//     below its own, unlocked when that lesson is finished;
//   - a "swap" lesson (integration="swap") beside the last host lesson of the
//     same id that belongs to the host ("lessonPack" empty or the host's
//     name), unlocked when that one is, and both then carry "swap";
// with the pack lesson's attributes in order and "lessonPack" the pack root's
// "name". The user file is saved after each lesson.
//
// Message thread only (the profile's document).

#include <functional>
#include <juce_core/juce_core.h>

namespace tonequill
{

class UserProfile;

/** How a load ended; only loaded lets the pack become the current course. */
enum class PackLoadOutcome
{
    loaded,
    updateNeeded,
    masterFileMissing,
    masterFileCorrupt,
    hostPackMissing
};

/** A pack's "minimumTonequillVersion" when its master file gives none. */
constexpr int kDefaultMinimumPackVersion = 131;

struct PackRegistration
{
    PackLoadOutcome outcome = PackLoadOutcome::loaded;
    bool firstLoad = false;     // the pack was not registered: its launch film is due on success
};

/** Steps 1 to 3 above, on the profile's document and file. */
PackRegistration registerLessonPack (UserProfile& profile, const juce::String& packName);

/** Merges an integration pack's levels into the host section, calling
    saveLesson after each lesson placed. */
void mergeIntegrationPack (const juce::XmlElement& packRoot, juce::XmlElement& hostSection,
                           const juce::String& hostName, const std::function<void()>& saveLesson);

/** The registered pack's course becomes current: "currentSection" names the
    pack, the section its lessons are in becomes currentSectionXml (an
    integration pack's lessons are in its host's section), its lessons are
    counted and the first unfinished one is selected; saved. */
void makeLessonPackCurrent (UserProfile& profile, const juce::String& packName);

/** The alert that tells why a pack was refused (each piece translated on its own). */
struct PackRefusalAlert
{
    juce::String title;
    juce::String message;
};

PackRefusalAlert getPackRefusalAlert (PackLoadOutcome outcome, const juce::String& packName,
                                      const juce::String& supportContact, const juce::String& accountPage);

} // namespace tonequill
