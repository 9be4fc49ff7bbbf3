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

    // Below this the cubic term alone corrects x to double precision.
    constexpr double kTinyInput = 1.0e-5;

    // tanh in double precision, from one exponential: the library's tanh goes
    // through expm1 and costs several times more. Relative error below 1e-11,
    // so the float results match the library's to the last bit or one below.
    inline double saturate (double x) noexcept
    {
        const double magnitude = std::abs (x);

        if (magnitude < kTinyInput)
            return x - x * x * x / 3.0;

        return std::copysign (1.0 - 2.0 / (std::exp (2.0 * magnitude) + 1.0), x);
    }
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
            x[i] = (float) (saturate ((double) x[i] * d) * gain);
}

} // namespace tonequill
