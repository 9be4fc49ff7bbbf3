#include "SynthDistortion.h"

#include <algorithm>
#include <cmath>

namespace tonequill
{

namespace
{
    constexpr double kGainPerVoice = 0.3;
    constexpr double kCompensationScale = 0.05;
    constexpr double kCompensationExponent = 0.1;
}

void SynthDistortion::setDrive (const SynthParameter& amount) noexcept
{
    const double value = amount.getValue();
    on = value > 0.0;
    drive = value + 1.0;
    compensation = 1.0 - 0.5 * std::pow (kCompensationScale * std::max (value, 0.0), kCompensationExponent);
}

double SynthDistortion::getOutputGain (int soundingVoices) const noexcept
{
    return (1.0 + kGainPerVoice * soundingVoices) * compensation;
}

void SynthDistortion::process (float* left, float* right, int numSamples, int soundingVoices) const noexcept
{
    const double gain = getOutputGain (soundingVoices);
    const double d = drive;

    for (float* x : { left, right })
        for (int i = 0; i < numSamples; ++i)
            x[i] = (float) (std::tanh ((double) x[i] * d) * gain);
}

} // namespace tonequill
