/*
 * Builds a new user's document in memory and later fills in what is derived from its course.
 * Neither function writes a file, so changes made by completeNewUserCourse reach the disk only
 * with a later save by the caller.
 */
#include "NewUserDocument.h"

#include "CourseTree.h"
#include "UserProfile.h"

namespace tonequill
{

namespace
{
    constexpr const char* kHelpVideoFlags[] = { "introVidWatched", "demoVidWatched", "chal1VidWatched",
                                                "chal2VidWatched", "finishVidWatched", "miscVidWatched",
                                                "quizVidWatched", "standaloneVidWatched" };
}

std::unique_ptr<juce::XmlElement> createNewUserProps (const juce::String& username, bool autoLaunchHelpVids,
                                                      bool sidebarIsVisible, std::unique_ptr<juce::XmlElement> course)
{
    auto props = std::make_unique<juce::XmlElement> ("props");
    props->setAttribute ("username", username);
    // Flags are stored as words: a bool passed directly to setAttribute would become the number 1
    // or 0.
    props->setAttribute ("autoLaunchHelpVids", autoLaunchHelpVids ? "true" : "false");

    for (auto* flag : kHelpVideoFlags)
        props->setAttribute (flag, "false");

    props->setAttribute ("sidebarIsVisible", sidebarIsVisible ? "true" : "false");
    props->setAttribute ("isLoopEnabled", "true");

    // The release hands the course to props, which deletes it with its other children. Without a
    // course there is no "master", and the star count below finds nothing to visit.
    if (course != nullptr)
        props->addChildElement (course.release());

    return props;
}

void completeNewUserCourse (juce::XmlElement& props)
{
    // The check keeps a repeated call from adding a second list; an existing list is left as it
    // is, even when empty.
    if (findChildWithTag (&props, "loadedPacks") == nullptr)
        props.createNewChildElement ("loadedPacks")->createNewChildElement ("pack")->setAttribute ("name", kCorePackName);

    for (auto* section : childrenWithTag (findMasterChild (&props), CourseTag::section))
    {
        for (auto* level : childrenWithTag (section, CourseTag::level))
        {
            // Two lessons and one task give 2 * 3 = 6. A lesson without "type" counts, and a level
            // without lessons gets 0.
            int stars = 0;
            for (auto* lesson : childrenWithTag (level, CourseTag::lesson))
                if (lesson->getStringAttribute ("type") != "task")
                    stars += kMaxLessonStars;

            level->setAttribute ("totalStars", stars);
        }
    }
}

} // namespace tonequill
