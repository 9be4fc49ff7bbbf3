/*
 * Fills one block with the LFO's one-cycle shapes and lends it out through a shared pointer. The
 * constructor works in an order that matters: formulas first, then the fixed entries over them,
 * then each table's closing entry. getShared() builds under a lock, so callers arriving together
 * get the same tables.
 */
#include "LfoTables.h"

#include <cmath>
#include <mutex>

namespace tonequill
{

namespace
{
    constexpr double kTwoPi = 6.283185307179586;
    constexpr double kPi = kTwoPi / 2.0;
    constexpr int kHalf = LfoTables::kTableLength / 2;

    /** Entries that soften a jump: {table, entry, value}. */
    struct FixedEntry
    {
        int table, entry;
        float value;
    };

    constexpr FixedEntry kFixedEntries[] = {
        { LfoTables::fallingRamp, 0, 0.0f },
        { LfoTables::fallingRamp, 1, 0.5f },
        { LfoTables::fallingRamp, 1023, -0.5f },
        { LfoTables::square, 0, 0.0f },
        { LfoTables::square, 1, 0.5f },
        { LfoTables::square, 511, 0.5f },
        { LfoTables::square, 512, 0.0f },
        { LfoTables::square, 513, -0.5f },
        { LfoTables::square, 1023, -0.5f },
    };
}

LfoTables::LfoTables()
{
    // The flat table is not written here: block starts as zeros.
    for (int i = 0; i < kTableLength; ++i)
    {
        const double angle = i * kTwoPi / kTableLength;
        const double t = (double) i / kHalf; // 0 to 2 over the cycle

        block[(size_t) (sine * kTableSize + i)] = (float) std::sin (angle);
        // Starts at its peak: entry 0 gives 1, entry 256 gives 0, entry 512 gives -1.
        block[(size_t) (triangle * kTableSize + i)] = (float) (2.0 * (std::abs (t - 1.0) - 0.5));
        block[(size_t) (fallingRamp * kTableSize + i)] = (float) (1.0 - t);
        block[(size_t) (risingRamp * kTableSize + i)] = (float) (t - 1.0);
        block[(size_t) (square * kTableSize + i)] = angle <= kPi ? 1.0f : -1.0f;
    }

    for (const auto& fixed : kFixedEntries)
        block[(size_t) (fixed.table * kTableSize + fixed.entry)] = fixed.value;

    // After the fixed entries, so that the square's entry 1024 repeats the softened 0, not the
    // formula's 1.
    for (int table = 0; table < kNumTables; ++table)
        block[(size_t) (table * kTableSize + kTableLength)] = block[(size_t) (table * kTableSize)];
}

std::shared_ptr<const LfoTables> LfoTables::getShared()
{
    static std::mutex mutex;
    // Weak, so the tables are freed with their last holder; a later call builds them again.
    static std::weak_ptr<const LfoTables> shared;

    const std::lock_guard<std::mutex> lock (mutex);
    auto tables = shared.lock();

    if (tables == nullptr)
    {
        tables = std::make_shared<const LfoTables>();
        shared = tables;
    }

    return tables;
}

} // namespace tonequill
