#pragma once

// The current user: the progress file, its parsed document (root "props")
// and the per-user flags the screens read. The content component owns the
// one profile for the whole run; opening or creating a user replaces its
// document, not the object. Three shared references point into the document
// at the current section, level and lesson. Message thread only.
//
// This is the profile the shell needs today: it exists empty and answers its
// flags, remembers the sidebar's visibility and finds the current lesson.

#include <memory>
#include <juce_core/juce_core.h>

namespace tonequill
{

/** The current section, level and lesson elements inside the profile's
    document; null until a user is open. */
extern juce::XmlElement* currentSectionXml;
extern juce::XmlElement* currentLevelXml;
extern juce::XmlElement* currentLessonXml;

/** The lesson pack being studied: the props' "currentSection", "The Groundwork" when absent. */
juce::String getCurrentSection (const juce::XmlElement* props);

class UserProfile
{
public:
    /** An empty profile: no file, no document; clears the shared references. */
    UserProfile();
    ~UserProfile();

    /** Writes "sidebarIsVisible" as "true" or "false" and saves the user
        file. Without a document there is nothing to write. */
    void setSidebarVisible (bool visible);

    /** Sets the current level and lesson elements, currentLevelNumber and
        lessonFolder from the names "currentLevel" and "currentLesson" of the
        document, inside currentSectionXml. A name that matches nothing (a
        hand-edited file) falls back to the first level or its first lesson;
        without a section all stay empty. */
    void locateCurrentLesson();

    /** lessonFolder = current level's "path" + "/" + current lesson's "path" + "/". */
    void updateLessonFolder();

    //==============================================================================
    bool analyticsStarted = false;      // usage statistics were started for this user
    bool lessonRetry = false;           // the lesson being started was finished before
    juce::File userFile;                // the progress file
    std::unique_ptr<juce::XmlElement> props;    // its parsed root, "props"
    juce::XmlElement* master = nullptr; // the "master" child of props
    juce::String username;
    juce::String lessonFolder;          // level path + "/" + lesson path + "/"
    int currentLevelNumber = 0;         // 1-based, within the current section
    bool autoLaunchHelpVids = true;     // help videos start by themselves

private:
    /** Writes the document to the user file through a temporary file. */
    void save();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserProfile)
};

} // namespace tonequill
