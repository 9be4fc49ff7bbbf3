#pragma once

// What the Challenge screen does with a graded patch, as pure decisions that
// the screen applies: which controls to mark or switch off, the stars and the
// verdict, the best stars and the retry list, the next step's guide text and
// button pictures, and the final stars of the whole challenge.
// Message thread; nothing here knows a component.

#include <vector>
#include <juce_core/juce_core.h>
#include "ScoreSheet.h"

namespace tonequill
{

//==============================================================================
enum class ControlMark
{
    matched,    // relevant in the hidden patch, and the user's value is right
    differs,    // relevant in the hidden patch, and the user's value is wrong
    disable     // does nothing in the hidden patch: switched off for this patch
};

struct ControlMarkStep
{
    int parameterIndex;
    ControlMark mark;
};

/** One step per parameter whose unlock value is exactly 1, in index order. */
std::vector<ControlMarkStep> planControlMarks (const ScoreSheet& sheet);

//==============================================================================
/** 0 to 3 stars from the overall score (3 above 0.999, 2 above 0.749, 1
    above 0.499); kNotScored and not-a-number earn 0. */
int getStars (float overallScore);

/** The verdict for a star count, untranslated: "You can do better", "Not Bad", "Good Job!", "Perfect!". */
const char* getVerdictKey (int stars);

//==============================================================================
/** The screen's progress through its hidden patches, as the after-grading step reads and writes it. */
struct ChallengeProgress
{
    int presetIndex = 0;        // 0-based position in the first pass; beyond it in the retry pass
    int presetCount = 0;
    bool isRetrying = false;
    juce::Array<int> retries;   // patch numbers queued for the retry pass; the head is being retried
    juce::Array<float> scores;  // best stars per patch number
};

/** The number of the patch just graded: presetIndex in the first pass, the
    head of the retry list in the retry pass, else 0. */
int getGradedPatchNumber (const ChallengeProgress& progress);

/** Keeps the patch's best stars, takes it off the retry list or queues it
    (0 stars in the first pass), and decides whether the retry pass is due.
    Returns the patch number. */
int recordPatchStars (ChallengeProgress& progress, int stars);

enum class NextButtonPictures { next, finish };

struct NextStep
{
    const char* guideTextKey;           // untranslated
    NextButtonPictures button;
};

/** After the last patch of the first pass with nothing to retry: "Finish"; otherwise "Next". */
NextStep getNextStep (const ChallengeProgress& progress);

//==============================================================================
struct FinalScore
{
    float totalStars = 0.0f;    // the best stars of every patch, added up
    int stars = 0;              // 0 to 3
};

/** The lesson's stars: 3 when the average of the best stars is above 2.65,
    else the average truncated. A challenge without patches earns 0. */
FinalScore getFinalScore (const juce::Array<float>& scores, int presetCount);

} // namespace tonequill
