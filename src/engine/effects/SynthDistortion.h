#pragma once

// The synth's saturation: every sample becomes tanh(x x drive) x k x c, where
// drive = distAmt + 1, k = 1 + 0.3 per sounding voice (a fuller chord drives
// louder) and c = 1 - 0.5 x (0.05 x distAmt)^0.1 pulls the level back as the
// drive rises. Computed in double precision. Audio thread.

#include "engine/dsp/ProcessorCopies.h"

namespace tonequill
{

class SynthDistortion
{
public:
    /** distAmt: on while above 0. */
    void setDrive (float amount) noexcept;

    bool isOn() const noexcept { return on; }

    /** The gain that multiplies the saturated signal. */
    double getOutputGain (int soundingVoices) const noexcept;

    /** Runs numSamples of both channels in place. */
    void process (float* left, float* right, int numSamples, int soundingVoices, DspCopy copy = chosenDspCopy()) const noexcept;

private:
    double drive = 1.0;
    double compensation = 1.0;
    bool on = false;
};

} // namespace tonequill
