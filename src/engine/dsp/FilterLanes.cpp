#include "FilterLanes.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include "FilterStep.h"
#include "VectorMath.h"

namespace tonequill
{

namespace
{
    constexpr int kLag = FilterLanes::kLag;
    constexpr int kVoiceLanes = FilterLanes::kLanesPerVoice;   // a voice's lanes, and the steps laid out at a time
    constexpr int kVoicesPerPair = FilterLanes::kVoicesPerPair;
    constexpr int kRowFloats = FilterLanes::kRowFloats;
    constexpr int kChannels = FilterLanes::kChannels;
    constexpr int kPairChannels = kVoicesPerPair * kChannels;
    constexpr float kOutputScale = FilterLanes::kOutputScale;
    constexpr float kIdleG = FilterLanes::kIdleG;
    constexpr float kIdleK = FilterLanes::kIdleK;
    static_assert (FilterLanes::kControlRows % kVoiceLanes == 0 && FilterLanes::kControlRows >= kMaxSubBlock + kLag,
                   "rows are laid out four at a time");

    using StageValues = FilterLanes::StageValues;
    using VoiceInput = FilterLanes::VoiceInput;

    // A vector of the lanes holds one voice's four lanes (portable copy) or
    // both voices of a pair (wide copy): the helpers below take the voices
    // of a vector together, the first in the lowest lanes.
    template <typename V>
    constexpr int kVoicesPerVector = vec::Lanes<V>::kWidth / kVoiceLanes;

    /** Four floats of each voice of a vector, from the same sample of each's values. */
    template <typename V>
    inline V loadVoices (const float* const* voices, int t) noexcept
    {
        if constexpr (kVoicesPerVector<V> == 1)
            return vec::load<V> (voices[0] + t);
        else
            return vec::loadHalves (voices[0] + t, voices[1] + t);
    }

    /** A standing value of each voice, in its four lanes. */
    template <typename V>
    inline V standingVoices (const float* values) noexcept
    {
        if constexpr (kVoicesPerVector<V> == 1)
            return vec::splat<V> (values[0]);
        else
            return V { values[0], values[0], values[0], values[0], values[1], values[1], values[1], values[1] };
    }

    /** In each voice's four lanes: a's first two lanes after two of idle (the lag's first steps). */
    template <typename V>
    inline V afterIdle (V idle, V a) noexcept
    {
        using I = vec::IntOf<V>;

        if constexpr (kVoicesPerVector<V> == 1)
            return __builtin_shuffle (idle, a, I { 0, 1, 4, 5 });
        else
            return __builtin_shuffle (idle, a, I { 0, 1, 8, 9, 4, 5, 12, 13 });
    }

    /** Rows t to t + 3 from offset on take, in each voice's four lanes, { w[j], x[j], y[j], z[j] } of that voice. */
    template <typename V>
    inline void storeAcross (float (*rows)[kRowFloats], int t, int offset, V w, V x, V y, V z) noexcept
    {
        vec::transposeFours (w, x, y, z);
        vec::store (rows[t] + offset, w);
        vec::store (rows[t + 1] + offset, x);
        vec::store (rows[t + 2] + offset, y);
        vec::store (rows[t + 3] + offset, z);
    }

