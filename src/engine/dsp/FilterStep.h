#pragma once

// The step of the voice filter's state-variable stages, on a vector of
// chains at once (one per lane), for the stages run one by one (SynthFilter)
// and side by side (FilterLanes). Written over the lanes of a copy of the
// loops: the wide copy fuses each multiply with the add that follows it.

#include "VectorMath.h"

namespace tonequill
{

/** The least share of the band-pass state the soft limit keeps. */
inline constexpr float kLeastKept = 0.05f;

/** One pass of the state-variable filter with the cubic soft limit on
    its band-pass state, on a vector of chains at once (one per lane):
        bp = bp - bp^3 g;  lp = lp + g bp;  hp = input - lp - bp damping;  bp = g hp + bp.
    The last line is evaluated as g (input - lp_before) + bp (1 - g (g + damping)),
    the same value grouped so that the chain from one band-pass value to
    the next is short (k holds 1 - g (g + damping)).
    The limit keeps at least 5% of the state (bp x max(1 - g bp^2, 0.05)):
    a plain cubic reverses a large state and throws it further out on
    every pass, so that a loud voice into an open filter (four unison
    slots of saws at full cutoff) runs away to infinity. Below
    g bp^2 = 0.95, which every moderate level stays under, the two agree. */
template <typename Lanes, typename V>
inline void stepLanes (V& lp, V& bp, V input, V g, V k) noexcept
{
    const V keep = vec::max (Lanes::mulAdd (-(g * bp), bp, vec::splat<V> (1.0f)), vec::splat<V> (kLeastKept));
    const V fromLowPass = g * (input - lp);

    lp = Lanes::mulAdd (g, bp * keep, lp);
    bp = Lanes::mulAdd (k * bp, keep, fromLowPass);
}

/** The same pass keeping the high-pass output of the lanes too. */
template <typename Lanes, typename V>
inline void stepLanes (V& lp, V& bp, V& hp, V input, V g, V k, V damping) noexcept
{
    const V keep = vec::max (Lanes::mulAdd (-(g * bp), bp, vec::splat<V> (1.0f)), vec::splat<V> (kLeastKept));
    const V limited = bp * keep;
    const V fromLowPass = g * (input - lp);

    lp = Lanes::mulAdd (g, limited, lp);
    hp = Lanes::mulAdd (-limited, damping, input - lp);
    bp = Lanes::mulAdd (k * bp, keep, fromLowPass);
}

} // namespace tonequill
