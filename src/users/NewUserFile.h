#pragma once

// Writing a new user's file and making it the current user, in the order that
// loses nothing when a step fails:
//
//   1. readCoreCourse        the core pack's course, refused with a message
//                            when it is missing or unusable; nothing written
//   2. writeNewUserFile      the first write: the name, the flags and the
//                            course; a file that cannot be written is reported
//                            and the open user stays current
//   3. makeNewUserCurrent    the profile takes the file, the settings file
//                            records it ("lastSavedDirectory" and "lastUser" in
//                            one write), the course is completed ("loadedPacks",
//                            "totalStars", the current section, level and
//                            lesson) and written again, then brought up to date
//
// The shell logs the previous user's shutdown event between 2 and 3.
// Message thread only.

#include <memory>
#include <juce_core/juce_core.h>

namespace tonequill
{

class UserProfile;

/** The core pack's master file, parsed: its root must be the course
    ("master") and hold the core pack's section. Otherwise the user is told
    and null is returned. */
std::unique_ptr<juce::XmlElement> readCoreCourse();

/** Writes the new document to the file (through a temporary file). When the
    file cannot be written the user is told and false is returned. */
bool writeNewUserFile (const juce::XmlElement& props, const juce::File& file);

/** The written document becomes the profile's user (see above). */
void makeNewUserCurrent (UserProfile& profile, const juce::File& file, std::unique_ptr<juce::XmlElement> props);

} // namespace tonequill
