/*
 * Joins two unaligned runs of four floats into one eight-lane vector, lower's in lanes 0 to 3.
 */
#pragma once
// TEMPORARY
#include "ProcessorCopies.h"
namespace tonequill {
#if TONEQUILL_X86_COPIES
__attribute__ ((target ("avx2"), always_inline))
inline __m256 loadHalves (const float* lower, const float* upper) noexcept
{
    return _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (lower)), _mm_loadu_ps (upper), 1);
}
#endif
}
