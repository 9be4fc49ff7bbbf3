#pragma once

// The factory presets and the reset patch, made on our own synth: each patch
// is the initial patch with the settings that make it its own sound.

#include <array>
#include <vector>
#include "engine/parameters/SynthParameters.h"

namespace tonequill
{

/** One parameter of a patch, in the panel's own units (dB, milliseconds, item ids, 0 to 1). */
struct PatchSetting
{
    int index;
    float value;
};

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

/** The initial patch with the settings. */
template <size_t n>
std::array<float, kNumParameters> initWith (const PatchSetting (&settings)[n])
{
    auto values = makeInitPatch();

    for (const auto& setting : settings)
        values[(size_t) setting.index] = setting.value;

    return values;
}

} // namespace tonequill
