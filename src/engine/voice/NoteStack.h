#pragma once

// The notes held down, newest first, for mono and legato playing: releasing
// the newest note falls back to the one held before it. Fixed capacity, so the
// audio thread never allocates; when full, the oldest entry is dropped.

#include <array>

namespace tonequill
{

class NoteStack
{
public:
    static constexpr int kCapacity = 128;

    void push (int note) noexcept
    {
        if (size == kCapacity)
            --size; // drop the oldest

        for (int i = size; i > 0; --i)
            notes[(size_t) i] = notes[(size_t) (i - 1)];

        notes[0] = note;
        ++size;
    }

    bool isEmpty() const noexcept     { return size == 0; }
    int getSize() const noexcept      { return size; }
    int front() const noexcept        { return size > 0 ? notes[0] : -1; }
    int operator[] (int i) const noexcept { return notes[(size_t) i]; }

    void popFront() noexcept
    {
        if (size == 0)
            return;

        for (int i = 1; i < size; ++i)
            notes[(size_t) (i - 1)] = notes[(size_t) i];

        --size;
    }

    /** Removes every entry equal to the note. */
    void removeAll (int note) noexcept
    {
        int kept = 0;
        for (int i = 0; i < size; ++i)
            if (notes[(size_t) i] != note)
                notes[(size_t) kept++] = notes[(size_t) i];

        size = kept;
    }

    void clear() noexcept { size = 0; }

private:
    std::array<int, kCapacity> notes {};
    int size = 0;
};

} // namespace tonequill
