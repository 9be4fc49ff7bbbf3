#pragma once

// The current user: one progress file (".tql", root element "props") that
// the user keeps wherever they like, holding their settings as attributes of
// the root and a private copy of the course tree below it:
//
//   props      username, flags, currentSection / currentLevel / currentLesson
//     master     the course: section > level > lesson, each lesson with
//                "ul" (unlocked), "finished", "score", "id" and perhaps a
//                "progress" child (an interrupted challenge)
//     loadedPacks  one "pack" per lesson pack loaded for this user
//     updates      one "update" per migration step applied, in order
//
// The content component owns exactly one profile for the life of the program;
// opening or creating a user replaces its document, not the object. Every
// operation that changes the document writes the whole file before it returns
// (through a temporary file and a rename), so there is never unsaved progress.
// A write that fails tells the user once, in a message box, until a write
// succeeds again; the document in memory stays as it is and the next save
// rewrites the whole file.
//
// Three shared references point into the document at the current section,
// level and lesson; screens read and write the current lesson through
// currentLessonXml. They are cleared whenever the document is replaced or
// released, so none ever points into a deleted document.
//
// Message thread only: the document, the profile and the shared references
// are never touched by the audio thread or by worker threads.

#include <functional>
#include <memory>
#include <juce_core/juce_core.h>

namespace tonequill
{

/** The current "section", "level" and "lesson" inside the profile's document; null until a user is open. */
extern juce::XmlElement* currentSectionXml;
extern juce::XmlElement* currentLevelXml;
extern juce::XmlElement* currentLessonXml;

/** The core pack's title, the section a user file names when it names none. */
extern const juce::String kCorePackName;

/** The pack being studied: "currentSection" of the document, or the core pack
    when it says nothing (or there is no document). */
juce::String getCurrentSection (const juce::XmlElement* props);

/** Sets the attribute to "true" in memory; callers save, or leave it to the next save. */
void setAttributeTrue (juce::XmlElement& element, const juce::String& attributeName);

class UserProfile
{
public:
    /** What the profile asks of the window that owns it. */
    struct Owner
    {
        virtual ~Owner() = default;

        /** The table of contents scrolls to and marks the current lesson. */
        virtual void showCurrentLesson() = 0;
    };

    /** An empty profile: no file, no document. Clears the shared references. */
    explicit UserProfile (Owner* ownerToUse = nullptr);

    /** Releases the document; the shared references are cleared with it. */
    ~UserProfile();

    //==============================================================================
    // The file and its document

    /** Points userFile at a full path; returns whether that file exists. An
        empty or relative path names no file. */
    bool setUserFile (const juce::String& path);

    /** Makes a parsed user document current (the previous one is deleted):
        the shared references are cleared first, then master, username and
        autoLaunchHelpVids are taken from it. The current section, level and
        lesson are found afterwards (locateCurrentSection, locateCurrentLesson). */
    void installDocument (std::unique_ptr<juce::XmlElement> newProps);

    /** currentSectionXml := the section named by "currentSection", or the
        first section when none has that name. */
    void locateCurrentSection();

    /** Writes the whole document to userFile. Returns whether it was written;
        with no document or no file nothing is written. The first failure
        after a success (or since the start) tells the user in a message box. */
    bool save();

    //==============================================================================
    // Basic operations (each saves unless it says otherwise)

    /** Writes "currentLevel" and "currentLesson", saves, then locateCurrentLesson. */
    void setCurrentLesson (const juce::String& levelName, const juce::String& lessonName);

    /** Re-derives currentLevelNumber, currentLevelXml, currentLessonXml and
        lessonFolder from the names in the document. A level name that matches
        nothing falls back to the first level, a lesson name that matches
        nothing to that level's first lesson; does not save. */
    void locateCurrentLesson();

    /** lessonFolder := current level's "path" + "/" + current lesson's "path" + "/";
        empty while there is no current lesson. */
    void updateLessonFolder();

    /** Writes "sidebarIsVisible" and saves. */
    void setSidebarVisible (bool visible);

    /** Whether a help-video flag of the document is "true". Older files lack
        "finishVidWatched": it is then derived from "miscVidWatched" and
        "quizVidWatched" and stored in memory only. */
    bool hasWatchedVideo (const juce::String& flagName);

    /** Removes every "progress" child of the current lesson; saves also when there was none. */
    void clearProgress();

    /** setLastUser, then writes the settings file; returns whether it was written. */
    bool saveLastUser (const juce::String& path);

    /** Sets "lastUser" of the settings document in memory only. */
    void setLastUser (const juce::String& path);

    //==============================================================================
    // Course progress rules (CourseProgress.cpp). They work on the current
    // section and pass over the lessons that are not own lessons; a section
    // without levels or a level without lessons changes nothing.

    /** The first own lesson whose "finished" is exactly "false" becomes current;
        when none is left the last lesson does, and the section is finished. Saves. */
    void selectFirstUnfinishedLesson();

    /** Whether the current section's course ends with the named lesson: the
        last own lesson of the section's last level. */
    bool isLastLesson (const juce::String& lessonName) const;

    /** Writes the section's "totalLessons": its lessons that count for the named pack. Saves. */
    void countTotalLessons (const juce::String& packName);

    /** The next own lesson after the current one in the current level, or null. */
    juce::XmlElement* findNextLessonInLevel() const;

    /** Marks the current lesson finished and unlocks the next one (with its
        "swap" twins); returns the unlocked lesson's name, empty when none. Saves. */
    juce::String finishCurrentLesson();

    /** Unless the current lesson ends the course, the next lesson becomes
        current. Saves and asks the owner to show it. */
    void advanceToNextLesson();

    /** Adds lesson scores up into levels, the section and the whole course. Saves. */
    void updateScores();

    //==============================================================================
    // Migration and backups (UserFileMigration.cpp, DatedBackup.cpp)

    /** Brings the document up to date by the fourteen recorded updates,
        saving after each; a file that needs any gets a dated backup first. */
    void applyUpdates();

    /** Copies the user file as it is on disk to the day's backup. */
    void backupUserFile();

    /** The clock the backups are dated by; tests set their own. */
    std::function<juce::Time()> clock = [] { return juce::Time::getCurrentTime(); };

    //==============================================================================
    // Usage statistics (defined with them, in online/UsageStatistics.cpp)

    /** With the user's consent: statistics run as this user, and "startup"
        is logged. Called when a user is opened or created, and when consent
        is given. Without consent nothing happens. */
    void startAnalytics();

    //==============================================================================
    bool analyticsStarted = false;           // usage statistics were started for this user
    bool lessonRetry = false;                // set by the shell: the lesson being started was already finished
    Owner* owner;                            // may be null (headless use)
    juce::File userFile;
    std::unique_ptr<juce::XmlElement> props; // the document; null while no user is open
    juce::XmlElement* master = nullptr;      // the "master" child of props
    juce::String username;
    juce::String lessonFolder;               // level path + "/" + lesson path + "/"
    int currentLevelNumber = 0;              // 1-based position of the current level in its section
    bool autoLaunchHelpVids = true;

private:
    void clearSharedReferences() noexcept;
    void tellSaveFailed() const;

    bool lastSaveFailed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserProfile)
};

} // namespace tonequill
