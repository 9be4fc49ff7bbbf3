#pragma once

// The Challenge screen's choices that are functions of its progress: which
// patch a step plays and which example sequence goes with it, the status
// text of a step, the response sound for a star count, the parameters that
// every usage event of a lesson starts with, the step animation and the
// number form of the final event.
//
// Patches are numbered by their place in the first pass (0 to n - 1); the
// play order maps that number to the names' place in "Index.xml".
//
// Message thread (the event parameters read the user's document).

#include <juce_core/juce_core.h>
#include "challenge/GradingOutcome.h"

namespace tonequill
{

class UserProfile;

/** The patch a step plays: the head of the retry list in the retry pass,
    presetIndex in the first pass and whenever the first pass is forced (Try
    Again on the last first-pass patch while retries wait). -1 in the retry
    pass with nothing left to retry. */
int getStepPatchNumber (const ChallengeProgress& progress, bool forceFirstPass);

/** The name of a patch: names[playOrder[patchNumber]], or an empty text when
    either index lies outside its list. */
juce::String getNameOfPatch (const juce::StringArray& names, const juce::Array<int>& playOrder, int patchNumber);

/** "RETRY PATCH 3" in the retry pass (the retried patch's number + 1, in
    capitals), else "PATCH 2 OF 4"; translated. */
juce::String getPatchStatusText (const ChallengeProgress& progress, bool tryAgain);

/** The text after the last "/" of a path. */
juce::String getFileNameOfPath (const juce::String& path);

/** The response to a star count: "Response0Stars.mp3" for 0 or less, then
    one star, two, and "Response3Stars.mp3" for 3 or more. */
const char* getResponseFileName (int stars);

/** "pack", "name", "section" and "type" of the current lesson, in that
    order: the pack being studied, the user's "currentLesson", the lesson's
    folder in its pack and the lesson's "type". */
juce::StringPairArray getLessonEventParameters (const UserProfile& profile);

/** One tick of the animation that runs before a step acts: the delay grows
    by 0.3 x increment and the increment shrinks by 0.715, so that the sum
    first passes 1 on the ninth tick (0.3 / (1 - 0.715) is just above 1).
    True on that tick, with both values back at rest (0 and 1). */
bool advanceStepAnimation (double& stepProgress, double& stepIncrement);

/** A number in the general form with 6 significant digits, as the C
    library's "%g" writes it but whatever the locale: 53 as "53", 8.5 as "8.5". */
juce::String formatGeneralNumber (double value);

} // namespace tonequill
