#include "SynthDistortion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include "engine/dsp/VectorMath.h"

namespace tonequill
{

namespace
{
    constexpr double kGainPerVoice = 0.3;
    constexpr double kCompensationScale = 0.05;
    constexpr double kCompensationExponent = 0.1;

    // The left and the right sample side by side, in double precision; in
    // the wide copy, four samples of one channel at a time.
    using Long2 = std::int64_t __attribute__ ((vector_size (16)));
    using Long4 = std::int64_t __attribute__ ((vector_size (32)));

    constexpr double kTinyInput = 1.0e-5;          // below it x - x^3 / 3 is tanh to double precision
    constexpr double kLargestExponent = 50.0;      // exp (-50) no longer changes tanh in double
    constexpr double kLog2e = 1.4426950408889634;
    constexpr double kLn2High = 0.693147180369123816490;    // ln 2 split so that k x high is exact
    constexpr double kLn2Low = 1.90821492927058770002e-10;
    constexpr double kRoundingShift = 6755399441055744.0;   // 1.5 x 2^52: adding it rounds to an integer
    constexpr std::int64_t kExponentBias = 1023;
    constexpr int kMantissaBits = 52;

    // tanh of every lane, in place: 1 - 2 / (1 + e^2|x|) written as
    // (1 - e) / (1 + e) with e = exp (-2|x|), the exponential by range reduction
    // and its series to the 11th power (relative error below 1e-14 for
    // |r| <= ln 2 / 2). Relative error of the result below 1e-9 everywhere, so
    // the float samples match the library tanh's to the last bit or one below,
    // at a fraction of its cost. Written once for both widths (by reference, so
    // that no vector crosses a call) and always inlined, so that each copy
    // compiles it for its own processor.
    template <typename Lanes, typename Double, typename Int>
    inline void saturate (Double& x) noexcept
    {
        const Double one = Double {} + 1.0;
        const Int signBit = Int {} + INT64_MIN;
        const Int bits = (Int) x;
        const Double magnitude = (Double) (bits & ~signBit);

        Double y = magnitude * -2.0;
        y = y < -kLargestExponent ? Double {} - kLargestExponent : y;

        const Double shifted = Lanes::mulAdd (y, Double {} + kLog2e, Double {} + kRoundingShift);
        const Double k = shifted - kRoundingShift;
        const Double r = Lanes::mulAdd (-k, Double {} + kLn2Low, Lanes::mulAdd (-k, Double {} + kLn2High, y));

        // e^r = 1 + r + r^2 / 2! + ... + r^11 / 11!, in pairs of terms combined
        // by powers of r (Estrin's scheme): a shorter chain of dependent steps
        // than Horner's form.
        const auto pair = [] (Double r1, double c0, double c1) noexcept { return Lanes::mulAdd (r1, Double {} + c1, Double {} + c0); };
        const Double r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
        const Double low = Lanes::mulAdd (pair (r, 0.5, 1.0 / 6.0), r2, one + r);
        const Double middle = Lanes::mulAdd (pair (r, 1.0 / 720.0, 1.0 / 5040.0), r2, pair (r, 1.0 / 24.0, 1.0 / 120.0));
        const Double high = Lanes::mulAdd (pair (r, 1.0 / 3628800.0, 1.0 / 39916800.0), r2, pair (r, 1.0 / 40320.0, 1.0 / 362880.0));
        const Double series = Lanes::mulAdd (high, r8, Lanes::mulAdd (middle, r4, low));

        const Int integer = (Int) shifted - (Int) (Double {} + kRoundingShift);
        const Double scale = (Double) ((integer + kExponentBias) << kMantissaBits);
        const Double e = series * scale;

        const Double large = (one - e) / (one + e);
        const Double small = Lanes::mulAdd (-(x * x * x), Double {} + 1.0 / 3.0, x);
        const Double signedLarge = (Double) ((Int) large | (bits & signBit));

        x = magnitude < kTinyInput ? small : signedLarge;
    }

    /** Both channels through the saturation: in the wide copy four samples
        of a channel at a time, then (and in the portable copy throughout)
        one stereo pair per pass. */
    struct Saturate
    {
        template <typename Lanes>
        static void run (float* left, float* right, int numSamples, double drive, double gain) noexcept
        {
            int i = 0;

            if constexpr (Lanes::kWidth == 8)
            {
                const Double4 d = Double4 {} + drive, g = Double4 {} + gain;

                for (; i + 4 <= numSamples; i += 4)
                    for (float* const channel : { left, right })
                    {
                        Double4 x = __builtin_convertvector (vec::load (channel + i), Double4) * d;
                        saturate<Lanes, Double4, Long4> (x);
                        vec::store (channel + i, __builtin_convertvector (x * g, Float4));
                    }
            }

            const Double2 d = Double2 {} + drive, g = Double2 {} + gain;

            for (; i < numSamples; ++i)
            {
                Double2 x = Double2 { (double) left[i], (double) right[i] } * d;
                saturate<Lanes, Double2, Long2> (x);
                x *= g;
                left[i] = (float) x[0];
                right[i] = (float) x[1];
            }
        }
    };
}

void SynthDistortion::setDrive (float amount) noexcept
{
    const double value = amount;
    on = value > 0.0;
    drive = value + 1.0;
    compensation = 1.0 - 0.5 * std::pow (kCompensationScale * std::max (value, 0.0), kCompensationExponent);
}

double SynthDistortion::getOutputGain (int soundingVoices) const noexcept
{
    return (1.0 + kGainPerVoice * soundingVoices) * compensation;
}

void SynthDistortion::process (float* left, float* right, int numSamples, int soundingVoices, DspCopy copy) const noexcept
{
    runCopy<Saturate> (copy, left, right, numSamples, drive, getOutputGain (soundingVoices));
}

} // namespace tonequill
