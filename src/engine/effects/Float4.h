#pragma once

// Four floats processed as one (SSE on x86, NEON on ARM), the DSP modules'
// Float4 of VectorMath.h: the effects' sub-block loops use it where the
// build's optimisation level would not vectorise a plain loop. Every lane
// follows IEEE single precision exactly as the scalar operation would.

#include "engine/dsp/VectorMath.h"

namespace tonequill
{

inline Float4 load4 (const float* source) noexcept           { return vec::load (source); }
inline void store4 (float* destination, Float4 v) noexcept   { vec::store (destination, v); }

/** Four copies of x as they are, -0 kept (vec::splat adds x to zeros, which turns -0 into +0). */
inline Float4 splat4 (float x) noexcept
{
    return Float4 { x, x, x, x };
}

/** Rounds a sample count up to whole groups of four. */
constexpr int roundUpToFour (int numSamples) noexcept
{
    return (numSamples + 3) & ~3;
}

} // namespace tonequill
