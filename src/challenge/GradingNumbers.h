#pragma once

// The number rules every grading rule follows. Arithmetic is in single
// precision; a decimal threshold (0.01, 0.99, 0.9, 0.001 ...) is compared in
// double with the widened float, except the single-precision 0.95 and 0.96
// that the rules name; two values are equal when they differ by less than
// 0.001; int() truncates toward zero. Used by src/challenge only.

#include <cmath>
#include "ScoreSheet.h"

// Sections that score nothing come out as 0 / 0 and are left out by testing
// for not-a-number, and the perceptual scale of a minimum takes log 0 as
// minus infinity: the grading needs IEEE arithmetic.
#ifdef __FAST_MATH__
 #error "The grading must not be built with -ffast-math or -Ofast"
#endif

namespace tonequill::grading
{

/** int(v): truncation toward zero. A value no int can hold (never a patch
    value) saturates, and not-a-number gives 0, instead of undefined behaviour. */
inline int whole (float v)
{
    if (std::isnan (v))
        return 0;

    constexpr auto kLargest = (float) (1 << 30);
    return (int) std::fmax (-kLargest, std::fmin (kLargest, v));
}

inline bool same (float a, float b)   { return (double) std::abs (a - b) < 0.001; }
inline bool differ (float a, float b) { return ! same (a, b); }

/** Widened for a comparison with a decimal threshold. */
inline double wide (float v) { return (double) v; }

constexpr float kOpenCutoff = 0.96f;    // the cutoff's maximum
constexpr float kNearlyOpen = 0.95f;    // a filter counted as fully open at its peak

inline float at (const Patch& patch, int parameterIndex) { return patch[(std::size_t) parameterIndex]; }

/** A patch's voice mode: mono when mono is on, else legato when legato is on, else poly. */
enum class VoiceMode { mono, legato, poly };

inline VoiceMode voiceMode (const Patch& patch)
{
    if (whole (at (patch, Param::mono)) != 0)
        return VoiceMode::mono;

    return whole (at (patch, Param::legato)) != 0 ? VoiceMode::legato : VoiceMode::poly;
}

} // namespace tonequill::grading
