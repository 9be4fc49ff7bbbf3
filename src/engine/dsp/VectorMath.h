#pragma once

// The engine's one vector layer: lanes of four and eight floats for the DSP
// modules' block loops, written with the compiler's vector extensions so that
// four lanes run as SSE on x86 and NEON on ARM, and eight as AVX2 on x86. A
// loop is written once as a template over a lane set (PortableLanes or
// WideLanes, below) and run in the copy that ProcessorCopies.h chooses; the
// few steps that have no portable spelling (a one-instruction min and max,
// the fused multiply-add, the eight-lane loads of table entries) live here
// and nowhere else.
//
// Every lane follows IEEE single precision as the scalar operation would;
// only mulAdd() in the wide lanes rounds once where the portable lanes round
// twice. exp2 is a polynomial approximation accurate to a few parts in 10^7,
// ample for pitch; it gives the same value in every lane width, so that a
// pitch computed once per block equals the same pitch computed per sample.
//
// Eight-lane values are only ever handled inside the wide copies of loops
// (functions built for AVX2, which inline these helpers), never passed
// between objects.

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
 #define TONEQUILL_WIDE_LANES 1
 #include <immintrin.h>
 /** Built for processors with AVX2 and fused multiply-add: the wide lanes' own steps. */
 #define TONEQUILL_WIDE __attribute__ ((target ("avx2,fma")))
#else
 #define TONEQUILL_WIDE_LANES 0
#endif

namespace tonequill
{

typedef float Float4 __attribute__ ((vector_size (16)));
typedef std::int32_t Int4 __attribute__ ((vector_size (16)));
typedef float Float8 __attribute__ ((vector_size (32)));
typedef std::int32_t Int8 __attribute__ ((vector_size (32)));
typedef std::uint32_t UInt4 __attribute__ ((vector_size (16)));
typedef std::uint32_t UInt8 __attribute__ ((vector_size (32)));
typedef double Double2 __attribute__ ((vector_size (16)));
typedef double Double4 __attribute__ ((vector_size (32)));

namespace vec
{
    typedef std::uint64_t UInt64x2 __attribute__ ((vector_size (16)));

   #if TONEQUILL_WIDE_LANES
    TONEQUILL_WIDE inline Float8 broadcast8 (float x) noexcept { return (Float8) _mm256_set1_ps (x); }
   #endif

    template <typename V> struct Lanes;
    template <> struct Lanes<Float4> { using Int = Int4; using UInt = UInt4; static constexpr int kWidth = 4; };
    template <> struct Lanes<Float8> { using Int = Int8; using UInt = UInt8; static constexpr int kWidth = 8; };

    /** The integer lanes of a float vector type. */
    template <typename V> using IntOf = typename Lanes<V>::Int;
    template <typename V> using UIntOf = typename Lanes<V>::UInt;

    /** x in every lane. */
    template <typename V = Float4>
    inline V splat (float x) noexcept
    {
       #if TONEQUILL_WIDE_LANES
        if constexpr (Lanes<V>::kWidth == 8)
            return broadcast8 (x);
        else
            return (V) _mm_set1_ps (x);
       #else
        return V { x, x, x, x };
       #endif
    }

    /** start, start + step, start + 2 step, ... (each lane computed as start + i x step). */
    template <typename V>
    inline V ramp (float start, float step) noexcept
    {
        V v;
        for (int i = 0; i < Lanes<V>::kWidth; ++i)
            v[i] = start + (float) i * step;
        return v;
    }

    template <typename V = Float4>
    inline V load (const float* source) noexcept
    {
        V v;
        std::memcpy (&v, source, sizeof (v));
        return v;
    }

    template <typename I = Int4>
    inline I loadInts (const int* source) noexcept
    {
        I v;
        std::memcpy (&v, source, sizeof (v));
        return v;
    }

    inline Int4 load (const int* source) noexcept { return loadInts<Int4> (source); }

    template <typename V>
    inline void store (float* destination, V v) noexcept
    {
        static_assert (sizeof (v[0]) == sizeof (float));
        std::memcpy (destination, &v, sizeof (v));
    }

    template <typename I>
    inline void store (int* destination, I v) noexcept
    {
        static_assert (sizeof (v[0]) == sizeof (int));
        std::memcpy (destination, &v, sizeof (v));
    }

