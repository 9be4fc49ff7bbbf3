// What the Challenge screen does with a graded patch: marks, stars and
// verdict, best stars and retries, the next step, and the final stars.

#include <cmath>
#include <limits>
#include <gtest/gtest.h>
#include "GradingTestSupport.h"
#include "challenge/GradingOutcome.h"

using namespace tonequill;
using namespace tonequill::testing;

// Each score goes through getStars, and the star count it returns picks the verdict key. The three
// limits are inclusive: 0.749f itself earns 2 stars, the next float down only 1. An unscored
// result and NaN must both fall through to 0 stars.
TEST (GradingOutcome, StarsAndVerdicts)
{
    // Gives the largest float still under a positive x, so no gap is left between the two rows
    // around a limit. With a rounder number such as 0.998, a slightly moved limit would go
    // unnoticed.
    const auto below = [] (float x) { return std::nextafter (x, 0.0f); };

    struct Case { float score; int stars; const char* verdict; };
    const Case cases[] {
        { 1.0f, 3, "Perfect!" },
        { 0.999f, 3, "Perfect!" },              // the float nearest 0.999 lies just above it
        { below (0.999f), 2, "Good Job!" },
        { 0.749f, 2, "Good Job!" },
        { below (0.749f), 1, "Not Bad" },
        { 0.499f, 1, "Not Bad" },
        { below (0.499f), 0, "You can do better" },
        { 0.0f, 0, "You can do better" },
        { kNotScored, 0, "You can do better" },
        { std::numeric_limits<float>::quiet_NaN(), 0, "You can do better" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (getStars (c.score), c.stars) << c.score;
        // Uses the computed stars, not c.stars, so the two functions are checked as a chain.
        // EXPECT_STREQ compares the text, where EXPECT_EQ would compare pointers.
        EXPECT_STREQ (getVerdictKey (getStars (c.score)), c.verdict) << c.score;
    }
}

// Each row is one graded patch: recordPatchStars updates the progress, then getNextStep reads that
// same progress. Guide text and button change together, to Finish only once the first pass is over
// and no retry is left.
TEST (GradingOutcome, BestStarsRetriesAndTheNextStep)
{
    using Pictures = NextButtonPictures;
    constexpr auto kNext = "Check your results, and when ready, click \"Next\".";
    constexpr auto kFinish = "Check your results, and when ready, click \"Finish\".";

    struct Case
    {
        // Below presetCount, presetIndex is the patch just graded. From presetCount on, the first
        // pass is over and the patch number comes from the retry list instead.
        int stars, presetIndex, presetCount;
        bool retrying;
        // Patch numbers waiting for a retry, the current one in front: { 1, 0 } while retrying
        // means patch 1 was just graded, and { 0 } remains.
        juce::Array<int> retries;
        // Best stars so far, one entry per patch. A 0 here together with 0 new stars is what
        // queues a patch, so { 1 } with 0 new stars queues nothing.
        juce::Array<float> scores;
        // Expected:
        int patch;
        juce::Array<float> newScores;
        juce::Array<int> newRetries;
        // Turns true when the first pass ends with retries pending (index 2 of 3, list { 1 }) and
        // false again when the list runs empty.
        bool nowRetrying;
        const char* guide;
        Pictures button;
        const char* why;
    };

    const Case cases[] {
        { 2, 0, 3, false, {}, { 0, 0, 0 },
          0, { 2, 0, 0 }, {}, false, kNext, Pictures::next, "first patch, two stars" },
        { 0, 1, 3, false, {}, { 2, 0, 0 },
          1, { 2, 0, 0 }, { 1 }, false, kNext, Pictures::next, "no star: queued for a retry" },
        { 0, 1, 3, false, { 1 }, { 2, 0, 0 },
          1, { 2, 0, 0 }, { 1 }, false, kNext, Pictures::next, "queued once only (Try Again)" },
        { 3, 2, 3, false, {}, { 2, 3, 1 },
          2, { 2, 3, 3 }, {}, false, kFinish, Pictures::finish, "last patch, nothing to retry: Finish" },
        { 1, 2, 3, false, { 1 }, { 2, 0, 0 },
          2, { 2, 0, 1 }, { 1 }, true, kNext, Pictures::next, "last patch with a retry pending: the retry pass" },
        { 0, 3, 3, true, { 1, 0 }, { 0, 0, 2 },
          1, { 0, 0, 2 }, { 0 }, true, kNext, Pictures::next, "a retry leaves the list whatever its stars" },
        { 2, 4, 3, true, { 0 }, { 0, 0, 2 },
          0, { 2, 0, 2 }, {}, false, kFinish, Pictures::finish, "the last retry: Finish" },
        { 1, 0, 2, false, {}, { 3, 0 },
          0, { 3, 0 }, {}, false, kNext, Pictures::next, "best stars never go down" },
        { 0, 0, 1, false, {}, { 1 },
          0, { 1 }, {}, false, kFinish, Pictures::finish, "no star but already earned one: no retry" },
        { 0, 5, 3, false, {}, { 0, 0, 0 },
          0, { 0, 0, 0 }, { 0 }, true, kNext, Pictures::next, "past the first pass without retrying: patch 0" },
        { 0, 3, 3, true, { 7 }, { 0, 0, 0 },
          7, { 0, 0, 0 }, {}, false, kFinish, Pictures::finish, "a retry number outside the list is dropped, nothing stored" },
    };

    for (const auto& c : cases)
    {
        // Built anew for each row because recordPatchStars changes it in place; a shared one would
        // carry retries and stars into the next row.
        ChallengeProgress progress { c.presetIndex, c.presetCount, c.retrying, c.retries, c.scores };

        // Has to run before the other checks, which read the state it leaves behind.
        EXPECT_EQ (recordPatchStars (progress, c.stars), c.patch) << c.why;
        EXPECT_EQ (progress.scores, c.newScores) << c.why;
        EXPECT_EQ (progress.retries, c.newRetries) << c.why;
        EXPECT_EQ (progress.isRetrying, c.nowRetrying) << c.why;

        const auto next = getNextStep (progress);
        EXPECT_STREQ (next.guideTextKey, c.guide) << c.why;
        EXPECT_EQ (next.button, c.button) << c.why;
    }
}

// The average over presetCount gives 3 stars from about 2.65 up and is otherwise cut to a whole
// number: 13 / 5 = 2.6 gives 2. With no patches the average would be 0 / 0, and the result must
// still be 0 stars.
TEST (GradingOutcome, FinalStars)
{
    // Writes long score lists as runs of count and stars: { 13, 3 }, { 7, 2 } makes 20 entries
    // with the sum 39 + 14 = 53, which puts the average right at the limit.
    const auto repeated = [] (std::initializer_list<std::pair<int, float>> runs) {
        juce::Array<float> scores;
        for (const auto& [count, stars] : runs)
            for (int i = 0; i < count; ++i)
                scores.add (stars);
        return scores;
    };

    struct Case { juce::Array<float> scores; int presetCount; float total; int stars; const char* why; };
    const Case cases[] {
        { { 3, 3, 2 }, 3, 8, 3, "2.67 is above 2.65" },
        { { 3, 3, 2, 2, 3 }, 5, 13, 2, "2.6 truncates to 2" },
        { repeated ({ { 13, 3 }, { 7, 2 } }), 20, 53, 3, "53 / 20 in single precision lies just above 2.65" },
        { { 1, 1, 0 }, 3, 2, 0, "0.67 truncates to 0" },
        { { 1, 1, 1 }, 3, 3, 1, "a skipped patch counts one star" },
        { { 3, 3, 3, 0 }, 3, 9, 3, "only the first presetCount entries count" },
        { {}, 0, 0, 0, "no patches: no stars" },
    };

    for (const auto& c : cases)
    {
        const auto result = getFinalScore (c.scores, c.presetCount);
        // Sums of small whole numbers are exact in a float, so plain equality is enough.
        EXPECT_EQ (result.totalStars, c.total) << c.why;
        EXPECT_EQ (result.stars, c.stars) << c.why;
    }
}

// The plan is made from the unlock values and the two patches alone, with no grading run first. A
// control without effect is disabled even though both patches agree on it.
TEST (GradingOutcome, MarkingPlan)
{
    // The hidden patch has no pulse wave and no delay; the user's cutoff is off.
    ScoreSheet sheet;
    sheet.unlockValues[Param::cutoff] = 1;
    sheet.unlockValues[Param::res] = 1;
    sheet.unlockValues[Param::osc1PW] = 1;      // no pulse: does nothing in the hidden patch
    sheet.unlockValues[Param::delayFeed] = 1;   // delay off
    sheet.unlockValues[Param::osc2Semi] = 2;    // not a plain unlock: left alone
    sheet.targetValues = plainPatch();
    // Cutoff is the only value that differs between the patches, so res has to come out as
    // matched.
    sheet.userValues = with (plainPatch(), { { Param::cutoff, 0.58f } });

    const auto plan = planControlMarks (sheet);

    // Must stop the test on failure: the loop below runs to plan.size() and would read past the
    // four expected entries if the plan were longer.
    ASSERT_EQ (plan.size(), 4u);
    // The order is checked too: osc1PW comes before cutoff although it was unlocked after it
    // above.
    const std::pair<int, ControlMark> expected[] {
        { Param::osc1PW, ControlMark::disable }, { Param::cutoff, ControlMark::differs },
        { Param::res, ControlMark::matched }, { Param::delayFeed, ControlMark::disable },
    };

    for (std::size_t i = 0; i < plan.size(); ++i)
    {
        EXPECT_EQ (plan[i].parameterIndex, expected[i].first) << i;
        EXPECT_EQ (plan[i].mark, expected[i].second) << parameterIds[(std::size_t) plan[i].parameterIndex];
    }
}
