#pragma once

// The synth's stereo echo: a feedback delay per channel; the right channel is
// delayed by the left time plus the spread. Time, spread and mix glide over
// 1,000 samples when asked to. The wet path is halved: at mix 1 only the
// echoes sound, at half level. Audio thread except prepare().

#include <cstddef>
#include "StereoDelayLine.h"

namespace tonequill
{

class SynthDelay : public StereoDelayLine
{
public:
    SynthDelay() = default;

    /** Loader or message thread: sizes and zeroes the lines for the rate. */
    void prepare (double newSampleRate);

    /** Audio thread: delayTime and delaySpread (seconds, ramped or at once). */
    void setTime (float seconds, bool ramped) noexcept;
    void setSpread (float seconds, bool ramped) noexcept;

    /** Audio thread: delayFeed, the share of each echo fed back into its line. */
    void setFeedback (float feedback) noexcept;

    /** Audio thread: runs numSamples (at most kMaxSamples) of both channels in place. */
    void process (float* left, float* right, int numSamples) noexcept;

    static constexpr int kMaxSamples = 64;

    /** The delays in samples the lines read at now, left and right. */
    int getDelaySamples (int channel) const noexcept { return delaySamples[(std::size_t) channel]; }

private:
    void updateDelays (float timeSeconds, float spreadSeconds) noexcept;

    /** One channel's line for numSamples from write position w; returns the next write position. */
    template <typename DelayAt>
    int runLine (float* line, float* x, const float* wetLevels, const float* dryLevels,
                 int numSamples, int w, DelayAt&& delayAt) const noexcept;

    /** As runLine, for a delay that stays and is at least numSamples long. */
    int runSteadyLine (float* line, float* x, const float* wetLevels, const float* dryLevels,
                       int numSamples, int w, int delay) const noexcept;

    ParameterRamp time, spread;
    float feedback = 0.5f;
    std::array<int, 2> delaySamples {};
};

} // namespace tonequill
