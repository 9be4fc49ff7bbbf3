#pragma once

// The document of a new user file, in the order a new file gets it: the root
// "props" with the user's name and flags, the copy of the core pack's course
// as its child "master", then (after the file's first write) "loadedPacks";
// migration appends "updates" last. Message thread only.

#include <memory>
#include <juce_core/juce_core.h>

namespace tonequill
{

/** A new "props": "username", "autoLaunchHelpVids", the eight help-video
    flags all "false", "sidebarIsVisible" and "isLoopEnabled" "true", in this
    order, with the course copy (when there is one) as its last child. */
std::unique_ptr<juce::XmlElement> createNewUserProps (const juce::String& username, bool autoLaunchHelpVids,
                                                      bool sidebarIsVisible, std::unique_ptr<juce::XmlElement> course);

/** What the new document gains after its first write: "loadedPacks" listing
    the core pack (when it has none) and every level's "totalStars", 3 for
    each of its lessons that is not a task. */
void completeNewUserCourse (juce::XmlElement& props);

} // namespace tonequill