    // a < b ? a : b and a > b ? a : b (so a NaN in a gives b); on x86 the one
    // instruction that means exactly that, which the compiler does not choose
    // for the portable spelling.
   #if TONEQUILL_WIDE_LANES
    inline Float4 min (Float4 a, Float4 b) noexcept { return __builtin_ia32_minps (a, b); }
    inline Float4 max (Float4 a, Float4 b) noexcept { return __builtin_ia32_maxps (a, b); }
    TONEQUILL_WIDE inline Float8 min (Float8 a, Float8 b) noexcept { return __builtin_ia32_minps256 (a, b); }
    TONEQUILL_WIDE inline Float8 max (Float8 a, Float8 b) noexcept { return __builtin_ia32_maxps256 (a, b); }
   #else
    inline Float4 min (Float4 a, Float4 b) noexcept { return a < b ? a : b; }
    inline Float4 max (Float4 a, Float4 b) noexcept { return a > b ? a : b; }
   #endif

    template <typename V>
    inline V clamp (V x, float lo, float hi) noexcept { return min (max (x, splat<V> (lo)), splat<V> (hi)); }

    template <typename V>
    inline IntOf<V> toInt (V x) noexcept { return __builtin_convertvector (x, IntOf<V>); } // toward zero

    inline Float4 toFloat (Int4 x) noexcept { return __builtin_convertvector (x, Float4); }
   #if TONEQUILL_WIDE_LANES
    TONEQUILL_WIDE inline Float8 toFloat (Int8 x) noexcept { return __builtin_convertvector (x, Float8); }
   #endif

    /** 2^x for x from -100 to 100 (not checked), relative error below 3e-7. */
    template <typename V>
    inline V exp2 (V x) noexcept
    {
        using I = IntOf<V>;
        constexpr float kBias = 128.5f;    // makes the truncation a rounding of a positive number

        const I whole = toInt (x + kBias) - 128;
        const V f = x - toFloat (whole); // -0.5 to 0.5

        // Taylor series of e^(f ln 2): the coefficients are ln(2)^k / k!.
        const V p = 1.0f + f * (0.69314718f + f * (0.24022651f + f * (0.05550411f
                          + f * (0.00961813f + f * (0.00133336f + f * 1.5403530e-4f)))));

        const I scaleBits = (whole + 127) << 23;
        return p * (V) scaleBits;
    }

    /** Whether any lane is not zero. */
    inline bool anyNonZero (Int4 v) noexcept
    {
        const auto halves = (UInt64x2) v;
        return (halves[0] | halves[1]) != 0;
    }

   #if TONEQUILL_WIDE_LANES
    TONEQUILL_WIDE inline bool anyNonZero (Int8 v) noexcept { return ! _mm256_testz_si256 ((__m256i) v, (__m256i) v); }
   #endif

    /** Running sums: lane i holds lanes 0 to i added (modulo 2^32). */
    inline UInt4 inclusiveSums (UInt4 v) noexcept
    {
        const UInt4 zero {};
        v += __builtin_shuffle (zero, v, UInt4 { 0, 4, 5, 6 });
        v += __builtin_shuffle (zero, v, UInt4 { 0, 1, 4, 5 });
        return v;
    }

    /** The last lane in every lane. */
    inline UInt4 broadcastLast (UInt4 v) noexcept { return __builtin_shuffle (v, UInt4 { 3, 3, 3, 3 }); }

   #if TONEQUILL_WIDE_LANES
    TONEQUILL_WIDE inline UInt8 inclusiveSums (UInt8 v) noexcept
    {
        __m256i x = (__m256i) v;
        x = _mm256_add_epi32 (x, _mm256_slli_si256 (x, 4));     // within each half
        x = _mm256_add_epi32 (x, _mm256_slli_si256 (x, 8));
        const __m256i lowerTotal = _mm256_permute2x128_si256 (_mm256_shuffle_epi32 (x, 0xff), x, 0x08);
        return (UInt8) _mm256_add_epi32 (x, lowerTotal);
    }

    /** Eight lanes from two fours, the first in the lower half; and the halves of eight. */
    TONEQUILL_WIDE inline UInt8 join (UInt4 lower, UInt4 upper) noexcept
    {
        return (UInt8) _mm256_inserti128_si256 (_mm256_castsi128_si256 ((__m128i) lower), (__m128i) upper, 1);
    }

    TONEQUILL_WIDE inline UInt4 upperHalf (UInt8 v) noexcept { return (UInt4) _mm256_extracti128_si256 ((__m256i) v, 1); }

