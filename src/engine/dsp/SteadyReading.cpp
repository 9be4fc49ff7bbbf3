#include "SteadyReading.h"

#include <algorithm>
#include <cstdint>
#include <juce_core/juce_core.h>
#include "HalvesLoad.h"
#include "ProcessorCopies.h"
#include "SynthWavetables.h"
#include "VectorMath.h"

namespace tonequill
{

namespace
{
    constexpr float kLength = (float) SynthWavetables::kTableLength;
    constexpr float kPerLength = 1.0f / kLength;   // a power of two: the wrap below is exact
    constexpr int kMostPerPass = 3;                // a slot's three oscillators

    constexpr int kCycleMask = SynthWavetables::kTableLength - 1;

    // Every copy of the loop computes a sample of a reading as these steps do:
    //   position = phase + k x increment   (k the sample's index in the block)
    //   position -= length x trunc (position / length)
    //   s = t[n] + (t[n + 1] - t[n]) x x    (n and x the position's whole and fraction)
    //   sum = sum + s x level
    // The vector copies take n as the unwrapped position's whole part modulo
    // the length and x as its fraction: the same numbers, as the wrap is exact.
    // The eight-sample copy fuses the multiply-adds, which rounds once
    // where the others round twice.
    inline float positionAt (const SteadyReading& r, int k) noexcept
    {
        float position = r.phase + (float) k * r.increment;
        position -= kLength * (float) (int) (position * kPerLength);
        return position;
    }

    inline float readAt (const float* table, float position) noexcept
    {
        const int n = (int) position;
        const float x = position - (float) n;
        return table[n] + (table[n + 1] - table[n]) * x;
    }

    /** Where a reading stands after its last sample, at lastPosition in the cycle. */
    inline void finishAt (SteadyReading& r, float lastPosition) noexcept
    {
        // (without a branch: whether a block's end wraps has no pattern to predict)
        const float next = lastPosition + r.increment;
        r.wrapped = next >= kLength;
        r.phase = next - kLength * (float) r.wrapped;
    }

    typedef std::uint64_t UInt64x2 __attribute__ ((vector_size (16)));

    inline std::uint32_t low32 (std::uint64_t v) noexcept  { return (std::uint32_t) v; }
    inline std::uint32_t high32 (std::uint64_t v) noexcept { return (std::uint32_t) (v >> 32); }

    inline float levelAt (const SteadyReading& r, int k) noexcept
    {
        return r.ramping ? r.gains[k] : r.gain;
    }

    /** Samples from start to numSamples, one at a time. */
    template <int count>
    void addRest (float* buffer, const SteadyReading* readings, int start, int numSamples) noexcept
    {
        for (int k = start; k < numSamples; ++k)
        {
            float sum = buffer[k];

            for (int r = 0; r < count; ++r)
                sum = sum + readAt (readings[r].table, positionAt (readings[r], k)) * levelAt (readings[r], k);

            buffer[k] = sum;
        }
    }

    /** Four samples at a time. */
    template <int count>
    int addFours (float* buffer, const SteadyReading* readings, int numSamples) noexcept
    {
        const Float4 lanes { 0.0f, 1.0f, 2.0f, 3.0f };
        Float4 phases[count], increments[count], gains[count];   // spread once for the block

        for (int r = 0; r < count; ++r)
        {
            phases[r] = vec::splat (readings[r].phase);
            increments[r] = vec::splat (readings[r].increment);
            gains[r] = vec::splat (readings[r].gain);
        }

        int k = 0;

        for (; k + 4 <= numSamples; k += 4)
        {
            const Float4 indices = lanes + (float) k;
            Float4 sum = vec::load (buffer + k);

           #pragma GCC unroll 3
            for (int r = 0; r < count; ++r)
            {
                const SteadyReading& reading = readings[r];
                const float* const t = reading.table;
                const Float4 position = phases[r] + indices * increments[r];
                const Int4 whole = vec::toInt (position);
                const Float4 x = position - vec::toFloat (whole);

                // The indices two at a time through the integer registers.
                const auto pairs = (UInt64x2) (whole & kCycleMask);
                const std::uint64_t n01 = pairs[0], n23 = pairs[1];

                // Entries n and n + 1 of each sample in one load, then sorted into a and c.
                const Float4 p0 = vec::load (t + low32 (n01)), p1 = vec::load (t + high32 (n01));
                const Float4 p2 = vec::load (t + low32 (n23)), p3 = vec::load (t + high32 (n23));
                const Float4 low = __builtin_shuffle (p0, p1, Int4 { 0, 4, 1, 5 });   // a0 a1 c0 c1
                const Float4 high = __builtin_shuffle (p2, p3, Int4 { 0, 4, 1, 5 });  // a2 a3 c2 c3
                const Float4 a = __builtin_shuffle (low, high, Int4 { 0, 1, 4, 5 });
                const Float4 c = __builtin_shuffle (low, high, Int4 { 2, 3, 6, 7 });

                const Float4 level = reading.ramping ? vec::load (reading.gains + k) : gains[r];
                sum = sum + (a + (c - a) * x) * level;
            }

            vec::store (buffer + k, sum);
        }

        return k;
    }

