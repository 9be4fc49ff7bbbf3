#pragma once

// The hidden patches of the demo course's challenges, made on our own synth
// from the initial patch: each lesson changes only what its challenge
// unlocks, so that the user can find every patch again with those controls.

#include <vector>
#include "FactoryPatches.h"

namespace tonequill
{

struct ChallengePatch
{
    const char* lessonFolder;   // under the content folder's Challenges/The Groundwork/
    const char* fileName;       // under the lesson folder's Presets/
    std::array<float, kNumParameters> values;
};

std::vector<ChallengePatch> makeChallengePatches();

} // namespace tonequill
