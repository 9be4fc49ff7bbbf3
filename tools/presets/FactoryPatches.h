#pragma once

// The factory presets and the reset patch, made on our own synth: each patch
// is the initial patch with the settings that make it its own sound.

#include <array>
#include <vector>
#include "engine/parameters/SynthParameters.h"

namespace tonequill
{

struct FactoryPatch
{
    const char* fileName;   // under the factory preset folder
    std::array<float, kNumParameters> values;
};

/** The initial patch: one saw through an open low-pass filter, an organ
    envelope, poly with six voices, no effects. The reset patch is this one. */
std::array<float, kNumParameters> makeInitPatch();

/** Every factory preset, "Init" among them. */
std::vector<FactoryPatch> makeFactoryPatches();

} // namespace tonequill
