#pragma once

// Four-lane float arithmetic for the per-sample modulation math of the
// oscillators and the filter (pitch to increment, cutoff to coefficient),
// written with the compiler's vector extensions so that it runs as SSE on x86
// and NEON on ARM without intrinsics. exp2 and log2 are polynomial
// approximations accurate to a few parts in 10^7, ample for pitch and cutoff;
// the scalar forms run the same code on one lane, so that a value computed
// once per block equals the same value computed per sample.

#include <cstdint>
#include <cstring>

namespace tonequill
{

typedef float Float4 __attribute__ ((vector_size (16)));
typedef std::int32_t Int4 __attribute__ ((vector_size (16)));

namespace vec
{
    inline Float4 splat (float x) noexcept { return Float4 {} + x; }

    inline Float4 load (const float* source) noexcept
    {
        Float4 v;
        std::memcpy (&v, source, sizeof (v));
        return v;
    }

    inline Int4 load (const int* source) noexcept
    {
        Int4 v;
        std::memcpy (&v, source, sizeof (v));
        return v;
    }

    inline void store (float* destination, Float4 v) noexcept
    {
        std::memcpy (destination, &v, sizeof (v));
    }

    inline void store (int* destination, Int4 v) noexcept
    {
        std::memcpy (destination, &v, sizeof (v));
    }

    // a < b ? a : b and a > b ? a : b; on x86 the one instruction that means exactly that.
   #if defined(__SSE__) && (defined(__GNUC__) || defined(__clang__))
    inline Float4 min (Float4 a, Float4 b) noexcept { return __builtin_ia32_minps (a, b); }
    inline Float4 max (Float4 a, Float4 b) noexcept { return __builtin_ia32_maxps (a, b); }
   #else
    inline Float4 min (Float4 a, Float4 b) noexcept { return a < b ? a : b; }
    inline Float4 max (Float4 a, Float4 b) noexcept { return a > b ? a : b; }
   #endif
    inline Float4 clamp (Float4 x, float lo, float hi) noexcept { return min (max (x, splat (lo)), splat (hi)); }

    inline Int4 toInt (Float4 x) noexcept   { return __builtin_convertvector (x, Int4); } // toward zero
    inline Float4 toFloat (Int4 x) noexcept { return __builtin_convertvector (x, Float4); }

    /** 2^x for x from -100 to 100 (not checked), relative error below 3e-7. */
    inline Float4 exp2InRange (Float4 x) noexcept
    {
        constexpr float kBias = 128.5f;    // makes the truncation a rounding of a positive number

        const Int4 whole = toInt (x + kBias) - 128;
        const Float4 f = x - toFloat (whole); // -0.5 to 0.5

        // Taylor series of e^(f ln 2): the coefficients are ln(2)^k / k!.
        const Float4 p = 1.0f + f * (0.69314718f + f * (0.24022651f + f * (0.05550411f
                              + f * (0.00961813f + f * (0.00133336f + f * 1.5403530e-4f)))));

        const Int4 scaleBits = (whole + 127) << 23;
        return p * (Float4) scaleBits;
    }

    /** 2^x, relative error below 3e-7 for x from -100 to 100 (inputs beyond are clamped). */
    inline Float4 exp2 (Float4 x) noexcept
    {
        constexpr float kLimit = 100.0f;   // keeps the exponent bits in range
        return exp2InRange (clamp (x, -kLimit, kLimit));
    }

    /** log2(x), absolute error below 2e-7; x at or below 1e-30 counts as 1e-30. */
    inline Float4 log2 (Float4 x) noexcept
    {
        constexpr float kSmallest = 1.0e-30f;
        constexpr float kSqrtTwo = 1.41421356f;

        x = max (x, splat (kSmallest));
        const Int4 bits = (Int4) x;
        Int4 exponent = (bits >> 23) - 127;
        Float4 m = (Float4) ((bits & 0x007fffff) | 0x3f800000); // mantissa, 1 to 2

        const Int4 high = m > kSqrtTwo;                          // -1 where true
        m = high ? m * 0.5f : m;                                 // 0.707 to 1.414
        exponent -= high;

        // log2(m) = 2 / ln(2) x atanh(t) with t = (m - 1) / (m + 1), |t| < 0.172.
        const Float4 t = (m - 1.0f) / (m + 1.0f);
        const Float4 t2 = t * t;
        const Float4 series = t * (2.8853901f + t2 * (0.96179669f + t2 * (0.57707802f
                                    + t2 * (0.41219859f + t2 * 0.32059890f))));

        return toFloat (exponent) + series;
    }

    /** base^exponent for base above 0 (at or below 1e-30 counts as 1e-30). */
    inline Float4 pow (Float4 base, Float4 exponent) noexcept { return exp2 (exponent * log2 (base)); }
}

/** One-lane forms of the above, equal to what the four-lane forms give. */
inline float fastExp2 (float x) noexcept              { return vec::exp2 (vec::splat (x))[0]; }
inline float fastPow (float base, float exponent) noexcept { return vec::pow (vec::splat (base), vec::splat (exponent))[0]; }

} // namespace tonequill
