#include "FilterLanes.h"

#include <algorithm>
#include <iterator>
#include "CutoffLaw.h"
#include "FilterStep.h"
#include "ProcessorCopies.h"
#include "VectorMath.h"

namespace tonequill
{

namespace
{
    constexpr int kLag = FilterLanes::kLag;
    constexpr int kLanes = FilterLanes::kLanesPerVoice;      // a voice's lanes, and the steps laid out at a time
    constexpr int kVoicesPerPair = FilterLanes::kVoicesPerPair;
    constexpr int kRowFloats = FilterLanes::kRowFloats;
    constexpr int kChannels = FilterLanes::kChannels;
    constexpr int kPairChannels = kVoicesPerPair * kChannels;
    constexpr float kOutputScale = FilterLanes::kOutputScale;
    constexpr float kIdleG = FilterLanes::kIdleG;
    constexpr float kIdleK = FilterLanes::kIdleK;
    static_assert (FilterLanes::kControlRows % kLanes == 0 && FilterLanes::kControlRows >= kMaxSubBlock + kLag,
                   "rows are laid out four at a time");

    using StageValues = FilterLanes::StageValues;
    using VoiceInput = FilterLanes::VoiceInput;

    /** Rows t to t + 3 from offset on: row t + j takes { w[j], x[j], y[j], z[j] }. */
    inline void storeAcross (float (*rows)[kRowFloats], int t, int offset, Float4 w, Float4 x, Float4 y, Float4 z) noexcept
    {
        const Float4 wxLow = __builtin_shuffle (w, x, Int4 { 0, 4, 1, 5 }), wxHigh = __builtin_shuffle (w, x, Int4 { 2, 6, 3, 7 });
        const Float4 yzLow = __builtin_shuffle (y, z, Int4 { 0, 4, 1, 5 }), yzHigh = __builtin_shuffle (y, z, Int4 { 2, 6, 3, 7 });
        vec::store (rows[t] + offset, __builtin_shuffle (wxLow, yzLow, Int4 { 0, 1, 4, 5 }));
        vec::store (rows[t + 1] + offset, __builtin_shuffle (wxLow, yzLow, Int4 { 2, 3, 6, 7 }));
        vec::store (rows[t + 2] + offset, __builtin_shuffle (wxHigh, yzHigh, Int4 { 0, 1, 4, 5 }));
        vec::store (rows[t + 3] + offset, __builtin_shuffle (wxHigh, yzHigh, Int4 { 2, 3, 6, 7 }));
    }

