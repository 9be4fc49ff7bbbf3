#pragma once

// The oscillators of a slot that stand on one table for a whole sub-block
// (a steady pitch and pulse width, no coupling to a partner) read in one pass
// over the block: each sample's position comes straight from the block's
// first phase and the increment, each oscillator's reading times its level
// is added in turn to the running sum, and the sum is written back once,
// a vector of samples at a time: four in the portable copy, eight with each
// multiply fused into the add that follows it in the wide one. Both copies
// compute every sample with the same steps, so their samples differ only by
// that rounding. Audio thread.

#include "DspBlock.h"
#include "ProcessorCopies.h"

namespace tonequill
{

/** One oscillator's share of a pass: what it reads and, afterwards, where it stands. */
struct SteadyReading
{
    const float* table = nullptr;     // entries 0 to 1024, and two more that may be loaded
    float phase = 0.0f;               // the block's first position; afterwards the next block's
    float increment = 0.0f;           // positions per sample, at most a fifth of the cycle
    float gain = 0.0f;                // the level while it stands
    bool ramping = false;             // the level moves: one per sample in gains
    bool wrapped = false;             // afterwards: the phase passed the cycle's end in the last sample
    float last = 0.0f;                // afterwards: the last sample read, before the level
    alignas (16) float gains[kMaxSubBlock];
};

/** Adds, for each of numSamples samples (1 to kMaxSubBlock), reading 0 times its
    level, then reading 1 times its level, and so on, to buffer[i]; then
    updates each reading's phase, wrapped flag and last sample. */
void addSteadyReadings (float* buffer, SteadyReading* readings, int count, int numSamples,
                        DspCopy copy = chosenDspCopy()) noexcept;

} // namespace tonequill
