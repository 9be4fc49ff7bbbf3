#include "SynthDistortion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include "Float4.h"
#include "engine/dsp/ProcessorCopies.h"

namespace tonequill
{

namespace
{
    constexpr double kGainPerVoice = 0.3;
    constexpr double kCompensationScale = 0.05;
    constexpr double kCompensationExponent = 0.1;

    // The left and the right sample side by side, in double precision; where
    // the processor has AVX2 and fused multiply-add, four samples of one
    // channel at a time.
    using Double2 = double __attribute__ ((vector_size (16)));
    using Int2 = std::int64_t __attribute__ ((vector_size (16)));
    using Double4 = double __attribute__ ((vector_size (32)));
    using Int4 = std::int64_t __attribute__ ((vector_size (32)));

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
    template <typename Double, typename Int>
    __attribute__ ((always_inline)) inline void saturate (Double& x) noexcept
    {
        const Int signBit = Int {} + INT64_MIN;
        const Int bits = (Int) x;
        const Double magnitude = (Double) (bits & ~signBit);

        Double y = magnitude * -2.0;
        y = y < -kLargestExponent ? Double {} - kLargestExponent : y;

        const Double shifted = y * kLog2e + kRoundingShift;
        const Double k = shifted - kRoundingShift;
        const Double r = (y - k * kLn2High) - k * kLn2Low;

        // e^r = 1 + r + r^2 / 2! + ... + r^11 / 11!, in pairs of terms combined
        // by powers of r (Estrin's scheme): a shorter chain of dependent steps
        // than Horner's form.
        const Double r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
        const Double low = (1.0 + r) + (0.5 + r * (1.0 / 6.0)) * r2;
        const Double middle = (1.0 / 24.0 + r * (1.0 / 120.0)) + (1.0 / 720.0 + r * (1.0 / 5040.0)) * r2;
        const Double high = (1.0 / 40320.0 + r * (1.0 / 362880.0)) + (1.0 / 3628800.0 + r * (1.0 / 39916800.0)) * r2;
        const Double series = (low + middle * r4) + high * r8;

        const Int integer = (Int) shifted - (Int) (Double {} + kRoundingShift);
        const Double scale = (Double) ((integer + kExponentBias) << kMantissaBits);
        const Double e = series * scale;

        const Double large = (1.0 - e) / (1.0 + e);
        const Double small = x - x * x * x * (1.0 / 3.0);
        const Double signedLarge = (Double) ((Int) large | (bits & signBit));

        x = magnitude < kTinyInput ? small : signedLarge;
    }

    /** Runs the samples of both channels from start to the end, one stereo pair per pass. */
    void processPairs (float* left, float* right, int start, int numSamples, double drive, double gain) noexcept
    {
        const Double2 d = Double2 {} + drive, g = Double2 {} + gain;

        for (int i = start; i < numSamples; ++i)
        {
            Double2 x = Double2 { (double) left[i], (double) right[i] } * d;
            saturate<Double2, Int2> (x);
            x *= g;
            left[i] = (float) x[0];
            right[i] = (float) x[1];
        }
    }

   #if TONEQUILL_AVX2_FMA_LOOPS

    /** Runs whole groups of four samples of each channel; returns how many samples it ran. */
    TONEQUILL_AVX2_FMA_LOOP
    int processFours (float* left, float* right, int numSamples, double drive, double gain) noexcept
    {
        const Double4 d = Double4 {} + drive, g = Double4 {} + gain;
        int i = 0;

        for (; i + 4 <= numSamples; i += 4)
            for (float* const channel : { left, right })
            {
                Double4 x = __builtin_convertvector (load4 (channel + i), Double4) * d;
                saturate<Double4, Int4> (x);
                store4 (channel + i, __builtin_convertvector (x * g, Float4));
            }

        return i;
    }

   #endif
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
   #if TONEQUILL_AVX2_FMA_LOOPS
    const int done = useAvx2Copies() ? processFours (left, right, numSamples, drive, gain) : 0;
   #else
    const int done = 0;
   #endif
    processPairs (left, right, done, numSamples, drive, gain);
}

} // namespace tonequill
