#include "UserProfile.h"

namespace tonequill
{

juce::XmlElement* currentSectionXml = nullptr;
juce::XmlElement* currentLevelXml = nullptr;
juce::XmlElement* currentLessonXml = nullptr;

namespace
{
    juce::XmlElement* findChildNamed (juce::XmlElement& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildIterator())
            if (child->getStringAttribute ("name") == name)
                return child;

        return nullptr;
    }
}

juce::String getCurrentSection (const juce::XmlElement* props)
{
    if (props == nullptr || ! props->hasAttribute ("currentSection"))
        return "The Groundwork";

    return props->getStringAttribute ("currentSection");
}

UserProfile::UserProfile()
{
    currentSectionXml = nullptr;
    currentLevelXml = nullptr;
    currentLessonXml = nullptr;
}

UserProfile::~UserProfile() = default;

void UserProfile::setSidebarVisible (bool visible)
{
    if (props == nullptr)
        return;

    props->setAttribute ("sidebarIsVisible", visible ? "true" : "false");
    save();
}

void UserProfile::locateCurrentLesson()
{
    currentLevelNumber = 0;
    currentLevelXml = nullptr;
    currentLessonXml = nullptr;
    lessonFolder.clear();

    if (currentSectionXml == nullptr || props == nullptr)
        return;

    currentLevelXml = findChildNamed (*currentSectionXml, props->getStringAttribute ("currentLevel"));

    if (currentLevelXml == nullptr)
        currentLevelXml = currentSectionXml->getFirstChildElement();

    if (currentLevelXml == nullptr)
        return;

    for (auto* level : currentSectionXml->getChildIterator())
    {
        ++currentLevelNumber;

        if (level == currentLevelXml)
            break;
    }

    currentLessonXml = findChildNamed (*currentLevelXml, props->getStringAttribute ("currentLesson"));

    if (currentLessonXml == nullptr)
        currentLessonXml = currentLevelXml->getFirstChildElement();

    updateLessonFolder();
}

void UserProfile::updateLessonFolder()
{
    if (currentLevelXml == nullptr || currentLessonXml == nullptr)
    {
        lessonFolder.clear();
        return;
    }

    lessonFolder = currentLevelXml->getStringAttribute ("path") + "/"
                 + currentLessonXml->getStringAttribute ("path") + "/";
}

void UserProfile::save()
{
    if (props == nullptr || userFile == juce::File())
        return;

    // A failed write is not reported: the document in memory stays
    // authoritative and the next save rewrites the whole file.
    props->writeTo (userFile, juce::XmlElement::TextFormat());
}

} // namespace tonequill
