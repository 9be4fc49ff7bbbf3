#pragma once

// The examples of the demo course's quizzes, made on our own synth from the
// initial patch like the challenges' hidden patches: each is named as the
// answer it plays is written in the quiz (by the quiz's rule: a "/" in
// an answer becomes a blank, and the quiz's ending is added).

#include <vector>
#include "FactoryPatches.h"

namespace tonequill
{

struct QuizPatch
{
    const char* lessonFolder;   // under the content folder's Challenges/The Groundwork/
    const char* fileName;       // under the lesson folder's Presets/
    std::array<float, kNumParameters> values;
};

std::vector<QuizPatch> makeQuizPatches();

} // namespace tonequill
