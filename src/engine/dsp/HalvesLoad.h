#pragma once

// The AVX2 load that the eight-lane table readings share (the filter's
// cutoff law and lanes, the oscillators' steady readings): four floats from
// each of two addresses in the two halves of one vector. Audio thread,
// allocation-free.

#include "ProcessorCopies.h"

namespace tonequill
{

#if TONEQUILL_X86_COPIES
/** Four floats from each address, the first in the lower half. */
__attribute__ ((target ("avx2"), always_inline))
inline __m256 loadHalves (const float* lower, const float* upper) noexcept
{
    return _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (lower)), _mm_loadu_ps (upper), 1);
}
#endif

} // namespace tonequill
