/*
 * Turns a panel value into the number the engine works with, chosen by parameter index.
 * toEngineUnits settles on a usable tempo, then applies one formula per index; its two
 * tempo-synced cases go through pickDivision, which looks the rounded value up in a small table.
 * Nothing is stored, so a result depends on the arguments alone.
 */
#include "ParameterConversion.h"

#include <array>
#include <cmath>
#include <juce_core/juce_core.h>
#include "SynthParameters.h"

namespace tonequill
{

namespace
{
    // Divisions are picked by (value rounded) - 1; anything outside the table
    // takes the fallback.
    template <size_t N>
    float pickDivision (float value, const std::array<float, N>& table, float fallback) noexcept
    {
        const int i = juce::roundToInt (value) - 1;
        return (i >= 0 && i < (int) N) ? table[(size_t) i] : fallback;
    }

    constexpr std::array<float, 5> kLfoDivisions   { 0.5f, 1.0f, 2.0f, 4.0f, 8.0f };   // cycles per beat
    constexpr std::array<float, 5> kDelayDivisions { 2.0f, 1.0f, 0.5f, 0.25f, 0.125f }; // beats

    constexpr double kFallbackTempo = 120.0;

    float decibelsToGain (float dB) noexcept { return std::pow (10.0f, dB / 20.0f); }
}

float getLfoRateDivision (float value) noexcept   { return pickDivision (value, kLfoDivisions, 0.25f); }
float getDelayDivision (float value) noexcept     { return pickDivision (value, kDelayDivisions, 4.0f); }

float toEngineUnits (int index, float value, double tempo) noexcept
{
    // The negated comparison also catches NaN, which a plain tempo <= 0.0 would let through. The
    // store passes 0.0 for parameters that do not read the tempo.
    if (! (tempo > 0.0) || ! std::isfinite (tempo))
        tempo = kFallbackTempo;

    constexpr float kNoiseScale = 0.75f;
    constexpr float kMainVolumeOffsetDb = 7.0f;
    constexpr float kPhaserMixScale = 0.5f;
    constexpr float kMillisecondsPerSecond = 1000.0f;
    constexpr float kCentsPerSemitone = 100.0f;

    switch (index)
    {
        case Param::osc1Semi:
        case Param::osc2Semi:     return std::floor (value + 0.5f);
        case Param::osc1Fine:
        case Param::osc2Fine:     return value / kCentsPerSemitone;
        case Param::subVol:       return decibelsToGain (value);
        case Param::noise:        return decibelsToGain (value) * kNoiseScale;
        // Value 3 picks 2 cycles per beat; at 120 beats per minute that is 2 * 120 / 60 = 4 Hz.
        case Param::lfoRate:      return (float) ((double) getLfoRateDivision (value) * tempo / 60.0);
        case Param::unisonVoice:  return value * 2.0f;
        // The top of the range, 6 dB, becomes -1 dB, a gain of about 0.89.
        case Param::mainVol:      return decibelsToGain (value - kMainVolumeOffsetDb);
        case Param::phaserMix:    return value * kPhaserMixScale;
        // Value 3 picks half a beat: 60 / 120 * 0.5 = 0.25 seconds at 120 beats per minute.
        case Param::delayTime:    return (float) (60.0 / tempo * (double) getDelayDivision (value));
        case Param::delaySpread:  return value / kMillisecondsPerSecond;
        default:                  return value;
    }
}

} // namespace tonequill
