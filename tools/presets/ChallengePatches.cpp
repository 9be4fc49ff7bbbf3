#include "ChallengePatches.h"

namespace tonequill
{

namespace
{
    constexpr const char* kFilterLesson = "01 Meet the Synth/02 Opening the Filter";
    constexpr const char* kWaveLesson = "02 Shaping Waves/01 Picking a Wave";

    // "Opening the Filter" unlocks the cutoff alone: the saw of the initial
    // patch, almost closed, half open and nearly fully open, each on a notch.
    constexpr PatchSetting kDarkFilter[] { { Param::cutoff, 0.25f } };
    constexpr PatchSetting kHalfOpen[] { { Param::cutoff, 0.5f } };
    constexpr PatchSetting kBrightFilter[] { { Param::cutoff, 0.775f } };

    // "Picking a Wave" unlocks oscillator 1's wave: the three waves that are
    // not the initial patch's saw, through a filter a little closed so that
    // the pulse and the triangle are told apart by their buzz.
    constexpr PatchSetting kPulse[] { { Param::osc1Wave, 2 }, { Param::cutoff, 0.85f } };
    constexpr PatchSetting kTriangle[] { { Param::osc1Wave, 4 }, { Param::cutoff, 0.85f } };
    constexpr PatchSetting kSine[] { { Param::osc1Wave, 5 }, { Param::cutoff, 0.85f } };
}

std::vector<ChallengePatch> makeChallengePatches()
{
    return {
        { kFilterLesson, "Dark Filter", initWith (kDarkFilter) },
        { kFilterLesson, "Half Open", initWith (kHalfOpen) },
        { kFilterLesson, "Bright Filter", initWith (kBrightFilter) },
        { kWaveLesson, "Pulse", initWith (kPulse) },
        { kWaveLesson, "Triangle", initWith (kTriangle) },
        { kWaveLesson, "Sine", initWith (kSine) },
    };
}

} // namespace tonequill
