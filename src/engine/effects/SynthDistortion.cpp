#include "SynthDistortion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tonequill
{

namespace
{
    constexpr double kGainPerVoice = 0.3;
    constexpr double kCompensationScale = 0.05;
    constexpr double kCompensationExponent = 0.1;

    // The left and the right sample side by side, in double precision.
    using Double2 = double __attribute__ ((vector_size (16)));
    using Int2 = std::int64_t __attribute__ ((vector_size (16)));

    constexpr double kTinyInput = 1.0e-5;          // below it x - x^3 / 3 is tanh to double precision
    constexpr double kLargestExponent = 50.0;      // exp (-50) no longer changes tanh in double
    constexpr double kLog2e = 1.4426950408889634;
    constexpr double kLn2High = 0.693147180369123816490;    // ln 2 split so that k x high is exact
    constexpr double kLn2Low = 1.90821492927058770002e-10;
    constexpr double kRoundingShift = 6755399441055744.0;   // 1.5 x 2^52: adding it rounds to an integer
    constexpr std::int64_t kExponentBias = 1023;
    constexpr int kMantissaBits = 52;

    Double2 splat2 (double x) noexcept { return Double2 { x, x }; }

    // tanh of both lanes: 1 - 2 / (1 + e^2|x|) written as (1 - e) / (1 + e) with
    // e = exp (-2|x|), the exponential by range reduction and its series to the
    // 11th power (relative error below 1e-14 for |r| <= ln 2 / 2). Relative error
    // of the result below 1e-9 everywhere, so the float samples match the library
    // tanh's to the last bit or one below, at a fraction of its cost.
    Double2 saturate (Double2 x) noexcept
    {
        const Int2 signBit = Int2 { INT64_MIN, INT64_MIN };
        const Int2 bits = (Int2) x;
        const Double2 magnitude = (Double2) (bits & ~signBit);

        Double2 y = magnitude * splat2 (-2.0);
        y = y < splat2 (-kLargestExponent) ? splat2 (-kLargestExponent) : y;

        const Double2 shifted = y * splat2 (kLog2e) + splat2 (kRoundingShift);
        const Double2 k = shifted - splat2 (kRoundingShift);
        const Double2 r = (y - k * splat2 (kLn2High)) - k * splat2 (kLn2Low);

        // e^r = 1 + r + r^2 / 2! + ... + r^11 / 11!, in pairs of terms combined
        // by powers of r (Estrin's scheme): a shorter chain of dependent steps
        // than Horner's form.
        const Double2 r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
        auto pair = [r] (double a, double b) { return splat2 (a) + splat2 (b) * r; };
        const Double2 low = pair (1.0, 1.0) + pair (0.5, 1.0 / 6.0) * r2;
        const Double2 middle = pair (1.0 / 24.0, 1.0 / 120.0) + pair (1.0 / 720.0, 1.0 / 5040.0) * r2;
        const Double2 high = pair (1.0 / 40320.0, 1.0 / 362880.0) + pair (1.0 / 3628800.0, 1.0 / 39916800.0) * r2;
        const Double2 series = (low + middle * r4) + high * r8;

        const Int2 integer = (Int2) shifted - (Int2) splat2 (kRoundingShift);
        const Double2 scale = (Double2) ((integer + kExponentBias) << kMantissaBits);
        const Double2 e = series * scale;

        const Double2 large = (splat2 (1.0) - e) / (splat2 (1.0) + e);
        const Double2 small = x - x * x * x * splat2 (1.0 / 3.0);
        const Double2 signedLarge = (Double2) ((Int2) large | (bits & signBit));

        return magnitude < splat2 (kTinyInput) ? small : signedLarge;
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
    const Double2 gain = splat2 (getOutputGain (soundingVoices));
    const Double2 d = splat2 (drive);

    for (int i = 0; i < numSamples; ++i)
    {
        const Double2 out = saturate (Double2 { (double) left[i], (double) right[i] } * d) * gain;
        left[i] = (float) out[0];
        right[i] = (float) out[1];
    }
}

} // namespace tonequill
