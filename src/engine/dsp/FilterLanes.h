#pragma once

// Voices' chains of two low-pass stages, side by side. Each voice's four
// chains run in four lanes: first stage left, second stage left, first stage
// right, second stage right; two voices make a pair (eight lanes, the second
// voice in lanes 4 to 7: one vector of the wide copy, two of the portable
// one), three pairs a group. The second stage
// runs two samples behind the first, so that all four chains advance
// together and the second stage's input was ready a whole step before it is
// needed: step t runs the first stage on sample t and the second on sample
// t - 2, the first two steps only start the first stage, the last two only
// finish the second. A stage that does not run in a step has g 0 and k 1.
//
// Before the group runs, each voice's block of values is laid out for the
// steps, so that a step reads whole rows:
//   controls row t: g1, g2, k1, k2 (g2 and k2 of sample t - 2, k the band-pass feedback)
//   lanes row t + 2: input left x scale1, scale2, input right x scale1, scale2
// where scale2 includes the first stage's output gain. The step takes its
// first stage's input from lanes 0 and 2 and its second stage's from the
// first stage's output two steps before (row t) times scale2, then writes
// its low-pass lanes over its row, from which the second stage's outputs
// are copied to the voice's channels afterwards.
//
// Threads: the audio thread (SynthFilter::processChains keeps a group on its
// stack), allocation-free.

#include "DspBlock.h"
#include "ProcessorCopies.h"

namespace tonequill
{

/** A group's rows laid out for its steps, and the voices' states in their lanes. */
struct FilterLanes
{
    static constexpr int kLag = 2;                 // the second stage's samples behind the first
    static constexpr int kVoicesPerPair = 2;
    static constexpr int kPairsPerGroup = 3;
    static constexpr int kVoicesPerGroup = kVoicesPerPair * kPairsPerGroup;
    static constexpr int kLanesPerVoice = 4;
    static constexpr int kChannels = 2;
    static constexpr int kRowFloats = kVoicesPerPair * kLanesPerVoice;
    static constexpr int kControlRows = kMaxSubBlock + kLag + 2;   // steps rounded up to whole fours
    static constexpr int kLaneRows = kControlRows + kLag;            // two rows of earlier outputs first

    static constexpr float kOutputScale = 10.0f;   // a stage runs at a tenth of the level and gives it back at its output
    static constexpr float kIdleG = 0.0f;          // a lane that is not in use: g 0 and k 1 leave its state as it is
    static constexpr float kIdleK = 1.0f;

    /** One stage's block of values as the lanes take them, from its sample 0
        (four floats readable from any sample). Damping and input scale stand
        still through most blocks: then only their standing values are read. */
    struct StageValues
    {
        const float* coefficient;
        const float* damping;
        const float* inputScale;
        float standingDamping;
        float standingInputScale;
    };

    /** A voice's values and channels as the lanes take them; standing: the
        stages' damping and input scale are their standing values (their
        buffers may be unset). */
    struct VoiceInput
    {
        StageValues one, two;
        const float* left;
        const float* right;
        bool standing;
    };

    /** A half of a pair that no voice takes: g 0 and silence keep its lanes at 0. */
    static const VoiceInput absentVoice;

    /** Lays out both voices of a pair for steps 0 to numSamples + 1; unless
        both stand, both must have their damping and input scale buffers. */
    void layOutPair (int pair, const VoiceInput& first, const VoiceInput& second, int numSamples, DspCopy copy) noexcept;

    /** Runs the steps of the first numVoices voices (whole pairs laid out). */
    void runSteps (int numVoices, int numSamples, DspCopy copy) noexcept;

    /** A pair's second-stage outputs into channels: the first voice's left
        and right, then the second's; a null channel is left out. */
    void copyOutPair (int pair, float* const* channels, int numSamples, DspCopy copy) const noexcept;

    alignas (32) float controls[kPairsPerGroup][kControlRows][kRowFloats];
    alignas (32) float lanes[kPairsPerGroup][kLaneRows][kRowFloats];

    /** The voices' states, in their lanes; set before and read after runSteps. */
    alignas (32) float lowPass[kPairsPerGroup][kRowFloats];
    alignas (32) float bandPass[kPairsPerGroup][kRowFloats];
};

} // namespace tonequill