    /** Lays out one voice's rows (its half of a pair) for steps 0 to numSamples + 1. */
    void layOutVoice (FilterLanes& block, int voice, const VoiceInput& input, int numSamples) noexcept
    {
        const StageValues& one = input.one;
        const StageValues& two = input.two;
        const float* const left = input.left;
        const float* const right = input.right;
        const int pair = voice / kVoicesPerPair, offset = (voice % kVoicesPerPair) * kLanes;
        float (*const controls)[kRowFloats] = block.controls[pair];
        float (*const lanes)[kRowFloats] = block.lanes[pair] + kLag;
        const int steps = numSamples + kLag;
        const Float4 indices { 0.0f, 1.0f, 2.0f, 3.0f };

        // The second stage's values of sample t - 2, idle before its first sample.
        const auto lagged = [] (const float* values, int t, float idle)
        {
            return t >= kLag ? vec::load (values + t - kLag)
                             : __builtin_shuffle (vec::splat (idle), vec::load (values), Int4 { 0, 1, 4, 5 });
        };

        for (int t = 0; t < steps; t += kLanes)
        {
            const auto active = indices + (float) t < vec::splat ((float) numSamples);
            // The band-pass feedback 1 - g (g + damping), which is the idle 1 where g is 0.
            const Float4 g1 = active ? vec::load (one.coefficient + t) : vec::splat (kIdleG);
            const Float4 g2 = lagged (two.coefficient, t, kIdleG);
            const Float4 d1 = input.standing ? vec::splat (one.standingDamping) : vec::load (one.damping + t);
            const Float4 d2 = input.standing ? vec::splat (two.standingDamping) : lagged (two.damping, t, 0.0f);
            const Float4 k1 = 1.0f - g1 * (g1 + d1);
            const Float4 k2 = 1.0f - g2 * (g2 + d2);

            storeAcross (controls, t, offset, g1, g2, k1, k2);

            // A standing second stage takes its scale in the first two steps too: its lanes idle there on zero input.
            const Float4 scale1 = input.standing ? vec::splat (one.standingInputScale) : vec::load (one.inputScale + t);
            const Float4 scale2 = (input.standing ? vec::splat (two.standingInputScale) : lagged (two.inputScale, t, 0.0f)) * kOutputScale;
            Float4 l, r;

            if (t + kLanes <= numSamples)
            {
                l = vec::load (left + t) * scale1;
                r = vec::load (right + t) * scale1;
            }
            else
            {
                // The block's last samples, silence after them.
                l = r = Float4 {};

                for (int n = 0; n < kLanes && t + n < numSamples; ++n)
                {
                    l[n] = left[t + n] * scale1[n];
                    r[n] = right[t + n] * scale1[n];
                }
            }

            storeAcross (lanes, t, offset, l, scale2, r, scale2);
        }

        // The first stage's outputs before the block: the second stage does not run on them.
        std::fill (block.lanes[pair][0] + offset, block.lanes[pair][0] + offset + kLanes, 0.0f);
        std::fill (block.lanes[pair][1] + offset, block.lanes[pair][1] + offset + kLanes, 0.0f);
    }

    /** The second stage's outputs of one voice (lanes 1 and 3 of its rows) into its channels. */
    void copyOutVoice (const FilterLanes& block, int voice, float* left, float* right, int numSamples) noexcept
    {
        const int pair = voice / kVoicesPerPair, offset = (voice % kVoicesPerPair) * kLanes;
        const float (*const rows)[kRowFloats] = block.lanes[pair] + 2 * kLag;   // sample n's output is in step n + 2's row
        int n = 0;

        for (; n + kLanes <= numSamples; n += kLanes)
        {
            const Float4 a = __builtin_shuffle (vec::load (rows[n] + offset), vec::load (rows[n + 1] + offset), Int4 { 1, 3, 5, 7 });
            const Float4 b = __builtin_shuffle (vec::load (rows[n + 2] + offset), vec::load (rows[n + 3] + offset), Int4 { 1, 3, 5, 7 });
            vec::store (left + n, __builtin_shuffle (a, b, Int4 { 0, 2, 4, 6 }) * kOutputScale);

            if (right != nullptr)
                vec::store (right + n, __builtin_shuffle (a, b, Int4 { 1, 3, 5, 7 }) * kOutputScale);
        }

        for (; n < numSamples; ++n)
        {
            left[n] = rows[n][offset + 1] * kOutputScale;

            if (right != nullptr)
                right[n] = rows[n][offset + 3] * kOutputScale;
        }
    }

   #if TONEQUILL_X86_COPIES
    /** The second stages' values of samples t - 2 to t + 1, idle before their first sample. */
    __attribute__ ((target ("avx2"), always_inline))
    inline __m256 loadLagged (const float* lower, const float* upper, int t, float idle) noexcept
    {
        if (t >= kLag)
            return loadHalves (lower + t - kLag, upper + t - kLag);

        return _mm256_shuffle_ps (_mm256_set1_ps (idle), loadHalves (lower, upper), _MM_SHUFFLE (1, 0, 0, 0));
    }

    /** A standing value of each voice, in its half. */
    __attribute__ ((target ("avx2"), always_inline))
    inline __m256 standingHalves (float lower, float upper) noexcept
    {
        return _mm256_setr_m128 (_mm_set1_ps (lower), _mm_set1_ps (upper));
    }

