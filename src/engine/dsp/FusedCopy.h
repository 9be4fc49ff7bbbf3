#pragma once

// Loops that are latency-bound chains of multiplies and adds (the filter's
// stages, the effects' recursions) are marked TONEQUILL_FUSED_COPY: on
// processors with fused multiply-add a second copy of them, chosen when the
// program loads, runs each a x b + c as one operation, which rounds once
// where the plain copy rounds twice. Elsewhere the mark does nothing.

#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
 #define TONEQUILL_FUSED_COPY __attribute__ ((target_clones ("fma", "default"), optimize ("fp-contract=fast")))
#else
 #define TONEQUILL_FUSED_COPY
#endif
