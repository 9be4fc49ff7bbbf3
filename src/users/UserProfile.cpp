/*
 * Holds the open user's XML document in memory, keeps three global pointers into it and writes it
 * back to its file. The calls build on each other: setUserFile and installDocument, then
 * locateCurrentSection, then locateCurrentLesson, which searches inside the section found. Changes
 * of lesson, sidebar or progress go into the document first and then through save, which writes
 * the whole tree. The names stored in the document are the lasting record; the pointers, level
 * number and lesson folder are derived from them.
 */
#include "UserProfile.h"

#include "CourseTree.h"
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"
#include "ui/alerts/MyAlertWindow.h"

namespace tonequill
{

juce::XmlElement* currentSectionXml = nullptr;
juce::XmlElement* currentLevelXml = nullptr;
juce::XmlElement* currentLessonXml = nullptr;

const juce::String kCorePackName ("The Groundwork");

juce::String getCurrentSection (const juce::XmlElement* props)
{
    // Only a missing attribute stands for the core pack; one that is present but empty is returned
    // as the empty string.
    if (props == nullptr || ! props->hasAttribute ("currentSection"))
        return kCorePackName;

    return props->getStringAttribute ("currentSection");
}

void setAttributeTrue (juce::XmlElement& element, const juce::String& attributeName)
{
    element.setAttribute (attributeName, "true");
}

//==============================================================================
UserProfile::UserProfile (Owner* ownerToUse) : owner (ownerToUse)
{
    // The references are globals, not members, so building or destroying a second profile would
    // clear those of the first.
    clearSharedReferences();
}

UserProfile::~UserProfile()
{
    // This body runs before the members are destroyed, so the references are already null when
    // props deletes its elements.
    clearSharedReferences();
}

void UserProfile::clearSharedReferences() noexcept
{
    currentSectionXml = nullptr;
    currentLevelXml = nullptr;
    currentLessonXml = nullptr;
}

bool UserProfile::setUserFile (const juce::String& path)
{
    userFile = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    return userFile.existsAsFile();
}

void UserProfile::installDocument (std::unique_ptr<juce::XmlElement> newProps)
{
    // These point into the old document, which the move into props deletes. master is reset as
    // well, because a null document returns before it is set again.
    clearSharedReferences();
    master = nullptr;
    currentLevelNumber = 0;
    lessonFolder.clear();
    props = std::move (newProps);

    if (props == nullptr)
        return;

    master = findMasterChild (props.get());
    username = props->getStringAttribute ("username");
    // A document without this attribute gives false, although the member starts as true.
    autoLaunchHelpVids = props->getStringAttribute ("autoLaunchHelpVids") == "true";
}

void UserProfile::locateCurrentSection()
{
    auto* section = findChildNamed (master, CourseTag::section, getCurrentSection (props.get()));
    currentSectionXml = section != nullptr ? section : findChildWithTag (master, CourseTag::section);
}

bool UserProfile::save()
{
    if (props == nullptr || userFile == juce::File())
        return false;

    // The default format is the file's: a "UTF-8" declaration, no document
    // type, "\r\n" line ends, written to a temporary file that then replaces
    // the old one.
    if (props->writeTo (userFile, juce::XmlElement::TextFormat()))
    {
        lastSaveFailed = false;
        return true;
    }

    // The flag goes up before the message is shown, so another failed save while it is open does
    // not raise a second one.
    if (! lastSaveFailed)
    {
        lastSaveFailed = true;
        tellSaveFailed();
    }

    return false;
}

void UserProfile::tellSaveFailed() const
{
    MyAlertWindow box (0, TRANS ("Your progress is not being saved"), "close",
                       TRANS ("Tonequill cannot write the user file") + "\n" + userFile.getFullPathName() + "\n"
                           + TRANS ("Check that its folder still exists and can be written to."),
                       nullptr, {});
}

//==============================================================================
void UserProfile::setCurrentLesson (const juce::String& levelName, const juce::String& lessonName)
{
    if (props == nullptr)
        return;

    // locateCurrentLesson reads both names back from the document, so they must be set before it
    // runs. A name that matches nothing stays stored while the references fall back.
    props->setAttribute ("currentLevel", levelName);
    props->setAttribute ("currentLesson", lessonName);
    save();
    locateCurrentLesson();
}

void UserProfile::locateCurrentLesson()
{
    const auto levels = childrenWithTag (currentSectionXml, CourseTag::level);
    const auto levelName = props != nullptr ? props->getStringAttribute ("currentLevel") : juce::String();
    const auto lessonName = props != nullptr ? props->getStringAttribute ("currentLesson") : juce::String();

    // The first level is the fallback, which the loop replaces on a match. A match at index 2
    // gives number 3; no match leaves 1, and a section without levels gives null and 0.
    currentLevelXml = levels.isEmpty() ? nullptr : levels.getFirst();
    currentLevelNumber = levels.isEmpty() ? 0 : 1;

    for (int i = 0; i < levels.size(); ++i)
    {
        if (levels[i]->getStringAttribute ("name") == levelName)
        {
            currentLevelXml = levels[i];
            currentLevelNumber = i + 1;
            // Of several levels with the same name, the first one wins.
            break;
        }
    }

    // The search stays inside the level just chosen, so a lesson of the same name in another level
    // is not picked up.
    auto* lesson = findChildNamed (currentLevelXml, CourseTag::lesson, lessonName);
    currentLessonXml = lesson != nullptr ? lesson : findChildWithTag (currentLevelXml, CourseTag::lesson);

    updateLessonFolder();
}

void UserProfile::updateLessonFolder()
{
    if (currentLevelXml == nullptr || currentLessonXml == nullptr)
    {
        lessonFolder.clear();
        return;
    }

    lessonFolder = currentLevelXml->getStringAttribute ("path") + pathSeparator
                 + currentLessonXml->getStringAttribute ("path") + pathSeparator;
}

void UserProfile::setSidebarVisible (bool visible)
{
    if (props == nullptr)
        return;

    props->setAttribute ("sidebarIsVisible", visible ? "true" : "false");
    save();
}

bool UserProfile::hasWatchedVideo (const juce::String& flagName)
{
    if (props == nullptr)
        return false;

    if (props->getStringAttribute (flagName) == "true")
        return true;

    if (flagName != "finishVidWatched" || props->hasAttribute ("finishVidWatched"))
        return false;

    // Files from before the "Finishing Challenges" video count it as seen
    // when both videos it was cut from were; a missing flag is not "false".
    const bool unseen = props->getStringAttribute ("miscVidWatched", "missing") == "false"
                     || props->getStringAttribute ("quizVidWatched", "missing") == "false";
    // Once stored, the answer is found by the checks above on the next call. One "false" is enough
    // for unseen; with both older flags missing the video counts as watched.
    props->setAttribute ("finishVidWatched", unseen ? "false" : "true");
    return ! unseen;
}

void UserProfile::clearProgress()
{
    if (currentLessonXml != nullptr)
    {
        // Counting down keeps the indexes still to be visited valid while children are removed.
        for (int i = currentLessonXml->getNumChildElements(); --i >= 0;)
        {
            auto* child = currentLessonXml->getChildElement (i);
            if (child->getTagName() == "progress")
                currentLessonXml->removeChildElement (child, true);
        }
    }

    save();
}

bool UserProfile::saveLastUser (const juce::String& path)
{
    setLastUser (path);
    // Without a settings document setLastUser changes nothing, yet the write is still tried and
    // its result returned.
    return writeSettingsFile();
}

void UserProfile::setLastUser (const juce::String& path)
{
    if (usersMasterXml != nullptr)
        usersMasterXml->setAttribute ("lastUser", path);
}

} // namespace tonequill