    /** layOutVoice for both voices of a pair at once, each in a half of the
        vectors; standing: both voices' damping and input scale stand. */
    template <bool standing>
    __attribute__ ((target ("avx2")))
    void layOutPairWide (FilterLanes& block, int pair, const VoiceInput& first, const VoiceInput& second, int numSamples) noexcept
    {
        // Copies, which the rows written cannot change: their pointers stay in registers.
        const VoiceInput a = first, b = second;
        float (*const controls)[kRowFloats] = block.controls[pair];
        float (*const lanes)[kRowFloats] = block.lanes[pair] + kLag;
        const int steps = numSamples + kLag;
        const __m256 indices = _mm256_setr_ps (0.0f, 1.0f, 2.0f, 3.0f, 0.0f, 1.0f, 2.0f, 3.0f);
        const __m256 limit = _mm256_set1_ps ((float) numSamples);
        const __m256 one = _mm256_set1_ps (1.0f);
        const __m256 standingD1 = standingHalves (a.one.standingDamping, b.one.standingDamping);
        const __m256 standingD2 = standingHalves (a.two.standingDamping, b.two.standingDamping);
        const __m256 standingScale1 = standingHalves (a.one.standingInputScale, b.one.standingInputScale);
        const __m256 standingScale2 = _mm256_mul_ps (standingHalves (a.two.standingInputScale, b.two.standingInputScale),
                                                     _mm256_set1_ps (kOutputScale));

        for (int t = 0; t < steps; t += kLanes)
        {
            const __m256 active = _mm256_cmp_ps (_mm256_add_ps (indices, _mm256_set1_ps ((float) t)), limit, _CMP_LT_OQ);
            const __m256 g1 = _mm256_and_ps (active, loadHalves (a.one.coefficient + t, b.one.coefficient + t));
            const __m256 g2 = loadLagged (a.two.coefficient, b.two.coefficient, t, kIdleG);
            const __m256 d1 = standing ? standingD1 : loadHalves (a.one.damping + t, b.one.damping + t);
            const __m256 d2 = standing ? standingD2 : loadLagged (a.two.damping, b.two.damping, t, 0.0f);
            const __m256 k1 = _mm256_sub_ps (one, _mm256_mul_ps (g1, _mm256_add_ps (g1, d1)));
            const __m256 k2 = _mm256_sub_ps (one, _mm256_mul_ps (g2, _mm256_add_ps (g2, d2)));

            const __m256 gLow = _mm256_unpacklo_ps (g1, g2), gHigh = _mm256_unpackhi_ps (g1, g2);
            const __m256 kLow = _mm256_unpacklo_ps (k1, k2), kHigh = _mm256_unpackhi_ps (k1, k2);
            _mm256_store_ps (controls[t], _mm256_castpd_ps (_mm256_unpacklo_pd (_mm256_castps_pd (gLow), _mm256_castps_pd (kLow))));
            _mm256_store_ps (controls[t + 1], _mm256_castpd_ps (_mm256_unpackhi_pd (_mm256_castps_pd (gLow), _mm256_castps_pd (kLow))));
            _mm256_store_ps (controls[t + 2], _mm256_castpd_ps (_mm256_unpacklo_pd (_mm256_castps_pd (gHigh), _mm256_castps_pd (kHigh))));
            _mm256_store_ps (controls[t + 3], _mm256_castpd_ps (_mm256_unpackhi_pd (_mm256_castps_pd (gHigh), _mm256_castps_pd (kHigh))));

            const __m256 scale1 = standing ? standingScale1 : loadHalves (a.one.inputScale + t, b.one.inputScale + t);
            const __m256 scale2 = standing ? standingScale2
                                           : _mm256_mul_ps (loadLagged (a.two.inputScale, b.two.inputScale, t, 0.0f), _mm256_set1_ps (kOutputScale));
            __m256 l, r;

            if (t + kLanes <= numSamples)
            {
                l = _mm256_mul_ps (loadHalves (a.left + t, b.left + t), scale1);
                r = _mm256_mul_ps (loadHalves (a.right + t, b.right + t), scale1);
            }
            else
            {
                // The block's last samples, silence after them.
                alignas (32) float tail[2][kRowFloats] {};

                for (int n = 0; n < kLanes && t + n < numSamples; ++n)
                {
                    tail[0][n] = a.left[t + n];
                    tail[0][kLanes + n] = b.left[t + n];
                    tail[1][n] = a.right[t + n];
                    tail[1][kLanes + n] = b.right[t + n];
                }

                l = _mm256_mul_ps (_mm256_load_ps (tail[0]), scale1);
                r = _mm256_mul_ps (_mm256_load_ps (tail[1]), scale1);
            }

            const __m256d lLow = _mm256_castps_pd (_mm256_unpacklo_ps (l, scale2)), lHigh = _mm256_castps_pd (_mm256_unpackhi_ps (l, scale2));
            const __m256d rLow = _mm256_castps_pd (_mm256_unpacklo_ps (r, scale2)), rHigh = _mm256_castps_pd (_mm256_unpackhi_ps (r, scale2));
            _mm256_store_ps (lanes[t], _mm256_castpd_ps (_mm256_unpacklo_pd (lLow, rLow)));
            _mm256_store_ps (lanes[t + 1], _mm256_castpd_ps (_mm256_unpackhi_pd (lLow, rLow)));
            _mm256_store_ps (lanes[t + 2], _mm256_castpd_ps (_mm256_unpacklo_pd (lHigh, rHigh)));
            _mm256_store_ps (lanes[t + 3], _mm256_castpd_ps (_mm256_unpackhi_pd (lHigh, rHigh)));
        }

        // The first stage's outputs before the block: the second stage does not run on them.
        _mm256_store_ps (block.lanes[pair][0], _mm256_setzero_ps());
        _mm256_store_ps (block.lanes[pair][1], _mm256_setzero_ps());
    }

