#pragma once

// How the engine's modules glide to a new setting: at once, or over a ramp
// of a fixed number of samples. Audio thread only, one ramp per module value.

namespace tonequill
{

/** Every ramp in the engine lasts this many samples, whatever the rate. */
constexpr int kRampLengthSamples = 1000;

/** A value that follows its setting, at once or over kRampLengthSamples.
    Kept by each module value that ramps (audio thread only). */
struct ParameterRamp
{
    float current = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    int remaining = 0;

    void start (float newTarget) noexcept
    {
        target = newTarget;
        step = (newTarget - current) / (float) kRampLengthSamples;
        remaining = kRampLengthSamples;
    }

    void setImmediately (float value) noexcept
    {
        current = target = value;
        step = 0.0f;
        remaining = 0;
    }

    /** Applies a new setting: ramped or at once. */
    void follow (float newTarget, bool ramped) noexcept
    {
        if (ramped)
            start (newTarget);
        else
            setImmediately (newTarget);
    }

    bool isRamping() const noexcept { return remaining > 0; }

    /** Advances one sample and returns the new value; the last step lands exactly on the target. */
    float next() noexcept
    {
        if (remaining > 0)
            current = (--remaining == 0) ? target : current + step;

        return current;
    }
};

} // namespace tonequill
