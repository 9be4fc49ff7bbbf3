#include "CutoffLaw.h"

#include <cmath>
#include "ProcessorCopies.h"

namespace tonequill
{

namespace
{
    constexpr double kUpperBend = 0.8;              // from here up the exponent falls to about 0
    constexpr double kLowerBend = 0.5;              // up to here the exponent rises from 2
    constexpr double kUpperSpan = -0.159999988079071;
    constexpr double kExponentFall = 4.74;
    constexpr double kMiddleExponent = 4.75;
    constexpr double kLowerSlope = 2.75;
    constexpr double kLowestExponent = 2.0;
    constexpr int kLanes = 4;

    /** The exponent of the cutoff law: 5.5 s + 2 up to 0.5, 4.75 up to 0.8,
        then falling to 0.01 at 0.96, so that the top of the range opens gently. */
    double cutoffExponent (double s) noexcept
    {
        if (s >= kUpperBend)
            return (s - kUpperBend) / kUpperSpan * kExponentFall + kMiddleExponent;

        return s <= kLowerBend ? s * 2.0 * kLowerSlope + kLowestExponent : kMiddleExponent;
    }

   #if TONEQUILL_X86_COPIES
    constexpr int kWideLanes = 8;

    __attribute__ ((target ("avx2")))
    void coefficientsEightAtATime (float* values, int count, float scale, float upperLimit) noexcept
    {
        const float* const law = getCutoffLaw().values.data();
        const __m256 scales = _mm256_set1_ps (scale), upperLimits = _mm256_set1_ps (upperLimit);

        for (int i = 0; i < count; i += kWideLanes)
            _mm256_storeu_ps (values + i, coefficientsForEight (law, _mm256_loadu_ps (values + i), scales, upperLimits));
    }

    __attribute__ ((target ("avx2")))
    void sumCoefficientsEightAtATime (float* coefficients, const CutoffSum& sum) noexcept
    {
        const float* const law = getCutoffLaw().values.data();
        const __m256 fixed = _mm256_set1_ps (sum.fixed), envelopeScale = _mm256_set1_ps (sum.envelopeScale);
        const __m256 globalScale = _mm256_set1_ps (sum.globalScale), voiceScale = _mm256_set1_ps (sum.voiceScale);
        const __m256 scale = _mm256_set1_ps (sum.scale), upperLimit = _mm256_set1_ps (sum.upperLimit);
        const float* const envelope = sum.envelope;
        const float* const globalLfo = sum.globalLfo;
        const float* const voiceLfo = sum.voiceLfo;

        for (int i = 0; i < kMaxSubBlock; i += kWideLanes)
        {
            const __m256 s = _mm256_add_ps (_mm256_add_ps (_mm256_add_ps (fixed, _mm256_mul_ps (_mm256_loadu_ps (envelope + i), envelopeScale)),
                                                           _mm256_mul_ps (_mm256_loadu_ps (globalLfo + i), globalScale)),
                                            _mm256_mul_ps (_mm256_loadu_ps (voiceLfo + i), voiceScale));
            _mm256_storeu_ps (coefficients + i, coefficientsForEight (law, s, scale, upperLimit));
        }
    }
   #endif

}

CutoffLaw::CutoffLaw()
{
    for (int i = 0; i <= kIntervals; ++i)
    {
        const double s = (double) i / kIntervals * (double) kMaxInput;
        values[(size_t) i] = (float) std::pow (s, cutoffExponent (s));
    }
}

const CutoffLaw& getCutoffLaw()
{
    static const CutoffLaw law;
    return law;
}

void coefficientsOfSum (float* coefficients, const CutoffSum& sum) noexcept
{
   #if TONEQUILL_X86_COPIES
    if (useAvx2Copies())
        return sumCoefficientsEightAtATime (coefficients, sum);
   #endif

    for (int i = 0; i < kMaxSubBlock; i += kLanes)
    {
        const Float4 s = sum.fixed + vec::load (sum.envelope + i) * sum.envelopeScale
                       + vec::load (sum.globalLfo + i) * sum.globalScale + vec::load (sum.voiceLfo + i) * sum.voiceScale;
        vec::store (coefficients + i, coefficientsFor (s, sum.scale, sum.upperLimit));
    }
}

void coefficientsInPlace (float* values, int count, float scale, float upperLimit) noexcept
{
   #if TONEQUILL_X86_COPIES
    if (useAvx2Copies())
        return coefficientsEightAtATime (values, count, scale, upperLimit);
   #endif

    for (int i = 0; i < count; i += kLanes)
        vec::store (values + i, coefficientsFor (vec::load (values + i), scale, upperLimit));
}

} // namespace tonequill