    /** copyOutVoice for both voices of a pair at once; a null channel is left
        out, unless allChannels says that there is none (two stereo voices). */
    template <bool allChannels>
    __attribute__ ((target ("avx2")))
    void copyOutPairWide (const FilterLanes& block, int pair, float* const* channels, int numSamples) noexcept
    {
        const float (*const rows)[kRowFloats] = block.lanes[pair] + 2 * kLag;
        float* const out[] = { channels[0], channels[1], channels[2], channels[3] };
        static_assert (std::size (out) == kPairChannels, "a pair's channels");
        const __m256 outputScale = _mm256_set1_ps (kOutputScale);
        int n = 0;

        for (; n + kLanes <= numSamples; n += kLanes)
        {
            const __m256 x = _mm256_shuffle_ps (_mm256_load_ps (rows[n]), _mm256_load_ps (rows[n + 1]), _MM_SHUFFLE (3, 1, 3, 1));
            const __m256 y = _mm256_shuffle_ps (_mm256_load_ps (rows[n + 2]), _mm256_load_ps (rows[n + 3]), _MM_SHUFFLE (3, 1, 3, 1));
            const __m256 left = _mm256_mul_ps (_mm256_shuffle_ps (x, y, _MM_SHUFFLE (2, 0, 2, 0)), outputScale);
            const __m256 right = _mm256_mul_ps (_mm256_shuffle_ps (x, y, _MM_SHUFFLE (3, 1, 3, 1)), outputScale);
            const __m128 outs[] = { _mm256_castps256_ps128 (left), _mm256_castps256_ps128 (right),
                                    _mm256_extractf128_ps (left, 1), _mm256_extractf128_ps (right, 1) };

            for (int c = 0; c < kPairChannels; ++c)
                if (allChannels || out[c] != nullptr)
                    _mm_storeu_ps (out[c] + n, outs[c]);
        }

        for (; n < numSamples; ++n)
            for (int c = 0; c < kPairChannels; ++c)
                if (channels[c] != nullptr)
                    channels[c][n] = rows[n][(c / kChannels) * kLanes + 1 + 2 * (c % kChannels)] * kOutputScale;
    }
   #endif