    /** Lays out the rows of a vector's voices (from `first` of the pair on) for steps 0 to numSamples + 1. */
    template <typename V, bool standing>
    void layOutVoices (FilterLanes& block, int pair, int first, const VoiceInput* const* inputs, int numSamples) noexcept
    {
        constexpr int kVoices = kVoicesPerVector<V>;
        const int offset = first * kVoiceLanes;
        float (*const controls)[kRowFloats] = block.controls[pair];
        float (*const lanes)[kRowFloats] = block.lanes[pair] + kLag;
        const int steps = numSamples + kLag;

        // The voices' pointers and standing values once, where the rows written cannot change them.
        const float* g1s[kVoices]; const float* g2s[kVoices]; const float* d1s[kVoices]; const float* d2s[kVoices];
        const float* s1s[kVoices]; const float* s2s[kVoices]; const float* lefts[kVoices]; const float* rights[kVoices];
        float d1[kVoices], d2[kVoices], s1[kVoices], s2[kVoices];

        for (int v = 0; v < kVoices; ++v)
        {
            const VoiceInput& in = *inputs[first + v];
            g1s[v] = in.one.coefficient;  g2s[v] = in.two.coefficient;
            d1s[v] = in.one.damping;      d2s[v] = in.two.damping;
            s1s[v] = in.one.inputScale;   s2s[v] = in.two.inputScale;
            lefts[v] = in.left;           rights[v] = in.right;
            d1[v] = in.one.standingDamping;    d2[v] = in.two.standingDamping;
            s1[v] = in.one.standingInputScale; s2[v] = in.two.standingInputScale * kOutputScale;
        }

        const V indices = vec::toFloat (vec::toInt (vec::ramp<V> (0.0f, 1.0f)) & (kVoiceLanes - 1));  // 0 1 2 3 in each voice
        const V limit = vec::splat<V> ((float) numSamples);
        const V one = vec::splat<V> (1.0f);
        const V standingD1 = standingVoices<V> (d1), standingD2 = standingVoices<V> (d2);
        const V standingScale1 = standingVoices<V> (s1), standingScale2 = standingVoices<V> (s2);

        // The second stage's values of samples t - 2 to t + 1, idle before its first sample.
        const auto lagged = [] (const float* const* values, int t, float idle) noexcept
        {
            return t >= kLag ? loadVoices<V> (values, t - kLag) : afterIdle (vec::splat<V> (idle), loadVoices<V> (values, 0));
        };

        for (int t = 0; t < steps; t += kVoiceLanes)
        {
            const auto active = indices + (float) t < limit;
            // The band-pass feedback 1 - g (g + damping), which is the idle 1 where g is 0.
            const V g1 = active ? loadVoices<V> (g1s, t) : vec::splat<V> (kIdleG);
            const V g2 = lagged (g2s, t, kIdleG);
            const V damping1 = standing ? standingD1 : loadVoices<V> (d1s, t);
            const V damping2 = standing ? standingD2 : lagged (d2s, t, 0.0f);
            const V k1 = one - g1 * (g1 + damping1);
            const V k2 = one - g2 * (g2 + damping2);

            storeAcross (controls, t, offset, g1, g2, k1, k2);

            // A standing second stage takes its scale in the first two steps too: its lanes idle there on zero input.
            const V scale1 = standing ? standingScale1 : loadVoices<V> (s1s, t);
            const V scale2 = standing ? standingScale2 : lagged (s2s, t, 0.0f) * kOutputScale;
            V l, r;

            if (t + kVoiceLanes <= numSamples)
            {
                l = loadVoices<V> (lefts, t) * scale1;
                r = loadVoices<V> (rights, t) * scale1;
            }
            else
            {
                // The block's last samples, silence after them.
                l = r = V {};

                for (int v = 0; v < kVoices; ++v)
                    for (int n = 0; n < kVoiceLanes && t + n < numSamples; ++n)
                    {
                        l[v * kVoiceLanes + n] = lefts[v][t + n] * scale1[v * kVoiceLanes + n];
                        r[v * kVoiceLanes + n] = rights[v][t + n] * scale1[v * kVoiceLanes + n];
                    }
            }

            storeAcross (lanes, t, offset, l, scale2, r, scale2);
        }

        // The first stage's outputs before the block: the second stage does not run on them.
        std::fill (block.lanes[pair][0] + offset, block.lanes[pair][0] + offset + kVoices * kVoiceLanes, 0.0f);
        std::fill (block.lanes[pair][1] + offset, block.lanes[pair][1] + offset + kVoices * kVoiceLanes, 0.0f);
    }

    struct LayOutPair
    {
        template <typename Lanes>
        static void run (FilterLanes& block, int pair, const VoiceInput& first, const VoiceInput& second, int numSamples) noexcept
        {
            using V = typename Lanes::Float;
            const VoiceInput* const inputs[] = { &first, &second };

            for (int v = 0; v < kVoicesPerPair; v += kVoicesPerVector<V>)
            {
                // (a vector's voices both stand, or both take every value from buffers)
                bool standing = true;
                for (int k = 0; k < kVoicesPerVector<V>; ++k)
                    standing = standing && inputs[v + k]->standing;

                if (standing)
                    layOutVoices<V, true> (block, pair, v, inputs, numSamples);
                else
                    layOutVoices<V, false> (block, pair, v, inputs, numSamples);
            }
        }
    };

