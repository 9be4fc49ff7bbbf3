#pragma once

// The step of the voice filter's state-variable stages, on four chains at
// once (one per lane), for the stages run one by one (SynthFilter) and side by
// side (FilterLanes). Inline, so that each loop's fused copy fuses it too.

#include "VectorMath.h"

namespace tonequill
{

/** The least share of the band-pass state the soft limit keeps. */
inline constexpr float kLeastKept = 0.05f;

/** One pass of the state-variable filter with the cubic soft limit on
    its band-pass state, on four chains at once (one per lane):
        bp = bp - bp^3 g;  lp = lp + g bp;  hp = input - lp - bp damping;  bp = g hp + bp.
    The last line is evaluated as g (input - lp_before) + bp (1 - g (g + damping)),
    the same value grouped so that the chain from one band-pass value to
    the next is short (k holds 1 - g (g + damping)).
    The limit keeps at least 5% of the state (bp x max(1 - g bp^2, 0.05)):
    a plain cubic reverses a large state and throws it further out on
    every pass, so that a loud voice into an open filter (four unison
    slots of saws at full cutoff) runs away to infinity. Below
    g bp^2 = 0.95, which every moderate level stays under, the two agree. */
inline void stepLanes (Float4& lp, Float4& bp, Float4 input, Float4 g, Float4 k) noexcept
{
    const Float4 keep = vec::max (1.0f - g * bp * bp, vec::splat (kLeastKept));
    const Float4 fromLowPass = g * (input - lp);

    lp = lp + g * (bp * keep);
    bp = fromLowPass + (k * bp) * keep;
}

/** The same pass keeping the high-pass output of the lanes too. */
inline void stepLanes (Float4& lp, Float4& bp, Float4& hp, Float4 input, Float4 g, Float4 k, Float4 damping) noexcept
{
    const Float4 keep = vec::max (1.0f - g * bp * bp, vec::splat (kLeastKept));
    const Float4 limited = bp * keep;
    const Float4 fromLowPass = g * (input - lp);

    lp = lp + g * limited;
    hp = input - lp - limited * damping;
    bp = fromLowPass + (k * bp) * keep;
}

} // namespace tonequill