    TONEQUILL_WIDE inline Float8 join (Float4 lower, Float4 upper) noexcept
    {
        return (Float8) _mm256_insertf128_ps (_mm256_castps128_ps256 ((__m128) lower), (__m128) upper, 1);
    }

    TONEQUILL_WIDE inline Float4 lowerHalf (Float8 v) noexcept { return (Float4) _mm256_castps256_ps128 ((__m256) v); }
    TONEQUILL_WIDE inline Float4 upperHalf (Float8 v) noexcept { return (Float4) _mm256_extractf128_ps ((__m256) v, 1); }

    TONEQUILL_WIDE inline UInt8 broadcastLast (UInt8 v) noexcept
    {
        return (UInt8) _mm256_permutevar8x32_epi32 ((__m256i) v, _mm256_set1_epi32 (7));
    }
   #endif

    /** Rows become columns in each four lanes: a, b, c, d hold rows 0 to 3
        and afterwards columns 0 to 3 (eight lanes: each half on its own). */
    inline void transposeFours (Float4& a, Float4& b, Float4& c, Float4& d) noexcept
    {
        const Float4 ab0 = __builtin_shuffle (a, b, Int4 { 0, 4, 1, 5 }), ab1 = __builtin_shuffle (a, b, Int4 { 2, 6, 3, 7 });
        const Float4 cd0 = __builtin_shuffle (c, d, Int4 { 0, 4, 1, 5 }), cd1 = __builtin_shuffle (c, d, Int4 { 2, 6, 3, 7 });
        a = __builtin_shuffle (ab0, cd0, Int4 { 0, 1, 4, 5 });
        b = __builtin_shuffle (ab0, cd0, Int4 { 2, 3, 6, 7 });
        c = __builtin_shuffle (ab1, cd1, Int4 { 0, 1, 4, 5 });
        d = __builtin_shuffle (ab1, cd1, Int4 { 2, 3, 6, 7 });
    }

    /** The sum of the four lanes, added in the lanes' order. */
    inline float sum (Float4 v) noexcept { return ((v[0] + v[1]) + v[2]) + v[3]; }

    //==============================================================================
    // Table reading: entries n and n + 1 of a table for each lane's n, the two
    // values a linear interpolation between them needs, read as one pair.

    /** Entries n and n + 1 for four lanes: a[i] = t[n[i]], c[i] = t[n[i] + 1].
        Each lane's pair comes in one load (the indices travel two at a time
        through the integer registers), then is sorted into a and c. Four
        floats must be readable from every t + n. */
    inline void loadPairs (const float* t, Int4 n, Float4& a, Float4& c) noexcept
    {
        const auto pairs = (UInt64x2) n;
        const std::uint64_t n01 = pairs[0], n23 = pairs[1];
        const Float4 p0 = load (t + (std::uint32_t) n01), p1 = load (t + (std::uint32_t) (n01 >> 32));
        const Float4 p2 = load (t + (std::uint32_t) n23), p3 = load (t + (std::uint32_t) (n23 >> 32));
        const Float4 low = __builtin_shuffle (p0, p1, Int4 { 0, 4, 1, 5 });   // a0 a1 c0 c1
        const Float4 high = __builtin_shuffle (p2, p3, Int4 { 0, 4, 1, 5 });  // a2 a3 c2 c3
        a = __builtin_shuffle (low, high, Int4 { 0, 1, 4, 5 });
        c = __builtin_shuffle (low, high, Int4 { 2, 3, 6, 7 });
    }

