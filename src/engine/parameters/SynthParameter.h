#pragma once

// One parameter's record in the engine's store. The message thread writes the
// target and then counts the change; the audio thread reads the count first and
// then the target, so a change is never seen before its value.

#include <atomic>
#include "engine/dsp/ParameterRamp.h"

namespace tonequill
{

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

} // namespace tonequill
