// The screen's choices as tables: the patch a step plays (and so its example
// sequence), the step's status text and the response to a star count.

#include <gtest/gtest.h>
#include "challenge/screen/ChallengeRules.h"

namespace tonequill
{
namespace
{

// Runs the challenge's rule functions on fixed inputs, with no screen or engine built. The helper
// packs literal arguments into a ChallengeProgress, so a case fits on one table row, and one test
// puts these rows through both the patch number and the status text. The other two tests turn a
// position in the play order into a name and a star count into a sound file.
ChallengeProgress makeProgress (int presetIndex, int presetCount, bool retrying, juce::Array<int> retries)
{
    ChallengeProgress progress;
    progress.presetIndex = presetIndex;
    progress.presetCount = presetCount;
    progress.isRetrying = retrying;
    progress.retries = retries;
    return progress;
}

struct StepCase
{
    const char* name;
    ChallengeProgress progress;
    bool forceFirstPass;
    int patch;
    const char* status;     // with the same flag as Try Again
};

// Patch numbers count from 0 and the text from 1: index 1 gives patch 1 and "PATCH 2 OF 4". While
// retrying, the head of the queue decides, so { 2, 0 } gives patch 2 and "RETRY PATCH 3". An empty
// queue gives -1, shown as 0, unless the first pass is forced.
const StepCase kSteps[] {
    { "FirstPass",                        makeProgress (1, 4, false, {}),     false, 1,  "PATCH 2 OF 4" },
    { "FirstPassWithRetriesQueued",       makeProgress (2, 4, false, { 0 }),  false, 2,  "PATCH 3 OF 4" },
    { "RetryPassTakesTheHead",            makeProgress (4, 4, true, { 2, 0 }), false, 2, "RETRY PATCH 3" },
    { "ForcedFirstPassWhileRetrying",     makeProgress (3, 4, true, { 1 }),  true,  3,  "PATCH 4 OF 4" },
    { "RetryingWithNothingLeft",          makeProgress (4, 4, true, {}),     false, -1, "RETRY PATCH 0" },
    { "ForcedWithNothingLeftToRetry",     makeProgress (3, 4, true, {}),     true,  3,  "PATCH 4 OF 4" },
};

TEST (ChallengeRules, TheStepsPatchAndStatus)
{
    for (const auto& row : kSteps)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (getStepPatchNumber (row.progress, row.forceFirstPass), row.patch);
        EXPECT_EQ (getPatchStatusText (row.progress, row.forceFirstPass), row.status);
    }
}

TEST (ChallengeRules, ANameThroughThePlayOrder)
{
    const juce::StringArray names { "A", "B", "C" };
    // Position 0 holds 2, and names[2] is "C".
    const juce::Array<int> order { 2, 0, 1 };

    EXPECT_EQ (getNameOfPatch (names, order, 0), "C");
    EXPECT_EQ (getNameOfPatch (names, order, 2), "B");
    EXPECT_EQ (getNameOfPatch (names, order, 3), "");
    EXPECT_EQ (getNameOfPatch (names, order, -1), "");
    EXPECT_EQ (getNameOfPatch (names, { 5 }, 0), "");      // an order from a damaged saved progress
}

TEST (ChallengeRules, TheResponseToAStarCount)
{
    // Counts outside 0 to 3 take the nearest response: -1 that of 0, 4 that of 3.
    const std::pair<int, const char*> responses[] {
        { -1, "Response0Stars.mp3" }, { 0, "Response0Stars.mp3" }, { 1, "Response1Star.mp3" },
        { 2, "Response2Stars.mp3" }, { 3, "Response3Stars.mp3" }, { 4, "Response3Stars.mp3" },
    };

    for (const auto& [stars, file] : responses)
        EXPECT_STREQ (getResponseFileName (stars), file) << stars;
}

} // namespace
} // namespace tonequill
