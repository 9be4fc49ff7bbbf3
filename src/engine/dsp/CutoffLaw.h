#pragma once

// The voice filter's cutoff law: the coefficient g of a normalised cutoff s
// is s^e(s), with an exponent that bends the control so that the upper range
// opens gently, times a scale (sample rate, key tracking), clamped. The law
// is read from a table with linear interpolation, a vector of values of s
// at a time.
//
// Threads: the table is built on the first call to getCutoffLaw (a filter's
// construction, off the audio thread) and never changed; the lookups run on
// the audio thread, allocation-free.

#include <array>
#include <cstdint>
#include "DspBlock.h"
#include "ProcessorCopies.h"
#include "VectorMath.h"

namespace tonequill
{

/** s^e(s) from 0 to 0.96, in steps of 0.0002 (so that the law's bends at
    0.5 and 0.8 fall on entries): read with linear interpolation it is within
    4 parts in 10^7 of the law wherever g is above its lower clamp. */
struct CutoffLaw
{
    static constexpr float kMaxInput = 0.96f;          // s never exceeds this
    static constexpr float kMinCoefficient = 0.00176871f;
    static constexpr int kIntervals = 4800;
    static constexpr float kPerUnit = (float) kIntervals / kMaxInput;
    static constexpr int kPadding = 3;                 // readers load four floats from the last entry

    std::array<float, kIntervals + 1 + kPadding> values {};

    CutoffLaw();
};

const CutoffLaw& getCutoffLaw();

/** A block's s as the sum of a fixed part and the scaled modulation buffers
    (kMaxSubBlock samples each), and the scale and upper clamp of its g. */
struct CutoffSum
{
    float fixed, envelopeScale, globalScale, voiceScale;
    const float* envelope;
    const float* globalLfo;
    const float* voiceLfo;
    float scale, upperLimit;
};

/** g for each lane's s: the law at s (clamped to 0 to 0.96) times the scale,
    clamped to the least coefficient and the upper limit; law is the table's
    values (fetched once, outside the caller's loop). */
template <typename V>
inline V coefficientsFor (const float* law, V s, V scale, V upperLimit) noexcept
{
    const V position = vec::clamp (s, 0.0f, CutoffLaw::kMaxInput) * CutoffLaw::kPerUnit;
    const auto whole = vec::toInt (position);
    const V x = position - vec::toFloat (whole);
    V a, c;
    vec::loadPairs (law, whole, a, c);
    return vec::min (vec::max ((a + (c - a) * x) * scale, vec::splat<V> (CutoffLaw::kMinCoefficient)), upperLimit);
}

/** The same for four values of s with one scale and upper limit. */
inline Float4 coefficientsFor (Float4 s, float scale, float upperLimit) noexcept
{
    return coefficientsFor (getCutoffLaw().values.data(), s, vec::splat (scale), vec::splat (upperLimit));
}

/** The coefficients of a block's kMaxSubBlock values of s. */
void coefficientsOfSum (float* coefficients, const CutoffSum& sum, DspCopy copy = chosenDspCopy()) noexcept;

/** Replaces count values of s (a multiple of eight) by their coefficients. */
void coefficientsInPlace (float* values, int count, float scale, float upperLimit, DspCopy copy = chosenDspCopy()) noexcept;

} // namespace tonequill