   #if TONEQUILL_X86_COPIES
    /** Each reading's values, held for a block of eight-sample steps. */
    template <int count>
    struct EightSteps
    {
        const float* tables[count];
        const float* levels[count];   // the ramp's levels, or null for a standing level
        __m256 phases[count], increments[count], gains[count];
    };

    /** Samples k to k + 7 of every reading; the last step of a block also
        leaves each reading where it stands afterwards (its last sample is
        lane 7). Only the explicit multiply-adds are fused, so that the
        position the next block starts from is the other copies' one. */
    template <int count, bool isLast>
    __attribute__ ((target ("avx2,fma"), optimize ("fp-contract=off"), always_inline))
    inline void addEight (float* buffer, SteadyReading* readings, const EightSteps<count>& steps, __m256 indices, int k) noexcept
    {
        const __m256i cycleMask = _mm256_set1_epi32 (kCycleMask);
        __m256 sum = _mm256_loadu_ps (buffer + k);

       #pragma GCC unroll 3
        for (int r = 0; r < count; ++r)
        {
            const float* const t = steps.tables[r];
            const __m256 position = _mm256_fmadd_ps (indices, steps.increments[r], steps.phases[r]);
            const __m256i whole = _mm256_cvttps_epi32 (position);
            const __m256 x = _mm256_sub_ps (position, _mm256_cvtepi32_ps (whole));

            // The indices two at a time through the integer registers.
            const __m256i wrapped = _mm256_and_si256 (whole, cycleMask);
            const __m128i lowerHalf = _mm256_castsi256_si128 (wrapped), upperHalf = _mm256_extracti128_si256 (wrapped, 1);
            const auto n01 = (std::uint64_t) _mm_cvtsi128_si64 (lowerHalf), n23 = (std::uint64_t) _mm_extract_epi64 (lowerHalf, 1);
            const auto n45 = (std::uint64_t) _mm_cvtsi128_si64 (upperHalf), n67 = (std::uint64_t) _mm_extract_epi64 (upperHalf, 1);

            // Entries n and n + 1 of samples j and j + 4 in one register, then sorted into a and c.
            const __m256 q04 = loadHalves (t + low32 (n01), t + low32 (n45)), q15 = loadHalves (t + high32 (n01), t + high32 (n45));
            const __m256 q26 = loadHalves (t + low32 (n23), t + low32 (n67)), q37 = loadHalves (t + high32 (n23), t + high32 (n67));
            const __m256 low = _mm256_unpacklo_ps (q04, q15);    // a0 a1 c0 c1 | a4 a5 c4 c5
            const __m256 high = _mm256_unpacklo_ps (q26, q37);   // a2 a3 c2 c3 | a6 a7 c6 c7
            const __m256 a = _mm256_castpd_ps (_mm256_unpacklo_pd (_mm256_castps_pd (low), _mm256_castps_pd (high)));
            const __m256 c = _mm256_castpd_ps (_mm256_unpackhi_pd (_mm256_castps_pd (low), _mm256_castps_pd (high)));

            const __m256 s = _mm256_fmadd_ps (_mm256_sub_ps (c, a), x, a);
            const __m256 level = steps.levels[r] != nullptr ? _mm256_loadu_ps (steps.levels[r] + k) : steps.gains[r];
            sum = _mm256_fmadd_ps (s, level, sum);

            if constexpr (isLast)
            {
                // The position as positionAt() has it, brought into the cycle: the wrapped whole part plus the fraction, exact.
                const __m256 unfused = _mm256_add_ps (_mm256_mul_ps (indices, steps.increments[r]), steps.phases[r]);
                const __m256i unfusedWhole = _mm256_cvttps_epi32 (unfused);
                const __m256 inCycle = _mm256_add_ps (_mm256_cvtepi32_ps (_mm256_and_si256 (unfusedWhole, cycleMask)),
                                                      _mm256_sub_ps (unfused, _mm256_cvtepi32_ps (unfusedWhole)));
                alignas (32) float positions[8], samples[8];
                _mm256_store_ps (positions, inCycle);
                _mm256_store_ps (samples, s);
                readings[r].last = samples[7];
                finishAt (readings[r], positions[7]);
            }
        }

        _mm256_storeu_ps (buffer + k, sum);
    }

