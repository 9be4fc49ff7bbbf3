#include "QuizPatches.h"

namespace tonequill
{

namespace
{
    constexpr const char* kBrightOrDark = "01 Meet the Synth/03 Bright or Dark";
    constexpr const char* kNameThatWave = "02 Shaping Waves/02 Name That Wave";

    // Wave items of the oscillators' boxes, and the square's pulse width.
    constexpr float kSaw = 1, kPulse = 2, kTriangle = 4, kSine = 5;
    constexpr float kSquareWidth = 0.5f;

    // One saw, its filter at three openings.
    constexpr PatchSetting kBright[] { { Param::cutoff, 0.85f } };
    constexpr PatchSetting kHalfOpen[] { { Param::cutoff, 0.5f } };
    constexpr PatchSetting kDark[] { { Param::cutoff, 0.25f } };

    // A dark saw whose filter envelope opens it on each note and sweeps it
    // shut again over one, two or four beats at 120 a minute (the example's
    // tempo): the decay times are the beats' lengths.
    constexpr PatchSetting kSweepOneBeat[] {
        { Param::cutoff, 0.25f }, { Param::fEnvAmt, 0.74f }, { Param::sFilEnv, 0 }, { Param::dFilEnv, 500 } };
    constexpr PatchSetting kSweepTwoBeats[] {
        { Param::cutoff, 0.25f }, { Param::fEnvAmt, 0.74f }, { Param::sFilEnv, 0 }, { Param::dFilEnv, 1000 } };
    constexpr PatchSetting kSweepFourBeats[] {
        { Param::cutoff, 0.25f }, { Param::fEnvAmt, 0.74f }, { Param::sFilEnv, 0 }, { Param::dFilEnv, 2000 } };

    // The four waves alone, through the open filter.
    constexpr PatchSetting kSawAlone[] { { Param::osc1Wave, kSaw } };
    constexpr PatchSetting kSquareAlone[] { { Param::osc1Wave, kPulse }, { Param::osc1PW, kSquareWidth } };
    constexpr PatchSetting kTriangleAlone[] { { Param::osc1Wave, kTriangle } };
    constexpr PatchSetting kSineAlone[] { { Param::osc1Wave, kSine } };

    // Two waves mixed half and half, the second oscillator at the same pitch.
    constexpr PatchSetting kSawSquare[] {
        { Param::osc1Wave, kSaw }, { Param::osc2On, 1 }, { Param::osc2Wave, kPulse }, { Param::osc2PW, kSquareWidth },
        { Param::oscMix, 0.5f } };
    constexpr PatchSetting kSawSine[] {
        { Param::osc1Wave, kSaw }, { Param::osc2On, 1 }, { Param::osc2Wave, kSine }, { Param::oscMix, 0.5f } };
    constexpr PatchSetting kSquareTriangle[] {
        { Param::osc1Wave, kPulse }, { Param::osc1PW, kSquareWidth }, { Param::osc2On, 1 }, { Param::osc2Wave, kTriangle },
        { Param::oscMix, 0.5f } };
    constexpr PatchSetting kSineTriangle[] {
        { Param::osc1Wave, kSine }, { Param::osc2On, 1 }, { Param::osc2Wave, kTriangle }, { Param::oscMix, 0.5f } };
}

std::vector<QuizPatch> makeQuizPatches()
{
    // The second quiz names its presets with the ending ".xml".
    return {
        { kBrightOrDark, "Bright", initWith (kBright) },
        { kBrightOrDark, "Half Open", initWith (kHalfOpen) },
        { kBrightOrDark, "Dark", initWith (kDark) },
        { kBrightOrDark, "One beat", initWith (kSweepOneBeat) },
        { kBrightOrDark, "Two beats", initWith (kSweepTwoBeats) },
        { kBrightOrDark, "Four beats", initWith (kSweepFourBeats) },
        { kNameThatWave, "Saw.xml", initWith (kSawAlone) },
        { kNameThatWave, "Square.xml", initWith (kSquareAlone) },
        { kNameThatWave, "Triangle.xml", initWith (kTriangleAlone) },
        { kNameThatWave, "Sine.xml", initWith (kSineAlone) },
        { kNameThatWave, "Saw Square.xml", initWith (kSawSquare) },
        { kNameThatWave, "Saw Sine.xml", initWith (kSawSine) },
        { kNameThatWave, "Square Triangle.xml", initWith (kSquareTriangle) },
        { kNameThatWave, "Sine Triangle.xml", initWith (kSineTriangle) },
    };
}

} // namespace tonequill
