#pragma once

// Four-lane float arithmetic for the DSP modules' block loops (read
// positions, table interpolation, the filter's chains, pitch to increment),
// written with the compiler's vector extensions so that it runs as SSE on x86
// and NEON on ARM. exp2 is a polynomial approximation accurate to a few parts
// in 10^7, ample for pitch; evaluated on one lane it gives the same value as
// on four, so that a pitch computed once per block equals the same pitch
// computed per sample.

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
    inline Float4 exp2 (Float4 x) noexcept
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
}

} // namespace tonequill
