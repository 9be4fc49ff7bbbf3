#pragma once

// The six one-cycle shapes every LFO reads: flat, sine, triangle, falling
// ramp, rising ramp and square, 1025 entries each (the last repeats the
// first). The ramps' and the square's jumps are softened by a few fixed
// entries. Built once (loader thread), immutable afterwards and shared by
// every LFO of every engine.

#include <array>
#include <memory>

namespace tonequill
{

class LfoTables
{
public:
    static constexpr int kTableLength = 1024;
    static constexpr int kTableSize = kTableLength + 1;

    enum Table { flat = 0, sine = 1, triangle = 2, fallingRamp = 3, risingRamp = 4, square = 5, kNumTables = 6 };

    LfoTables();

    /** The tables every engine of the process shares, built on first use. */
    static std::shared_ptr<const LfoTables> getShared();

    const float* getTable (int table) const noexcept { return block.data() + table * kTableSize; }

private:
    static constexpr int kReadPadding = 3;   // zeros after the last table: a reader may load four floats from entry 1023
    std::array<float, kNumTables * kTableSize + kReadPadding> block {};
};

} // namespace tonequill
