#pragma once

// The voice filter's cutoff law: the coefficient g of a normalised cutoff s
// is s^e(s), with an exponent that bends the control so that the upper range
// opens gently, times a scale (sample rate, key tracking), clamped. The law
// is read from a table with linear interpolation, four or eight values of s
// at a time.
//
// Threads: the table is built on the first call to getCutoffLaw (a filter's
// construction, off the audio thread) and never changed; the lookups run on
// the audio thread, allocation-free.

#include <array>
#include <cstdint>
#include "DspBlock.h"
#include "HalvesLoad.h"
#include "ProcessorCopies.h"
#include "VectorMath.h"

namespace tonequill
{

/** s^e(s) from 0 to 0.96, in steps of 0.0002 (so that the law's bends at
    0.5 and 0.8 fall on entries): read with linear interpolation it is within
    4 parts in 10^7 of the law wherever g is above its lower clamp. */
struct CutoffLaw
{
    static constexpr float kMaxInput = 0.96f;          // s never exceeds this
    static constexpr float kMinCoefficient = 0.00176871f;
    static constexpr int kIntervals = 4800;
    static constexpr float kPerUnit = (float) kIntervals / kMaxInput;
    static constexpr int kPadding = 3;                 // readers load four floats from the last entry

    std::array<float, kIntervals + 1 + kPadding> values {};

    CutoffLaw();
};

const CutoffLaw& getCutoffLaw();

/** A block's s as the sum of a fixed part and the scaled modulation buffers
    (kMaxSubBlock samples each), and the scale and upper clamp of its g. */
struct CutoffSum
{
    float fixed, envelopeScale, globalScale, voiceScale;
    const float* envelope;
    const float* globalLfo;
    const float* voiceLfo;
    float scale, upperLimit;
};

/** g for four values of s: the law at s (clamped to 0 to 0.96) times the scale, clamped. */
inline Float4 coefficientsFor (Float4 s, float scale, float upperLimit) noexcept
{
    const float* const law = getCutoffLaw().values.data();
    const Float4 position = vec::clamp (s, 0.0f, CutoffLaw::kMaxInput) * CutoffLaw::kPerUnit;
    const Float4 x = position - vec::toFloat (vec::toInt (position));

    // Entries n and n + 1 of each lane in one load, then sorted into a and c.
    const Float4 p0 = vec::load (law + (std::int64_t) position[0]), p1 = vec::load (law + (std::int64_t) position[1]);
    const Float4 p2 = vec::load (law + (std::int64_t) position[2]), p3 = vec::load (law + (std::int64_t) position[3]);
    const Float4 low = __builtin_shuffle (p0, p1, Int4 { 0, 4, 1, 5 });
    const Float4 high = __builtin_shuffle (p2, p3, Int4 { 0, 4, 1, 5 });
    const Float4 a = __builtin_shuffle (low, high, Int4 { 0, 1, 4, 5 });
    const Float4 c = __builtin_shuffle (low, high, Int4 { 2, 3, 6, 7 });

    return vec::clamp ((a + (c - a) * x) * scale, CutoffLaw::kMinCoefficient, upperLimit);
}

/** The coefficients of a block's kMaxSubBlock values of s. */
void coefficientsOfSum (float* coefficients, const CutoffSum& sum) noexcept;

/** Replaces count values of s (a multiple of eight) by their coefficients. */
void coefficientsInPlace (float* values, int count, float scale, float upperLimit) noexcept;

#if TONEQUILL_X86_COPIES
/** coefficientsFor on eight values at a time, the same steps in the same
    order, each lane its own scale and clamp; law is the table's values
    (fetched once, outside the caller's loop). */
__attribute__ ((target ("avx2"), always_inline))
inline __m256 coefficientsForEight (const float* law, __m256 s, __m256 scale, __m256 upperLimit) noexcept
{
    const __m256 clamped = _mm256_min_ps (_mm256_max_ps (s, _mm256_setzero_ps()), _mm256_set1_ps (CutoffLaw::kMaxInput));
    const __m256 position = _mm256_mul_ps (clamped, _mm256_set1_ps (CutoffLaw::kPerUnit));
    const __m256i whole = _mm256_cvttps_epi32 (position);
    const __m256 x = _mm256_sub_ps (position, _mm256_cvtepi32_ps (whole));

    // The indices two at a time through the integer registers; entries n and
    // n + 1 of samples j and j + 4 in one register, then sorted into a and c.
    const __m128i lowerHalf = _mm256_castsi256_si128 (whole), upperHalf = _mm256_extracti128_si256 (whole, 1);
    const auto n01 = (std::uint64_t) _mm_cvtsi128_si64 (lowerHalf), n23 = (std::uint64_t) _mm_extract_epi64 (lowerHalf, 1);
    const auto n45 = (std::uint64_t) _mm_cvtsi128_si64 (upperHalf), n67 = (std::uint64_t) _mm_extract_epi64 (upperHalf, 1);
    const __m256 q04 = loadHalves (law + (std::uint32_t) n01, law + (std::uint32_t) n45);
    const __m256 q15 = loadHalves (law + (n01 >> 32), law + (n45 >> 32));
    const __m256 q26 = loadHalves (law + (std::uint32_t) n23, law + (std::uint32_t) n67);
    const __m256 q37 = loadHalves (law + (n23 >> 32), law + (n67 >> 32));
    const __m256 low = _mm256_unpacklo_ps (q04, q15);    // a0 a1 c0 c1 | a4 a5 c4 c5
    const __m256 high = _mm256_unpacklo_ps (q26, q37);   // a2 a3 c2 c3 | a6 a7 c6 c7
    const __m256 a = _mm256_castpd_ps (_mm256_unpacklo_pd (_mm256_castps_pd (low), _mm256_castps_pd (high)));
    const __m256 c = _mm256_castpd_ps (_mm256_unpackhi_pd (_mm256_castps_pd (low), _mm256_castps_pd (high)));
    const __m256 g = _mm256_mul_ps (_mm256_add_ps (a, _mm256_mul_ps (_mm256_sub_ps (c, a), x)), scale);
    return _mm256_min_ps (_mm256_max_ps (g, _mm256_set1_ps (CutoffLaw::kMinCoefficient)), upperLimit);
}
#endif

} // namespace tonequill
