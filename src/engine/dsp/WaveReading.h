#pragma once

// How the oscillators read their tables sample by sample: phase wrapping,
// one sample of each wave with the cross-fade between keys. Shared by the
// oscillator and its slot's coupled rendering; audio thread.

#include <cmath>
#include <cstdint>
#include "SynthOscillator.h"

namespace tonequill::waveReading
{
    inline constexpr int kTableLength = SynthWavetables::kTableLength;
    inline constexpr float kLength = (float) kTableLength;

    // An oscillator's phase is a 32-bit count that goes round the cycle of
    // 1024 positions in its 2^32 steps (2^22 steps a position): adding
    // increments is exact and wraps by itself, so that a block's phases
    // come out the same added one by one or as running sums in vectors.
    using Phase = SynthOscillator::Phase;
    inline constexpr int kFractionBits = SynthOscillator::kPhaseFractionBits;
    inline constexpr float kStepsPerPosition = (float) (1 << kFractionBits);
    inline constexpr float kPositionsPerStep = 1.0f / kStepsPerPosition;
    inline constexpr std::uint32_t kFractionMask = (1u << kFractionBits) - 1;

    /** A position from 0 up to 1024 as a phase (truncated to the nearest step below). */
    inline Phase phaseAt (float position) noexcept { return SynthOscillator::phaseAtPosition (position); }

    /** A phase as a position (rounded to float). */
    inline float positionOf (Phase p) noexcept { return SynthOscillator::positionOfPhase (p); }

    /** An increment of positions per sample (0 to 200) in steps, truncated. */
    inline Phase stepsOf (float increment) noexcept { return (Phase) (std::int32_t) (increment * kStepsPerPosition); }

    /** Brings any phase back into the cycle, by modulo, so that no FM depth
        or sync ratio can read outside a table. Returns whether it moved. */
    inline bool wrapPhase (float& p) noexcept
    {
        if (p >= 0.0f && p < kLength)
            return false;

        p = std::fmod (p, kLength);

        if (p < 0.0f)
            p += kLength;

        if (! (p < kLength)) // a rounding up to the cycle length, or not a number at all
            p = 0.0f;

        return true;
    }

    /** One sample of a wave at phase index n with fraction x, cross-faded
        with the next key's table by f (pulse: a saw plus the negated saw
        shifted by the pulse offset). */
    template <int wave, bool interpolate>
    inline float readWave (const float* base, int offset, int nextOffset, float f, float pulseOffset,
                           int n, float x) noexcept
    {
        if constexpr (wave == SynthOscillator::sine)
        {
            return base[n] + (base[n + 1] - base[n]) * x;
        }
        else if constexpr (wave == SynthOscillator::pulse)
        {
            // The negated saw's entry m is minus the saw's: A[n] + B[m] = A[n] - A[m].
            int m = (int) (pulseOffset + (float) n);
            if (m >= kTableLength)
                m -= kTableLength;

            const float* a = base + offset;
            const float s0 = a[n] - a[m];
            const float s = s0 + ((a[n + 1] - a[m + 1]) - s0) * x;

            if constexpr (! interpolate)
                return s;

            const float* u = base + nextOffset;
            const float u0 = u[n] - u[m];
            return s * (1.0f - f) + f * (u0 + ((u[n + 1] - u[m + 1]) - u0) * x);
        }
        else
        {
            const float* t = base + offset;
            const float s = t[n] + (t[n + 1] - t[n]) * x;

            if constexpr (! interpolate)
                return s;

            const float* u = base + nextOffset;
            return s * (1.0f - f) + f * (u[n] + (u[n + 1] - u[n]) * x);
        }
    }

    template <int wave, bool interpolate>
    inline float readWaveAt (const float* base, const OscillatorBlock& b, int i, float p) noexcept
    {
        const int n = (int) p;
        return readWave<wave, interpolate> (base, b.tableOffset[i], b.nextTableOffset[i], b.fraction[i],
                                            b.pulseOffset[i], n, p - (float) n);
    }

    /** The same at a phase: its whole positions and its fraction of one. */
    template <int wave, bool interpolate>
    inline float readWaveAtPhase (const float* base, const OscillatorBlock& b, int i, Phase p) noexcept
    {
        return readWave<wave, interpolate> (base, b.tableOffset[i], b.nextTableOffset[i], b.fraction[i], b.pulseOffset[i],
                                            (int) (p >> kFractionBits), (float) (p & kFractionMask) * kPositionsPerStep);
    }

    /** The wave kinds in the order of the render tables. */
    constexpr int waveSlot (int wave) noexcept
    {
        return wave == SynthOscillator::saw ? 0 : wave == SynthOscillator::pulse ? 1
             : wave == SynthOscillator::triangle ? 2 : 3;
    }

    inline constexpr int kWaveBySlot[] = { SynthOscillator::saw, SynthOscillator::pulse, SynthOscillator::triangle, SynthOscillator::sine };
} // namespace tonequill::waveReading