    /** A pair's second-stage outputs (lanes 1 and 3 of each voice's rows) into
        its channels: the first voice's left and right, then the second's; a
        null channel is left out. */
    struct CopyOutPair
    {
        template <typename Lanes>
        static void run (const FilterLanes& block, int pair, float* const* channels, int numSamples) noexcept
        {
            using V = typename Lanes::Float;
            using I = typename Lanes::Int;
            constexpr int kVoices = kVoicesPerVector<V>;
            const float (*const rows)[kRowFloats] = block.lanes[pair] + 2 * kLag;   // sample n's output is in step n + 2's row

            for (int first = 0; first < kVoicesPerPair; first += kVoices)
            {
                const int offset = first * kVoiceLanes;
                float* out[2 * kVoices];

                for (int c = 0; c < 2 * kVoices; ++c)
                    out[c] = channels[first * kChannels + c];

                int n = 0;

                for (; n + kVoiceLanes <= numSamples; n += kVoiceLanes)
                {
                    const V r0 = vec::load<V> (rows[n] + offset), r1 = vec::load<V> (rows[n + 1] + offset);
                    const V r2 = vec::load<V> (rows[n + 2] + offset), r3 = vec::load<V> (rows[n + 3] + offset);
                    V left, right;

                    if constexpr (kVoices == 1)
                    {
                        const V a = __builtin_shuffle (r0, r1, I { 1, 3, 5, 7 });
                        const V b = __builtin_shuffle (r2, r3, I { 1, 3, 5, 7 });
                        left = __builtin_shuffle (a, b, I { 0, 2, 4, 6 });
                        right = __builtin_shuffle (a, b, I { 1, 3, 5, 7 });
                    }
                    else
                    {
                        const V a = __builtin_shuffle (r0, r1, I { 1, 3, 9, 11, 5, 7, 13, 15 });
                        const V b = __builtin_shuffle (r2, r3, I { 1, 3, 9, 11, 5, 7, 13, 15 });
                        left = __builtin_shuffle (a, b, I { 0, 2, 8, 10, 4, 6, 12, 14 });
                        right = __builtin_shuffle (a, b, I { 1, 3, 9, 11, 5, 7, 13, 15 });
                    }

                    left *= kOutputScale;
                    right *= kOutputScale;

                    for (int v = 0; v < kVoices; ++v)
                    {
                        // (each voice's four lanes as they are)
                        if (float* const l = out[v * kChannels])
                            std::memcpy (l + n, reinterpret_cast<const float*> (&left) + v * kVoiceLanes, sizeof (float) * kVoiceLanes);

                        if (float* const r = out[v * kChannels + 1])
                            std::memcpy (r + n, reinterpret_cast<const float*> (&right) + v * kVoiceLanes, sizeof (float) * kVoiceLanes);
                    }
                }

                for (; n < numSamples; ++n)
                    for (int c = 0; c < 2 * kVoices; ++c)
                        if (out[c] != nullptr)
                            out[c][n] = rows[n][offset + (c / kChannels) * kVoiceLanes + 1 + 2 * (c % kChannels)] * kOutputScale;
            }
        }
    };

