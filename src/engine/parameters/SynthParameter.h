#pragma once

// One parameter's record in the engine's store. The message thread writes the
// target and then counts the change; the audio thread reads the count first and
// then the target, so a change is never seen before its value.

#include <atomic>

namespace tonequill
{

/** Every parameter ramp in the engine lasts this many samples, whatever the rate. */
constexpr int kRampLengthSamples = 1000;

struct SynthParameter
{
    bool smoothed = false;              // fixed at construction
    bool ramp = false;                  // audio thread: this change is to be ramped
    int index = 0;
    int rampCounter = 0;                // audio thread: samples left in a ramp on this record
    std::atomic<int> changeCount { 0 }; // settings not yet applied
    float applied = 0.0f;               // audio thread: engine-unit value as last applied
    std::atomic<float> target { 0.0f }; // engine-unit value as last set
    float rampStep = 0.0f;              // audio thread: per-sample increment of a ramp on this record

    float getTarget() const noexcept { return target.load (std::memory_order_relaxed); }

    /** The value the engine's elements read: the target for smoothed
        parameters (they ramp towards it), else the applied value. */
    float getValue() const noexcept { return smoothed ? getTarget() : applied; }
};

/** A value that follows its parameter, at once or over kRampLengthSamples.
    Kept by each element that ramps (audio thread only). */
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

    /** Applies a parameter change: ramped or at once. */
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
