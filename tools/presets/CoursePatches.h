#pragma once

// The demo course's own patches, made on our synth like the factory presets:
// the examples of its quizzes, each named as its quiz answer names it, and
// played by the course's films as well.

#include <vector>
#include "FactoryPatches.h"

namespace tonequill
{

struct CoursePatch
{
    juce::String path;      // relative to the content folder
    std::array<float, kNumParameters> values;
};

/** Every patch of the course, each with its own path. */
std::vector<CoursePatch> makeCoursePatches();

} // namespace tonequill
