/*
 * Turns a score sheet and star counts into the decisions the screen applies, keeping no state
 * here: progress is passed in, and only recordPatchStars changes it. That function has to run
 * before getNextStep, which reads the retry flag it settles. A patch queued in the first pass is
 * graded again as the head of the retry list, once presetIndex has reached presetCount.
 */
#include "GradingOutcome.h"

#include "GradingNumbers.h"

namespace tonequill
{

std::vector<ControlMarkStep> planControlMarks (const ScoreSheet& sheet)
{
    constexpr int kEditable = 1;    // unlock value of a control the user may set
    constexpr int kHiddenPatch = 1;

    std::vector<ControlMarkStep> steps;

    for (int p = 0; p < kNumParameters; ++p)
    {
        if (sheet.unlockValues[(std::size_t) p] != kEditable)
            continue;

        if (! sheet.isParameterRelevant (p, kHiddenPatch))
            steps.push_back ({ p, ControlMark::disable });
        else
            steps.push_back ({ p, sheet.isParameterExact (p) ? ControlMark::matched : ControlMark::differs });
    }

    return steps;
}

int getStars (float overallScore)
{
    const auto score = (double) overallScore;   // NaN fails every comparison: 0 stars

    if (score > 0.999) return 3;
    if (score > 0.749) return 2;
    if (score > 0.499) return 1;
    return 0;
}

const char* getVerdictKey (int stars)
{
    constexpr const char* kVerdicts[] { "You can do better", "Not Bad", "Good Job!", "Perfect!" };
    return kVerdicts[juce::jlimit (0, 3, stars)];
}

int getGradedPatchNumber (const ChallengeProgress& progress)
{
    if (progress.presetIndex < progress.presetCount)
        return progress.presetIndex;

    if (progress.isRetrying && ! progress.retries.isEmpty())
        return progress.retries.getFirst();

    return 0;
}

int recordPatchStars (ChallengeProgress& progress, int stars)
{
    const auto patch = getGradedPatchNumber (progress);

    // A number outside the list (a damaged saved progress) has no best stars to keep or to queue for.
    const auto known = juce::isPositiveAndBelow (patch, progress.scores.size());

    if (known && (float) stars > progress.scores.getUnchecked (patch))
        progress.scores.set (patch, (float) stars);

    // The best stars were updated just above, so a patch that once earned 2 stars and now earns 0
    // is not queued. In the retry pass the patch leaves the list whatever it earns.
    if (stars != 0 || progress.isRetrying)
        progress.retries.removeAllInstancesOf (patch);
    else if (known && progress.scores.getUnchecked (patch) <= 0.0f)
        progress.retries.addIfNotAlreadyThere (patch);

    // Needs the list as changed above. With 5 patches, index 4 and patch 2 queued, the retry pass
    // begins; when its last entry goes, the flag falls and getNextStep offers "Finish".
    progress.isRetrying = ! progress.retries.isEmpty() && progress.presetIndex + 1 >= progress.presetCount;
    return patch;
}

NextStep getNextStep (const ChallengeProgress& progress)
{
    const auto finishing = ! progress.isRetrying && progress.presetIndex + 1 >= progress.presetCount;

    if (finishing)
        return { "Check your results, and when ready, click \"Finish\".", NextButtonPictures::finish };

    return { "Check your results, and when ready, click \"Next\".", NextButtonPictures::next };
}

FinalScore getFinalScore (const juce::Array<float>& scores, int presetCount)
{
    if (presetCount <= 0)
        return {};

    FinalScore result;

    for (int i = 0; i < juce::jmin (presetCount, scores.size()); ++i)
        result.totalStars += scores.getUnchecked (i);

    const auto average = result.totalStars / (float) presetCount;
    // Best stars 3, 3 and 2 average 2.67 and give 3; 3, 3, 3 and 1 average 2.5 and give 2. Patches
    // absent from scores still count in the divisor.
    result.stars = (double) average > 2.65 ? 3 : grading::whole (average);
    return result;
}

} // namespace tonequill
