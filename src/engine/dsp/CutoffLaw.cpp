/*
 * Tabulates s to the power of a varying exponent once, then turns blocks of cutoff values into
 * filter coefficients by looking that table up. Two kernels share the lookup in coefficientsFor:
 * one first sums a fixed part and three modulation buffers, the other overwrites values already
 * summed. The public functions at the end hand their kernel to runCopy, which runs it with the
 * lane width of the requested copy.
 */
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

    /** The exponent of the cutoff law: 5.5 s + 2 up to 0.5, 4.75 up to 0.8,
        then falling to 0.01 at 0.96, so that the top of the range opens gently. */
    double cutoffExponent (double s) noexcept
    {
        // Both bends join without a step, since each side gives 4.75 there. Halfway down the fall,
        // s = 0.88 gives 0.08 / -0.16 * 4.74 + 4.75 = 2.38.
        if (s >= kUpperBend)
            return (s - kUpperBend) / kUpperSpan * kExponentFall + kMiddleExponent;

        return s <= kLowerBend ? s * 2.0 * kLowerSlope + kLowestExponent : kMiddleExponent;
    }

    struct CoefficientsOfSum
    {
        template <typename Lanes>
        static void run (float* coefficients, const CutoffSum& sum) noexcept
        {
            using V = typename Lanes::Float;
            const float* const law = getCutoffLaw().values.data();
            const V scale = vec::splat<V> (sum.scale), upperLimit = vec::splat<V> (sum.upperLimit);

            // (copies, which the stores cannot be taken to change)
            const float fixed = sum.fixed, envelopeScale = sum.envelopeScale;
            const float globalScale = sum.globalScale, voiceScale = sum.voiceScale;
            const float* const envelope = sum.envelope;
            const float* const globalLfo = sum.globalLfo;
            const float* const voiceLfo = sum.voiceLfo;

            // Runs the whole kMaxSubBlock however short the sub-block is, so all three inputs and
            // the output need that many floats.
            for (int i = 0; i < kMaxSubBlock; i += Lanes::kWidth)
            {
                // The sum is clamped only in the lookup, so parts may overshoot and cancel: fixed
                // 1.2 with an envelope share of -0.4 still gives 0.8.
                const V s = fixed + vec::load<V> (envelope + i) * envelopeScale
                          + vec::load<V> (globalLfo + i) * globalScale + vec::load<V> (voiceLfo + i) * voiceScale;
                vec::store (coefficients + i, coefficientsFor (law, s, scale, upperLimit));
            }
        }
    };

    struct CoefficientsInPlace
    {
        template <typename Lanes>
        static void run (float* values, int count, float scale, float upperLimit) noexcept
        {
            using V = typename Lanes::Float;
            const float* const law = getCutoffLaw().values.data();
            const V scales = vec::splat<V> (scale), upperLimits = vec::splat<V> (upperLimit);

            // Whole vectors are read and written, so a count that is not a multiple of the width
            // would touch floats past the end.
            for (int i = 0; i < count; i += Lanes::kWidth)
                vec::store (values + i, coefficientsFor (law, vec::load<V> (values + i), scales, upperLimits));
        }
    };
}

CutoffLaw::CutoffLaw()
{
    for (int i = 0; i <= kIntervals; ++i)
    {
        // Entry 2500 lands on 0.5 and entry 4000 on 0.8; entry 0 is 0 squared, so 0. The padding
        // after the last entry keeps its initial zeros.
        const double s = (double) i / kIntervals * (double) kMaxInput;
        values[(size_t) i] = (float) std::pow (s, cutoffExponent (s));
    }
}

const CutoffLaw& getCutoffLaw()
{
    static const CutoffLaw law;
    return law;
}

void coefficientsOfSum (float* coefficients, const CutoffSum& sum, DspCopy copy) noexcept
{
    runCopy<CoefficientsOfSum> (copy, coefficients, sum);
}

void coefficientsInPlace (float* values, int count, float scale, float upperLimit, DspCopy copy) noexcept
{
    runCopy<CoefficientsInPlace> (copy, values, count, scale, upperLimit);
}

} // namespace tonequill
