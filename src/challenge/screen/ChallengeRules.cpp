#include "ChallengeRules.h"

#include "ui/text/DisplayUpperCase.h"
#include "users/UserProfile.h"

namespace tonequill
{

int getStepPatchNumber (const ChallengeProgress& progress, bool forceFirstPass)
{
    if (! progress.isRetrying || forceFirstPass)
        return progress.presetIndex;

    return progress.retries.isEmpty() ? -1 : progress.retries.getFirst();
}

juce::String getNameOfPatch (const juce::StringArray& names, const juce::Array<int>& playOrder, int patchNumber)
{
    if (! juce::isPositiveAndBelow (patchNumber, playOrder.size()))
        return {};

    return names[playOrder.getUnchecked (patchNumber)];    // empty outside the list
}

juce::String getPatchStatusText (const ChallengeProgress& progress, bool tryAgain)
{
    if (progress.isRetrying && ! tryAgain)
        return toDisplayUpperCase (TRANS ("RETRY PATCH ")) + juce::String (getStepPatchNumber (progress, false) + 1);

    return TRANS ("PATCH ") + juce::String (progress.presetIndex + 1) + TRANS (" OF ") + juce::String (progress.presetCount);
}

juce::String getFileNameOfPath (const juce::String& path)
{
    return path.fromLastOccurrenceOf ("/", false, false);
}

const char* getResponseFileName (int stars)
{
    constexpr const char* kResponses[] {
        "Response0Stars.mp3", "Response1Star.mp3", "Response2Stars.mp3", "Response3Stars.mp3" };

    return kResponses[juce::jlimit (0, 3, stars)];
}

juce::StringPairArray getLessonEventParameters (const UserProfile& profile)
{
    const auto* props = profile.props.get();

    juce::StringPairArray parameters;
    parameters.set ("pack", getCurrentSection (props));
    parameters.set ("name", props != nullptr ? props->getStringAttribute ("currentLesson") : juce::String());
    parameters.set ("section", profile.lessonFolder);
    parameters.set ("type", currentLessonXml != nullptr ? currentLessonXml->getStringAttribute ("type") : juce::String());
    return parameters;
}

} // namespace tonequill