    /** Eight samples at a time, each multiply and add after it fused into one
        step; returns how many samples it added. When the eights fill the
        block, it also leaves each reading where it stands afterwards. */
    template <int count>
    __attribute__ ((target ("avx2,fma"), optimize ("fp-contract=off")))
    int addEights (float* buffer, SteadyReading* readings, int numSamples) noexcept
    {
        const __m256 eight = _mm256_set1_ps (8.0f);
        __m256 indices = _mm256_setr_ps (0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f);   // k to k + 7, exact

        // (held apart from the readings: the buffer's stores could otherwise be taken to change them)
        EightSteps<count> steps;

        for (int r = 0; r < count; ++r)
        {
            steps.tables[r] = readings[r].table;
            steps.levels[r] = readings[r].ramping ? readings[r].gains : nullptr;
            steps.phases[r] = _mm256_set1_ps (readings[r].phase);
            steps.increments[r] = _mm256_set1_ps (readings[r].increment);
            steps.gains[r] = _mm256_set1_ps (readings[r].gain);
        }

        const int whole = numSamples - numSamples % 8;
        const bool fills = whole == numSamples && whole > 0;
        const int beforeLast = fills ? whole - 8 : whole;
        int k = 0;

        for (; k < beforeLast; k += 8, indices = _mm256_add_ps (indices, eight))
            addEight<count, false> (buffer, readings, steps, indices, k);

        if (fills)
            addEight<count, true> (buffer, readings, steps, indices, k);

        return whole;
    }

   #endif

    /** Adds a pass of readings; returns whether it has also left each reading where it stands afterwards. */
    template <int count>
    bool addPass (float* buffer, SteadyReading* readings, int numSamples) noexcept
    {
       #if TONEQUILL_X86_COPIES
        if (useAvx2Copies())
        {
            const int done = addEights<count> (buffer, readings, numSamples);

            if (done == numSamples)
                return true;

            addRest<count> (buffer, readings, done, numSamples);
            return false;
        }
       #endif

        const int done = addFours<count> (buffer, readings, numSamples);
        addRest<count> (buffer, readings, done, numSamples);
        return false;
    }
}

void addSteadyReadings (float* buffer, SteadyReading* readings, int count, int numSamples, DspCopy) noexcept
{
    jassert (numSamples > 0 && numSamples <= kMaxSubBlock);

    // In passes of up to three readings; each pass adds in the readings' order.
    for (int first = 0; first < count; first += kMostPerPass)
    {
        SteadyReading* const pass = readings + first;
        const int inPass = std::min (count - first, kMostPerPass);
        bool finished = false;

        switch (inPass)
        {
            case 1:  finished = addPass<1> (buffer, pass, numSamples); break;
            case 2:  finished = addPass<2> (buffer, pass, numSamples); break;
            default: finished = addPass<3> (buffer, pass, numSamples); break;
        }

        if (finished)
            continue;

        // Where each reading stands afterwards: its last sample's position moved on by one increment.
        for (int r = 0; r < inPass; ++r)
        {
            SteadyReading& reading = pass[r];
            const float lastPosition = positionAt (reading, numSamples - 1);
            reading.last = readAt (reading.table, lastPosition);
            finishAt (reading, lastPosition);
        }
    }
}

} // namespace tonequill
