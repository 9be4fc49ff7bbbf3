#pragma once

// One small value that a single writer thread publishes and a reader thread
// (the audio thread) reads without ever waiting. The writer marks the value
// busy while it changes it; a reader that meets a busy or changing value
// keeps the copy it read last time. The words are atomics, so no reader ever
// sees a torn word and the race detector sees no race.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace tonequill
{

template <typename Value>
class SeqLockedValue
{
    static_assert (std::is_trivially_copyable_v<Value>);
    static constexpr std::size_t numWords = (sizeof (Value) + sizeof (std::uint64_t) - 1) / sizeof (std::uint64_t);

public:
    /** The one writer thread. */
    void store (const Value& value) noexcept
    {
        std::array<std::uint64_t, numWords> copy {};
        std::memcpy (copy.data(), static_cast<const void*> (&value), sizeof (Value));

        // Each word's release store keeps the busy mark before it; a reader
        // that sees a new word therefore sees the mark when it checks again.
        const auto version = sequence.load (std::memory_order_relaxed);
        sequence.store (version + 1, std::memory_order_relaxed);

        for (std::size_t i = 0; i < numWords; ++i)
            words[i].store (copy[i], std::memory_order_release);

        sequence.store (version + 2, std::memory_order_release);
    }

    /** Any thread, never waits: returns false, leaving value alone, while the writer is busy. */
    bool tryLoad (Value& value) const noexcept
    {
        const auto before = sequence.load (std::memory_order_acquire);
        if ((before & 1) != 0)
            return false;

        std::array<std::uint64_t, numWords> copy {};
        for (std::size_t i = 0; i < numWords; ++i)
            copy[i] = words[i].load (std::memory_order_acquire);

        if (sequence.load (std::memory_order_relaxed) != before)
            return false;

        std::memcpy (static_cast<void*> (&value), copy.data(), sizeof (Value));
        return true;
    }

private:
    std::atomic<std::uint32_t> sequence { 0 };
    std::array<std::atomic<std::uint64_t>, numWords> words {};
};

} // namespace tonequill