    /** Four entries from each lane's n on: a[i] = t[n[i]], b[i] = t[n[i] + 1],
        c[i] = t[n[i] + 2], d[i] = t[n[i] + 3] (one load per lane, then sorted). */
    inline void loadQuads (const float* t, Int4 n, Float4& a, Float4& b, Float4& c, Float4& d) noexcept
    {
        const auto pairs = (UInt64x2) n;
        const std::uint64_t n01 = pairs[0], n23 = pairs[1];
        const Float4 q0 = load (t + (std::uint32_t) n01), q1 = load (t + (std::uint32_t) (n01 >> 32));
        const Float4 q2 = load (t + (std::uint32_t) n23), q3 = load (t + (std::uint32_t) (n23 >> 32));
        const Float4 low01 = __builtin_shuffle (q0, q1, Int4 { 0, 4, 1, 5 });   // a0 a1 b0 b1
        const Float4 low23 = __builtin_shuffle (q2, q3, Int4 { 0, 4, 1, 5 });   // a2 a3 b2 b3
        const Float4 high01 = __builtin_shuffle (q0, q1, Int4 { 2, 6, 3, 7 });  // c0 c1 d0 d1
        const Float4 high23 = __builtin_shuffle (q2, q3, Int4 { 2, 6, 3, 7 });  // c2 c3 d2 d3
        a = __builtin_shuffle (low01, low23, Int4 { 0, 1, 4, 5 });
        b = __builtin_shuffle (low01, low23, Int4 { 2, 3, 6, 7 });
        c = __builtin_shuffle (high01, high23, Int4 { 0, 1, 4, 5 });
        d = __builtin_shuffle (high01, high23, Int4 { 2, 3, 6, 7 });
    }

   #if TONEQUILL_WIDE_LANES
    /** Four floats from each address, the first in the lower half. */
    TONEQUILL_WIDE inline Float8 loadHalves (const float* lower, const float* upper) noexcept
    {
        return (Float8) _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (lower)), _mm_loadu_ps (upper), 1);
    }

    /** Four floats from each half to each address. */
    TONEQUILL_WIDE inline void storeHalves (float* lower, float* upper, Float8 v) noexcept
    {
        _mm256_storeu2_m128 (upper, lower, (__m256) v);
    }

    TONEQUILL_WIDE inline void transposeFours (Float8& a, Float8& b, Float8& c, Float8& d) noexcept
    {
        const Float8 ab0 = __builtin_shuffle (a, b, Int8 { 0, 8, 1, 9, 4, 12, 5, 13 });
        const Float8 ab1 = __builtin_shuffle (a, b, Int8 { 2, 10, 3, 11, 6, 14, 7, 15 });
        const Float8 cd0 = __builtin_shuffle (c, d, Int8 { 0, 8, 1, 9, 4, 12, 5, 13 });
        const Float8 cd1 = __builtin_shuffle (c, d, Int8 { 2, 10, 3, 11, 6, 14, 7, 15 });
        a = __builtin_shuffle (ab0, cd0, Int8 { 0, 1, 8, 9, 4, 5, 12, 13 });
        b = __builtin_shuffle (ab0, cd0, Int8 { 2, 3, 10, 11, 6, 7, 14, 15 });
        c = __builtin_shuffle (ab1, cd1, Int8 { 0, 1, 8, 9, 4, 5, 12, 13 });
        d = __builtin_shuffle (ab1, cd1, Int8 { 2, 3, 10, 11, 6, 7, 14, 15 });
    }

    /** loadPairs for eight lanes: lanes j and j + 4 share a load of two halves. */
    TONEQUILL_WIDE inline void loadPairs (const float* t, Int8 n, Float8& a, Float8& c) noexcept
    {
        const __m256i whole = (__m256i) n;
        const __m128i lowerHalf = _mm256_castsi256_si128 (whole), upperHalf = _mm256_extracti128_si256 (whole, 1);
        const auto n01 = (std::uint64_t) _mm_cvtsi128_si64 (lowerHalf), n23 = (std::uint64_t) _mm_extract_epi64 (lowerHalf, 1);
        const auto n45 = (std::uint64_t) _mm_cvtsi128_si64 (upperHalf), n67 = (std::uint64_t) _mm_extract_epi64 (upperHalf, 1);

        const __m256 q04 = (__m256) loadHalves (t + (std::uint32_t) n01, t + (std::uint32_t) n45);
        const __m256 q15 = (__m256) loadHalves (t + (n01 >> 32), t + (n45 >> 32));
        const __m256 q26 = (__m256) loadHalves (t + (std::uint32_t) n23, t + (std::uint32_t) n67);
        const __m256 q37 = (__m256) loadHalves (t + (n23 >> 32), t + (n67 >> 32));
        const __m256 low = _mm256_unpacklo_ps (q04, q15);    // a0 a1 c0 c1 | a4 a5 c4 c5
        const __m256 high = _mm256_unpacklo_ps (q26, q37);   // a2 a3 c2 c3 | a6 a7 c6 c7
        a = (Float8) _mm256_castpd_ps (_mm256_unpacklo_pd (_mm256_castps_pd (low), _mm256_castps_pd (high)));
        c = (Float8) _mm256_castpd_ps (_mm256_unpackhi_pd (_mm256_castps_pd (low), _mm256_castps_pd (high)));
    }

    /** loadQuads for eight lanes: lanes j and j + 4 share a load of two halves. */
    TONEQUILL_WIDE inline void loadQuads (const float* t, Int8 n, Float8& a, Float8& b, Float8& c, Float8& d) noexcept
    {
        const __m256i whole = (__m256i) n;
        const __m128i lowerHalf = _mm256_castsi256_si128 (whole), upperHalf = _mm256_extracti128_si256 (whole, 1);
        const auto n01 = (std::uint64_t) _mm_cvtsi128_si64 (lowerHalf), n23 = (std::uint64_t) _mm_extract_epi64 (lowerHalf, 1);
        const auto n45 = (std::uint64_t) _mm_cvtsi128_si64 (upperHalf), n67 = (std::uint64_t) _mm_extract_epi64 (upperHalf, 1);

        const __m256 q04 = (__m256) loadHalves (t + (std::uint32_t) n01, t + (std::uint32_t) n45);
        const __m256 q15 = (__m256) loadHalves (t + (n01 >> 32), t + (n45 >> 32));
        const __m256 q26 = (__m256) loadHalves (t + (std::uint32_t) n23, t + (std::uint32_t) n67);
        const __m256 q37 = (__m256) loadHalves (t + (n23 >> 32), t + (n67 >> 32));
        const __m256d low01 = _mm256_castps_pd (_mm256_unpacklo_ps (q04, q15));    // a0 a1 b0 b1 | a4 a5 b4 b5
        const __m256d low23 = _mm256_castps_pd (_mm256_unpacklo_ps (q26, q37));
        const __m256d high01 = _mm256_castps_pd (_mm256_unpackhi_ps (q04, q15));   // c0 c1 d0 d1 | c4 c5 d4 d5
        const __m256d high23 = _mm256_castps_pd (_mm256_unpackhi_ps (q26, q37));
        a = (Float8) _mm256_castpd_ps (_mm256_unpacklo_pd (low01, low23));
        b = (Float8) _mm256_castpd_ps (_mm256_unpackhi_pd (low01, low23));
        c = (Float8) _mm256_castpd_ps (_mm256_unpacklo_pd (high01, high23));
        d = (Float8) _mm256_castpd_ps (_mm256_unpackhi_pd (high01, high23));
    }
   #endif
}