    /** `count` vectors of voices of a group, from the vector `first` on, side by side. */
    template <typename Lanes, int count>
    void runVectors (FilterLanes& block, int first, int steps) noexcept
    {
        using V = typename Lanes::Float;
        using I = typename Lanes::Int;
        constexpr int kVoices = kVoicesPerVector<V>;
        V lp[count], bp[count];
        const float* controls[count];
        float* lanes[count];

        for (int v = 0; v < count; ++v)
        {
            const int voice = (first + v) * kVoices;
            const int pair = voice / kVoicesPerPair, offset = (voice % kVoicesPerPair) * kVoiceLanes;
            lp[v] = vec::load<V> (block.lowPass[pair] + offset);
            bp[v] = vec::load<V> (block.bandPass[pair] + offset);
            controls[v] = block.controls[pair][0] + offset;
            lanes[v] = block.lanes[pair][0] + offset;
        }

        for (int t = 0; t < steps; ++t)
        {
           #pragma GCC unroll 3
            for (int v = 0; v < count; ++v)
            {
                const V values = vec::load<V> (controls[v] + t * kRowFloats);
                float* const row = lanes[v] + (t + kLag) * kRowFloats;
                const V fresh = vec::load<V> (row);
                const V before = vec::load<V> (lanes[v] + t * kRowFloats);
                V gs, ks, input;

                if constexpr (kVoices == 1)
                {
                    gs = __builtin_shuffle (values, I { 0, 1, 0, 1 });
                    ks = __builtin_shuffle (values, I { 2, 3, 2, 3 });
                    const V earlier = __builtin_shuffle (before, I { 0, 0, 2, 2 });
                    input = __builtin_shuffle (fresh, earlier * fresh, I { 0, 5, 2, 7 });
                }
                else
                {
                    gs = __builtin_shuffle (values, I { 0, 1, 0, 1, 4, 5, 4, 5 });
                    ks = __builtin_shuffle (values, I { 2, 3, 2, 3, 6, 7, 6, 7 });
                    const V earlier = __builtin_shuffle (before, I { 0, 0, 2, 2, 4, 4, 6, 6 });
                    input = __builtin_shuffle (fresh, earlier * fresh, I { 0, 9, 2, 11, 4, 13, 6, 15 });
                }

                stepLanes<Lanes> (lp[v], bp[v], input, gs, ks);
                stepLanes<Lanes> (lp[v], bp[v], input, gs, ks);
                vec::store (row, lp[v]);
            }
        }

        for (int v = 0; v < count; ++v)
        {
            const int voice = (first + v) * kVoices;
            const int pair = voice / kVoicesPerPair, offset = (voice % kVoicesPerPair) * kVoiceLanes;
            vec::store (block.lowPass[pair] + offset, lp[v]);
            vec::store (block.bandPass[pair] + offset, bp[v]);
        }
    }

    struct RunSteps
    {
        template <typename Lanes>
        static void run (FilterLanes& block, int numVoices, int steps) noexcept
        {
            // Three vectors at a time: as many chains side by side as the registers hold.
            constexpr int kAtOnce = 3;
            constexpr int kVoices = kVoicesPerVector<typename Lanes::Float>;
            const int vectors = (numVoices + kVoices - 1) / kVoices;

            for (int first = 0; first < vectors; first += kAtOnce)
            {
                switch (std::min (kAtOnce, vectors - first))
                {
                    case 1:  runVectors<Lanes, 1> (block, first, steps); break;
                    case 2:  runVectors<Lanes, 2> (block, first, steps); break;
                    default: runVectors<Lanes, 3> (block, first, steps); break;
                }
            }
        }
    };
}

// A half of a pair that no voice takes: g 0 and silence keep its lanes at 0.
const FilterLanes::VoiceInput FilterLanes::absentVoice { { kSilentBlock, kSilentBlock, kSilentBlock, 0.0f, 0.0f },
                                                         { kSilentBlock, kSilentBlock, kSilentBlock, 0.0f, 0.0f },
                                                         kSilentBlock, kSilentBlock, true };

void FilterLanes::layOutPair (int pair, const VoiceInput& first, const VoiceInput& second, int numSamples, DspCopy copy) noexcept
{
    runCopy<LayOutPair> (copy, *this, pair, first, second, numSamples);
}

void FilterLanes::runSteps (int numVoices, int numSamples, DspCopy copy) noexcept
{
    runCopy<RunSteps> (copy, *this, numVoices, numSamples + kLag);
}

void FilterLanes::copyOutPair (int pair, float* const* channels, int numSamples, DspCopy copy) const noexcept
{
    runCopy<CopyOutPair> (copy, *this, pair, channels, numSamples);
}

} // namespace tonequill
