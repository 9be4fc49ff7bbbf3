#pragma once

// Four floats processed as one (SSE on x86, NEON on ARM), through the
// compiler's vector extension: the effects' sub-block loops use it where the
// build's optimisation level would not vectorise a plain loop. Every lane
// follows IEEE single precision exactly as the scalar operation would.

#include <cstring>

namespace tonequill
{

using Float4 = float __attribute__ ((vector_size (16)));

inline Float4 load4 (const float* source) noexcept
{
    Float4 v;
    std::memcpy (&v, source, sizeof (v));
    return v;
}

inline void store4 (float* destination, Float4 v) noexcept
{
    std::memcpy (destination, &v, sizeof (v));
}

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
