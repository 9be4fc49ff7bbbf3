#pragma once

// The last step of the synth: the main volume (ramped on the mainVol record
// itself) and the pan, which follows the global LFO when the LFO pans the whole
// synth. Writes (does not add) into the device buffer, and only into the
// channels the device has: a one-channel device gets the left channel.
// Audio thread.

#include <array>
#include <cstddef>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/parameters/SynthParameter.h"

namespace tonequill
{

/** Who pans the synth: the global LFO, each voice with its own LFO, or nobody. */
enum class PanMode { globalLfo = 0, voiceLfo = 1, none = 2 };

class OutputStage
{
public:
    static constexpr int kMaxSamples = 64;

    /** Both gains of a centred pan, sin(pi / 4). */
    static constexpr float kCentreGain = 0.70710677f;

    OutputStage();

    /** mainVol: with ramped the record's applied value glides to its target over
        1,000 samples, else takes it at once. The stage keeps the record and
        reads its applied value as the output gain (silence before the first one). */
    void setMainVolume (SynthParameter& mainVolume, bool ramped) noexcept;

    /** Any mode but globalLfo re-centres the pan. */
    void setPanMode (PanMode mode) noexcept;
    PanMode getPanMode() const noexcept { return panMode; }

    /** Writes numSamples (at most kMaxSamples) of the mix into the output's
        channels at startSample. globalLfo (numSamples values) is read only in
        globalLfo mode. */
    void write (const float* left, const float* right, int numSamples, const float* globalLfo,
                juce::AudioBuffer<float>& output, int startSample) noexcept;

    float getPanGain (int channel) const noexcept { return panGains[(std::size_t) channel]; }

    /** Equal-power pan gain for an LFO value v (clamped to -1 to 1): left (1 - v), right (v + 1)
        each times 128 as an index into a quarter sine of 257 entries. */
    static float getPanGainForIndex (int index) noexcept;

private:
    SynthParameter* mainVolume = nullptr;
    float rampEnd = 0.0f;
    PanMode panMode = PanMode::none;
    std::array<float, 2> panGains { kCentreGain, kCentreGain };
};

} // namespace tonequill
