/*
 * Turns the challenge's progress into what a step needs: a patch number, then the name behind it,
 * then the texts and event parameters shown or logged. The number from getStepPatchNumber may be
 * -1, which getNameOfPatch turns into an empty name, so callers can chain the two and test only
 * the name. Only advanceStepAnimation changes its arguments.
 */
#include "ChallengeRules.h"

#include <charconv>

#include "ui/text/DisplayUpperCase.h"
#include "users/UserProfile.h"

namespace tonequill
{

int getStepPatchNumber (const ChallengeProgress& progress, bool forceFirstPass)
{
    if (! progress.isRetrying || forceFirstPass)
        return progress.presetIndex;

    // getFirst on an empty array would give 0, which is a real patch number, hence the explicit
    // -1.
    return progress.retries.isEmpty() ? -1 : progress.retries.getFirst();
}

juce::String getNameOfPatch (const juce::StringArray& names, const juce::Array<int>& playOrder, int patchNumber)
{
    if (! juce::isPositiveAndBelow (patchNumber, playOrder.size()))
        return {};

    // With play order 2, 0, 1, patch 0 takes the third name.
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
    // A path without "/" comes back whole.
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
    // Without a user document or a lesson the key is still set, with an empty text.
    parameters.set ("name", props != nullptr ? props->getStringAttribute ("currentLesson") : juce::String());
    parameters.set ("section", profile.lessonFolder);
    parameters.set ("type", currentLessonXml != nullptr ? currentLessonXml->getStringAttribute ("type") : juce::String());
    return parameters;
}

bool advanceStepAnimation (double& stepProgress, double& stepIncrement)
{
    constexpr double kFirstStep = 0.3;
    constexpr double kShrink = 0.715;

    // Starting from 0 and 1, the sum is 0.3, then 0.5145, about 0.981 after eight ticks and 1.001
    // after nine. The margin is thin: a shrink of 0.7 would make the limit exactly 1, and the test
    // below would not be passed.
    stepProgress += kFirstStep * stepIncrement;
    stepIncrement *= kShrink;

    if (stepProgress <= 1.0)
        return false;

    stepProgress = 0.0;
    stepIncrement = 1.0;
    return true;
}

juce::String formatGeneralNumber (double value)
{
    constexpr int kSignificantDigits = 6;

    char text[32] {};
    const auto result = std::to_chars (text, text + sizeof (text) - 1, value, std::chars_format::general,
                                       kSignificantDigits);
    jassert (result.ec == std::errc());
    // to_chars writes no terminating zero, so the length comes from the returned pointer.
    return juce::String (text, (size_t) (result.ptr - text));
}

} // namespace tonequill
