#pragma once

// Where the current lesson's files are in the content folder:
//
//   Challenges/{pack}/Master.xml                      a pack's master file
//   Challenges/{pack}/{level}/{lesson}/Index.xml      a challenge or quiz
//   Demonstrations/{pack}/{level}/{lesson}/Demo.mp4   its film
//   Demonstrations/{pack} Spanish/...                 the Spanish films, when the
//                                                     download record asks for them
//
// {pack} is the current section, or the pack that its master file's
// "trueLessonPack" names; {level} and {lesson} are the "path" attributes of
// the current level and lesson. Paths are joined as the strings read, in
// order, with nothing normalised, and each call reads the two small files
// again, so a pack installed meanwhile is seen at once.
//
// Every one of those names comes from a file: a name that is not a plain
// folder name (a separator, "." or "..") gives no usable path, that is an
// empty one, and the caller's missing-file handling takes over. No returned
// path lies outside the content folder. The builders never report failure
// otherwise: a returned path need not exist, and callers test it.
//
// Message thread only (they read contentFolder and the profile).

#include <juce_core/juce_core.h>

namespace tonequill
{

class UserProfile;

/** Whether a name from a file may stand for one folder: not empty, no "/" or
    "\\", neither "." nor "..". */
bool isPlainFolderName (const juce::String& name);

/** contentFolder + "Challenges/" + pack + "/Master.xml"; empty for a pack name
    that is not a plain folder name. */
juce::String getPackMasterFile (const juce::String& packName);

/** The pack folder that holds the current lesson's content: the current
    section, or with followTrueLessonPack the pack its master file names in
    "trueLessonPack" (when that is present and not empty). Empty when the
    chosen name is not a plain folder name. */
juce::String getLessonPackFolder (const juce::XmlElement* props, bool followTrueLessonPack);

/** The current lesson's "Index.xml" (always following "trueLessonPack"). */
juce::String getChallengeIndexFile (const UserProfile& profile);

/** The current lesson's "Demo.mp4", in the Spanish folder when the download
    record lists the pack with the language "spanish". */
juce::String getDemonstrationFile (const UserProfile& profile, bool followTrueLessonPack);

} // namespace tonequill
