#pragma once

// The saved progress of an interrupted challenge: the "progress" element that
// the Challenge screen writes into the current lesson of the user file after
// every graded patch, and reads back when the user enters that challenge
// again.
//
//   <progress presetCount="2" isRetrying="0">    first-pass patches reached; the retry pass is due
//     <randInts p0="3" p1="0" p2="2" p3="1"/>     the play order
//     <retries p0="1"/>                           patch numbers still to retry
//     <scores p0="3.00000000000000000000" .../>   best stars per patch number, 20 decimals
//   </progress>
//
// In the retry pass "presetCount" goes on counting past the number of
// patches, one for each retried patch. Lists are read by position, whatever
// their attributes are called (older files name them "0", "1", ...).
//
// The user file comes from outside: a pack updated since the save, or an
// edited file, could hold lists that do not fit the challenge as it is now
// loaded. Such an element is refused as a whole, so that nothing reads
// outside a list.
//
// Pure functions of their arguments; message thread (they build and read
// elements of the user's document).

#include <memory>
#include <optional>
#include <juce_core/juce_core.h>
#include "challenge/GradingOutcome.h"

namespace tonequill
{

constexpr const char* kProgressTag = "progress";

/** Best stars as the file keeps them: fixed-point text with 20 decimals ("3.00000000000000000000"). */
juce::String formatProgressScore (float stars);

/** The element for the screen's progress and play order, attributes and children in the file's order. */
std::unique_ptr<juce::XmlElement> makeProgressElement (const ChallengeProgress& progress,
                                                       const juce::Array<int>& playOrder);

/** The lesson's first child whose tag is exactly "progress", or null. */
juce::XmlElement* findProgressElement (juce::XmlElement* lesson);

struct RestoredProgress
{
    ChallengeProgress progress;     // presetIndex is the saved "presetCount"
    juce::Array<int> playOrder;
};

/** The saved progress for a challenge of presetCount patches, or nothing
    when the element does not fit it: the play order must be a permutation
    of 0 to n - 1; there must be n scores (each held to 0..3); the retries
    must be distinct patch numbers; "presetCount" must lie from 0 to 2n (the
    retry pass adds at most one per patch); a retry pass must have a patch
    to retry and follow the whole first pass; every value must be a number. */
std::optional<RestoredProgress> readProgressElement (const juce::XmlElement& element, int presetCount);

} // namespace tonequill