    /** Voices first to first + count of a group, one vector each. */
    template <int count>
    TONEQUILL_FUSED_COPY
    void runVoiceLanes (FilterLanes& block, int first, int steps) noexcept
    {
        Float4 lp[count], bp[count];
        const float* controls[count];
        float* lanes[count];

        for (int v = 0; v < count; ++v)
        {
            const int pair = (first + v) / kVoicesPerPair, offset = ((first + v) % kVoicesPerPair) * kLanes;
            lp[v] = vec::load (block.lowPass[pair] + offset);
            bp[v] = vec::load (block.bandPass[pair] + offset);
            controls[v] = block.controls[pair][0] + offset;
            lanes[v] = block.lanes[pair][0] + offset;
        }

        for (int t = 0; t < steps; ++t)
        {
           #pragma GCC unroll 3
            for (int v = 0; v < count; ++v)
            {
                const Float4 values = vec::load (controls[v] + t * kRowFloats);
                const Float4 gs = __builtin_shuffle (values, Int4 { 0, 1, 0, 1 });
                const Float4 ks = __builtin_shuffle (values, Int4 { 2, 3, 2, 3 });
                float* const row = lanes[v] + (t + kLag) * kRowFloats;
                const Float4 fresh = vec::load (row);
                const Float4 earlier = __builtin_shuffle (vec::load (lanes[v] + t * kRowFloats), Int4 { 0, 0, 2, 2 });
                const Float4 input = __builtin_shuffle (fresh, earlier * fresh, Int4 { 0, 5, 2, 7 });

                stepLanes (lp[v], bp[v], input, gs, ks);
                stepLanes (lp[v], bp[v], input, gs, ks);
                vec::store (row, lp[v]);
            }
        }

        for (int v = 0; v < count; ++v)
        {
            const int pair = (first + v) / kVoicesPerPair, offset = ((first + v) % kVoicesPerPair) * kLanes;
            vec::store (block.lowPass[pair] + offset, lp[v]);
            vec::store (block.bandPass[pair] + offset, bp[v]);
        }
    }

   #if TONEQUILL_X86_COPIES
    /** stepLanes on a pair of voices. */
    __attribute__ ((target ("avx2,fma"), always_inline))
    inline void stepPair (__m256& lp, __m256& bp, __m256 input, __m256 g, __m256 k) noexcept
    {
        const __m256 keep = _mm256_max_ps (_mm256_fnmadd_ps (_mm256_mul_ps (g, bp), bp, _mm256_set1_ps (1.0f)),
                                           _mm256_set1_ps (kLeastKept));
        const __m256 fromLowPass = _mm256_mul_ps (g, _mm256_sub_ps (input, lp));
        lp = _mm256_fmadd_ps (g, _mm256_mul_ps (bp, keep), lp);
        bp = _mm256_fmadd_ps (_mm256_mul_ps (k, bp), keep, fromLowPass);
    }

    /** Two floats from each half of a row, each pair repeated in its half. */
    __attribute__ ((target ("avx2"), always_inline))
    inline __m256 loadDoubled (const float* source) noexcept
    {
        return _mm256_castpd_ps (_mm256_movedup_pd (_mm256_loadu_pd (reinterpret_cast<const double*> (source))));
    }

