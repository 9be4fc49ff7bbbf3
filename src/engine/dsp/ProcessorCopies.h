#pragma once

// How the DSP loops choose the copies written for particular processors.
//
// Loops that are latency-bound chains of multiplies and adds (the filter's
// stages, the effects' recursions) are marked TONEQUILL_FUSED_COPY: on
// processors with fused multiply-add a second copy of them, chosen when the
// program loads, runs each a x b + c as one operation, which rounds once
// where the plain copy rounds twice. Loops marked TONEQUILL_AVX2_COPY get a
// second copy in the same way for processors with AVX2, which runs the same
// steps with its shorter forms of selects and conversions and no fused
// multiply-add, so that the results stay the same. Elsewhere the marks do
// nothing.
//
// Loops with an AVX2 copy written in intrinsics beside their portable one
// build it where TONEQUILL_X86_COPIES is 1; a copy written with the
// compiler's wide vectors instead is marked TONEQUILL_AVX2_FMA_LOOP (it fuses
// its multiply-adds) and built where TONEQUILL_AVX2_FMA_LOOPS is 1. Either
// runs when useAvx2Copies()
// says so: the processor has AVX2 and fused multiply-add, and the variable
// TONEQUILL_PORTABLE_DSP is not set in the environment (the tests set it to
// run the portable loops on any machine). Both copies give the same samples
// up to rounding. Decided once, at the first call, which may come from the
// audio thread: it neither allocates nor waits.
//
// The copies of the first two marks are chosen by resolvers that the loader
// runs before main; under ThreadSanitizer they would run before its runtime
// exists, so a ThreadSanitizer build keeps only the portable copies there.

#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
 #if defined(__SANITIZE_THREAD__)
  #define TONEQUILL_FUSED_COPY
  #define TONEQUILL_AVX2_COPY
 #else
  #define TONEQUILL_FUSED_COPY __attribute__ ((target_clones ("fma", "default"), optimize ("fp-contract=fast")))
  #define TONEQUILL_AVX2_COPY __attribute__ ((target_clones ("avx2", "default")))
 #endif
 #define TONEQUILL_AVX2_FMA_LOOP __attribute__ ((target ("avx2,fma"), optimize ("fp-contract=fast")))
 #define TONEQUILL_AVX2_FMA_LOOPS 1
#else
 #define TONEQUILL_FUSED_COPY
 #define TONEQUILL_AVX2_COPY
 #define TONEQUILL_AVX2_FMA_LOOPS 0
#endif

#if defined(__x86_64__) && defined(__GNUC__)
 #define TONEQUILL_X86_COPIES 1
 #include <cstdlib>
 #include <immintrin.h>
#else
 #define TONEQUILL_X86_COPIES 0
#endif

namespace tonequill
{

inline bool useAvx2Copies() noexcept
{
   #if TONEQUILL_X86_COPIES
    static const bool use = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma")
                         && std::getenv ("TONEQUILL_PORTABLE_DSP") == nullptr;
    return use;
   #else
    return false;
   #endif
}

} // namespace tonequill