//==============================================================================
/** The lanes of the portable copy of a loop: four floats, every multiply and
    add rounded on its own. Any processor. */
struct PortableLanes
{
    using Float = Float4;
    using Int = Int4;
    static constexpr int kWidth = 4;

    /** a x b + c. */
    static Float4 mulAdd (Float4 a, Float4 b, Float4 c) noexcept    { return a * b + c; }
    static Double2 mulAdd (Double2 a, Double2 b, Double2 c) noexcept { return a * b + c; }
    static float mulAdd (float a, float b, float c) noexcept        { return a * b + c; }
};

#if TONEQUILL_WIDE_LANES
/** The lanes of the wide copy of a loop: eight floats, and each explicit
    multiply-add fused into one step that rounds once. Processors with AVX2
    and fused multiply-add. */
struct WideLanes
{
    using Float = Float8;
    using Int = Int8;
    static constexpr int kWidth = 8;

    TONEQUILL_WIDE static Float8 mulAdd (Float8 a, Float8 b, Float8 c) noexcept { return (Float8) _mm256_fmadd_ps ((__m256) a, (__m256) b, (__m256) c); }
    TONEQUILL_WIDE static Float4 mulAdd (Float4 a, Float4 b, Float4 c) noexcept { return (Float4) _mm_fmadd_ps ((__m128) a, (__m128) b, (__m128) c); }
    TONEQUILL_WIDE static Double4 mulAdd (Double4 a, Double4 b, Double4 c) noexcept { return (Double4) _mm256_fmadd_pd ((__m256d) a, (__m256d) b, (__m256d) c); }
    TONEQUILL_WIDE static Double2 mulAdd (Double2 a, Double2 b, Double2 c) noexcept { return (Double2) _mm_fmadd_pd ((__m128d) a, (__m128d) b, (__m128d) c); }
    TONEQUILL_WIDE static float mulAdd (float a, float b, float c) noexcept     { return __builtin_fmaf (a, b, c); }
};
#endif

} // namespace tonequill
