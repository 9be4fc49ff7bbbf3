#pragma once

// The oscillators' band-limited single-cycle tables: for each of the 88 piano
// keys a sawtooth, the same sawtooth negated (the pulse is a saw plus a
// shifted negated saw) and a triangle, each holding only the harmonics that
// stay below 22 kHz at that key, plus one sine table. Every table has 1025
// entries, the last repeating the first, so that reading entries i and i + 1
// never wraps. Tables follow each other without gaps in one block.
//
// Built once (loader thread) and immutable afterwards: any number of voices
// and engines read one block from any thread without locking.

#include <memory>
#include <vector>

namespace tonequill
{

class SynthWavetables
{
public:
    static constexpr int kTableLength = 1024;                // positions in one cycle
    static constexpr int kTableSize = kTableLength + 1;      // floats per table
    static constexpr int kNumKeys = 88;                      // key 0 is MIDI note 21
    static constexpr int kBankSize = kNumKeys * kTableSize;  // floats per bank
    static constexpr float kRadiansPerPosition = 0.0061359233f; // 2 pi / 1024
    static constexpr int kReadPadding = 3;                   // zeros after the last table: a reader
                                                             // may load four floats from entry 1023

    enum Bank { sawBank = 0, negatedSawBank = 1, triangleBank = 2, kNumBanks = 3 };

    /** Computes every table. Loader thread; takes a few milliseconds. */
    SynthWavetables();

    /** The block every engine of the process shares, built on first use (loader
        thread) and freed when the last holder lets go. */
    static std::shared_ptr<const SynthWavetables> getShared();

    /** Number of harmonics in the tables of a key: the integer part of 22000 / its fundamental. */
    static int getHarmonicCount (int key) noexcept;

    /** The first table of a bank; the table of key k starts kTableSize x k floats later. */
    const float* getBank (int bank) const noexcept { return block.data() + (size_t) (bank * kBankSize); }

    const float* getTable (int bank, int key) const noexcept { return getBank (bank) + key * kTableSize; }

    const float* getSine() const noexcept { return block.data() + (size_t) (kNumBanks * kBankSize); }

private:
    std::vector<float> block;
};

} // namespace tonequill