    /** The group's first `pairs` pairs, one eight-lane vector each. */
    template <int pairs>
    __attribute__ ((target ("avx2,fma")))
    void runPairLanes (FilterLanes& block, int steps) noexcept
    {
        __m256 lp[pairs], bp[pairs];

        for (int p = 0; p < pairs; ++p)
        {
            lp[p] = _mm256_load_ps (block.lowPass[p]);
            bp[p] = _mm256_load_ps (block.bandPass[p]);
        }

        for (int t = 0; t < steps; ++t)
        {
           #pragma GCC unroll 3
            for (int p = 0; p < pairs; ++p)
            {
                const float* const controls = block.controls[p][t];
                const __m256 gs = loadDoubled (controls), ks = loadDoubled (controls + 2);
                float* const row = block.lanes[p][t + kLag];
                const __m256 fresh = _mm256_load_ps (row);
                const __m256 earlier = _mm256_moveldup_ps (_mm256_load_ps (block.lanes[p][t]));
                const __m256 input = _mm256_blend_ps (fresh, _mm256_mul_ps (earlier, fresh), 0xaa);

                stepPair (lp[p], bp[p], input, gs, ks);
                stepPair (lp[p], bp[p], input, gs, ks);
                _mm256_store_ps (row, lp[p]);
            }
        }

        for (int p = 0; p < pairs; ++p)
        {
            _mm256_store_ps (block.lowPass[p], lp[p]);
            _mm256_store_ps (block.bandPass[p], bp[p]);
        }
    }

   #endif
}

// A half of a pair that no voice takes: g 0 and silence keep its lanes at 0.
const FilterLanes::VoiceInput FilterLanes::absentVoice { { kSilentBlock, kSilentBlock, kSilentBlock, 0.0f, 0.0f },
                                                         { kSilentBlock, kSilentBlock, kSilentBlock, 0.0f, 0.0f },
                                                         kSilentBlock, kSilentBlock, true };

void FilterLanes::layOutPair (int pair, const VoiceInput& first, const VoiceInput& second, int numSamples) noexcept
{
   #if TONEQUILL_X86_COPIES
    if (useAvx2Copies())
        return first.standing && second.standing ? layOutPairWide<true> (*this, pair, first, second, numSamples)
                                                 : layOutPairWide<false> (*this, pair, first, second, numSamples);
   #endif

    layOutVoice (*this, kVoicesPerPair * pair, first, numSamples);
    layOutVoice (*this, kVoicesPerPair * pair + 1, second, numSamples);
}

void FilterLanes::runSteps (int numVoices, int numSamples) noexcept
{
    const int steps = numSamples + kLag;
    const int pairs = (numVoices + 1) / kVoicesPerPair;

   #if TONEQUILL_X86_COPIES
    if (useAvx2Copies())
    {
        switch (pairs)
        {
            case 1:  runPairLanes<1> (*this, steps); break;
            case 2:  runPairLanes<2> (*this, steps); break;
            default: runPairLanes<3> (*this, steps); break;
        }

        return;
    }
   #endif

    // Three vectors at a time: as many chains side by side as the registers hold.
    constexpr int kAtOnce = 3;

    for (int first = 0; first < numVoices; first += kAtOnce)
    {
        switch (std::min (kAtOnce, numVoices - first))
        {
            case 1:  runVoiceLanes<1> (*this, first, steps); break;
            case 2:  runVoiceLanes<2> (*this, first, steps); break;
            default: runVoiceLanes<3> (*this, first, steps); break;
        }
    }
}

void FilterLanes::copyOutPair (int pair, float* const* channels, int numSamples) const noexcept
{
   #if TONEQUILL_X86_COPIES
    if (useAvx2Copies())
    {
        const bool allChannels = std::all_of (channels, channels + kPairChannels, [] (const float* c) { return c != nullptr; });
        return allChannels ? copyOutPairWide<true> (*this, pair, channels, numSamples)
                           : copyOutPairWide<false> (*this, pair, channels, numSamples);
    }
   #endif

    for (int h = 0; h < kVoicesPerPair; ++h)
        if (channels[h * kChannels] != nullptr)
            copyOutVoice (*this, kVoicesPerPair * pair + h, channels[h * kChannels], channels[h * kChannels + 1], numSamples);
}

} // namespace tonequill
