#include "SteadyReading.h"

#include <algorithm>
#include <cstdint>
#include <juce_core/juce_core.h>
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
    // The vector loop takes n as the unwrapped position's whole part modulo
    // the length and x as its fraction: the same numbers, as the wrap is exact.
    // The wide copy fuses the multiply-adds, which rounds once where the
    // portable one rounds twice.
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

    /** Each reading's values, spread over the lanes once for the block. */
    template <typename V, int count>
    struct Steps
    {
        const float* tables[count];
        const float* levels[count];   // the ramp's levels, or null for a standing level
        V phases[count], increments[count], gains[count];
    };

    /** Samples k to k + width - 1 of every reading; the last step of a
        block also leaves each reading where it stands afterwards (its last
        sample is the last lane). A reading's position is fused in the wide
        copy; where the next block starts from is worked out unfused, as the
        other copies have it. */
    template <typename Lanes, int count, bool isLast>
    inline void addStep (float* buffer, SteadyReading* readings, const Steps<typename Lanes::Float, count>& steps,
                         typename Lanes::Float indices, int k) noexcept
    {
        using V = typename Lanes::Float;
        constexpr int kWidth = Lanes::kWidth;
        V sum = vec::load<V> (buffer + k);

       #pragma GCC unroll 3
        for (int r = 0; r < count; ++r)
        {
            const V position = Lanes::mulAdd (indices, steps.increments[r], steps.phases[r]);
            const auto whole = vec::toInt (position);
            const V x = position - vec::toFloat (whole);

            // (the whole part taken modulo the cycle, the fraction as it is: the wrap is exact)
            V a, c;
            vec::loadPairs (steps.tables[r], whole & kCycleMask, a, c);
            const V s = Lanes::mulAdd (c - a, x, a);
            const V level = steps.levels[r] != nullptr ? vec::load<V> (steps.levels[r] + k) : steps.gains[r];
            sum = Lanes::mulAdd (s, level, sum);

            if constexpr (isLast)
            {
                // The last lane's position as positionAt() has it, brought into the cycle.
                const V unfused = indices * steps.increments[r] + steps.phases[r];
                const auto unfusedWhole = vec::toInt (unfused);
                const V inCycle = vec::toFloat (unfusedWhole & kCycleMask) + (unfused - vec::toFloat (unfusedWhole));
                readings[r].last = s[kWidth - 1];
                finishAt (readings[r], inCycle[kWidth - 1]);
            }
        }

        vec::store (buffer + k, sum);
    }

    /** A pass in whole vectors; returns how many samples it added, and
        whether it has also left each reading where it stands afterwards. */
    template <int count>
    struct AddVectors
    {
        template <typename Lanes>
        static int run (float* buffer, SteadyReading* readings, int numSamples, bool& finished) noexcept
        {
            using V = typename Lanes::Float;
            constexpr int kWidth = Lanes::kWidth;

            // (held apart from the readings: the buffer's stores could otherwise be taken to change them)
            Steps<V, count> steps;

            for (int r = 0; r < count; ++r)
            {
                steps.tables[r] = readings[r].table;
                steps.levels[r] = readings[r].ramping ? readings[r].gains : nullptr;
                steps.phases[r] = vec::splat<V> (readings[r].phase);
                steps.increments[r] = vec::splat<V> (readings[r].increment);
                steps.gains[r] = vec::splat<V> (readings[r].gain);
            }

            const int whole = numSamples - numSamples % kWidth;
            finished = whole == numSamples && whole > 0;
            const int beforeLast = finished ? whole - kWidth : whole;
            V indices = vec::ramp<V> (0.0f, 1.0f);   // k to k + width - 1, exact
            int k = 0;

            for (; k < beforeLast; k += kWidth, indices += (float) kWidth)
                addStep<Lanes, count, false> (buffer, readings, steps, indices, k);

            if (finished)
                addStep<Lanes, count, true> (buffer, readings, steps, indices, k);

            return whole;
        }
    };

    /** Adds a pass of readings; returns whether it has also left each reading where it stands afterwards. */
    template <int count>
    bool addPass (float* buffer, SteadyReading* readings, int numSamples, DspCopy copy) noexcept
    {
        bool finished = false;
        const int done = runCopy<AddVectors<count>> (copy, buffer, readings, numSamples, finished);

        if (! finished)
            addRest<count> (buffer, readings, done, numSamples);

        return finished;
    }
}

void addSteadyReadings (float* buffer, SteadyReading* readings, int count, int numSamples, DspCopy copy) noexcept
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
            case 1:  finished = addPass<1> (buffer, pass, numSamples, copy); break;
            case 2:  finished = addPass<2> (buffer, pass, numSamples, copy); break;
            default: finished = addPass<3> (buffer, pass, numSamples, copy); break;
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
