#include "NewUserFile.h"

#include "ContentPaths.h"
#include "CourseTree.h"
#include "NewUserDocument.h"
#include "UserProfile.h"
#include "app/settings/OutsideXml.h"
#include "app/settings/ProgramValues.h"
#include "ui/alerts/MyAlertWindow.h"

namespace tonequill
{

std::unique_ptr<juce::XmlElement> readCoreCourse()
{
    const juce::File file (getPackMasterFile (kCorePackName));
    auto parsed = readOutsideXmlFile (file);
    auto& course = parsed.root;

    // A course without the core section would give a user file that opens
    // with no current lesson, and one whose root is not "master" a file that
    // is refused at its next opening.
    if (course != nullptr && ! course->getTagName().equalsIgnoreCase ("master"))
        course.reset();

    if (course != nullptr && findChildNamed (course.get(), CourseTag::section, kCorePackName) == nullptr)
        course.reset();

    if (course == nullptr)
    {
        juce::Logger::writeToLog ("Tonequill: the core course cannot be used: " + file.getFullPathName()
                                  + (parsed.refusal.isNotEmpty() ? " (" + parsed.refusal + ")" : juce::String()));
        MyAlertWindow box (0, TRANS ("The course could not be read"), "close",
                           TRANS ("No new user can be made without the course file") + "\n" + file.getFullPathName()
                               + "\n" + TRANS ("Install Tonequill's content again, or contact") + " "
                               + supportEmailAddress + ".",
                           nullptr, {});
    }

    return std::move (course);
}

bool writeNewUserFile (const juce::XmlElement& props, const juce::File& file)
{
    // The file's own format: a "UTF-8" declaration, no document type, "\r\n"
    // line ends, through a temporary file that then takes the name.
    if (props.writeTo (file, juce::XmlElement::TextFormat()))
        return true;

    MyAlertWindow box (0, TRANS ("The new user could not be saved"), "close",
                       TRANS ("Tonequill cannot write the file") + "\n" + file.getFullPathName() + "\n"
                           + TRANS ("Choose a folder that you can write to, and try again."),
                       nullptr, {});
    return false;
}

void makeNewUserCurrent (UserProfile& profile, const juce::File& file, std::unique_ptr<juce::XmlElement> props)
{
    profile.setUserFile (file.getFullPathName());
    profile.installDocument (std::move (props));

    // Both folders in one write of the settings file.
    if (usersMasterXml != nullptr)
        usersMasterXml->setAttribute ("lastSavedDirectory", file.getParentDirectory().getFullPathName());
    profile.saveLastUser (file.getFullPathName());

    auto& document = *profile.props;
    completeNewUserCourse (document);

    currentSectionXml = findChildNamed (profile.master, CourseTag::section, kCorePackName);
    currentLevelXml = findChildWithTag (currentSectionXml, CourseTag::level);
    currentLessonXml = findChildWithTag (currentLevelXml, CourseTag::lesson);

    const auto nameOf = [] (const juce::XmlElement* element)
    {
        return element != nullptr ? element->getStringAttribute ("name") : juce::String();
    };
    document.setAttribute ("currentSection", nameOf (currentSectionXml));
    document.setAttribute ("currentLevel", nameOf (currentLevelXml));
    document.setAttribute ("currentLesson", nameOf (currentLessonXml));

    // Counting the section's lessons saves: the file's second write, which
    // holds the whole new course.
    profile.countTotalLessons (kCorePackName);
    profile.applyUpdates();
    profile.locateCurrentLesson();
}

} // namespace tonequill
