#pragma once

// What the delay and the chorus share: two lines of four seconds (plus one
// guard sample each), a write position, and the wet/dry mix that follows its
// parameter at once or over a ramp. The lines are sized by prepare() on the
// loader or message thread, never while rendering; the rest is audio thread.

#include <array>
#include <vector>
#include "engine/dsp/ParameterRamp.h"

namespace tonequill
{

class StereoDelayLine
{
public:
    /** The longest delay the lines hold, in seconds. */
    static constexpr double kLineSeconds = 4.0;

    /** Allocates and zeroes the lines for the rate. */
    void prepare (double newSampleRate);

    /** Audio thread: zeroes both lines. */
    void clear() noexcept;

    /** Audio thread: the mix parameter (delayMix or chorusMix). The effect is on
        while the target is not 0; a ramp starts from the wet level heard so far,
        which is 0 while the effect was off. Returns whether the effect was on
        before and is off now. */
    bool setMix (float mix, bool ramped) noexcept;

    bool isOn() const noexcept { return on; }
    int getLength() const noexcept { return length; }
    float getWet() const noexcept { return wet.current; }

protected:
    StereoDelayLine() = default;
    ~StereoDelayLine() = default;

    /** Audio thread: the wet and dry levels of each of numSamples samples,
        advancing the mix ramp; the arrays are written in whole groups of four. */
    void renderMix (float* wetOut, float* dryOut, int numSamples) noexcept;

    double sampleRate = 44100.0;
    int length = 0;
    int writePosition = 0;
    std::array<std::vector<float>, 2> lines;
    ParameterRamp wet;
    bool on = false;
};

} // namespace tonequill
