#pragma once

// The one place that chooses which copy of the DSP loops the processor runs.
//
// A loop written once over the lanes (VectorMath.h) exists in two copies: the
// portable one (four lanes, any processor) and the wide one (eight lanes with
// fused multiply-adds, built for processors with AVX2 and FMA). Which runs is
// a plain check made once when the program starts: the processor has AVX2
// and FMA, and the variable TONEQUILL_PORTABLE_DSP is not set in the
// environment (the tests set it to run the portable loops on any machine).
// The synth reads the choice once per render call and hands it to every
// module it runs; a module run on its own takes the same choice. Both copies
// give the same samples up to rounding.
//
// The choice is an ordinary function call, not a resolver the loader runs
// (no target_clones or ifunc): such resolvers run before a sanitizer's
// runtime exists, and a ThreadSanitizer build would die before main.

#include <type_traits>
#include <utility>
#include "VectorMath.h"

namespace tonequill
{

enum class DspCopy
{
    portable,   // PortableLanes
    wide        // WideLanes
};

/** The copy this processor runs (decided once, at start-up); any thread, never waits. */
DspCopy chosenDspCopy() noexcept;

/** The copy a lane set belongs to, for a loop that hands its copy on. */
template <typename Lanes>
inline constexpr DspCopy copyOf = std::is_same_v<Lanes, PortableLanes> ? DspCopy::portable : DspCopy::wide;

#if TONEQUILL_WIDE_LANES
 /** A wide copy's entry: built for AVX2 and FMA, with everything it calls inlined into it. */
 #define TONEQUILL_WIDE_COPY __attribute__ ((target ("avx2,fma"), flatten))

template <typename Loop, typename... Args>
TONEQUILL_WIDE_COPY decltype (auto) runWideCopy (Args&&... args) noexcept
{
    return Loop::template run<WideLanes> (std::forward<Args> (args)...);
}
#endif

/** The portable copy's entry, kept apart from its caller as the wide one is,
    so that the caller's choice costs one call either way. */
template <typename Loop, typename... Args>
__attribute__ ((noinline, flatten)) decltype (auto) runPortableCopy (Args&&... args) noexcept
{
    return Loop::template run<PortableLanes> (std::forward<Args> (args)...);
}

/** Runs Loop::run<Lanes> (args...) in the given copy: a loop is a struct
    with a static member template run over the lane set. */
template <typename Loop, typename... Args>
inline decltype (auto) runCopy (DspCopy copy, Args&&... args) noexcept
{
   #if TONEQUILL_WIDE_LANES
    if (copy == DspCopy::wide)
        return runWideCopy<Loop> (std::forward<Args> (args)...);
   #else
    (void) copy;
   #endif

    return runPortableCopy<Loop> (std::forward<Args> (args)...);
}

} // namespace tonequill
