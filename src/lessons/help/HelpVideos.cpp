/*
 * Builds film and sound-track paths from strings alone, without looking at the disk, and turns the
 * flags for waiting work into an ordered list of steps.
 */
#include "lessons/help/HelpVideos.h"
#include "app/settings/ProgramValues.h"
#include "users/CourseTree.h"

namespace tonequill
{

juce::String getHelpVideoFilm (const juce::String& contentFolderPath, const juce::String& key,
                               const juce::XmlElement* adjustments)
{
    const auto* custom = findChildWithTag (adjustments, "customHelpVideos");
    // An attribute that is absent reads as empty, so it keeps the normal folder, as do "True" and
    // "1".
    const bool replaced = custom != nullptr && custom->getStringAttribute (key) == "true";

    return contentFolderPath + (replaced ? "Demo Adjustments" : "Help Videos") + pathSeparator + key + ".mp4";
}

juce::String getSoundTrackPath (const juce::String& filmPath)
{
    if (filmPath.isEmpty())
        return {};

    // Just the last character changes, so "Demo.mov" would give "Demo.mo3".
    return filmPath.dropLastCharacters (1) + "3";
}

std::vector<AfterHelpVideoStep> getStepsAfterHelpVideo (const WorkAfterHelpVideo& work)
{
    std::vector<AfterHelpVideoStep> steps;

    if (work.goOnWithStartUp)
        steps.push_back (AfterHelpVideoStep::goOnWithStartUp);

    if (work.startChallenge)
        steps.push_back (AfterHelpVideoStep::startChallenge);

    // One test for both reasons keeps the step from appearing twice; startChallenge with
    // submitPatch gives startChallenge, takeKeyboardFocus, submitPatch.
    if (work.startChallenge || work.giveKeyboardBack)
        steps.push_back (AfterHelpVideoStep::takeKeyboardFocus);

    if (work.submitPatch)
        steps.push_back (AfterHelpVideoStep::submitPatch);

    if (work.finishChallenge)
        steps.push_back (AfterHelpVideoStep::finishChallenge);

    return steps;
}

} // namespace tonequill
