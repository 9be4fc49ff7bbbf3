#pragma once

// Counts the calls a thread makes to the heap (allocations of every kind:
// operator new, malloc, calloc, realloc and the aligned forms, and their
// frees) while a ScopedAllocationCount is alive on it. JUCE's containers
// allocate with malloc and realloc, so the count sees them as it sees
// operator new. The counting lives in AllocationCounter.cpp, in every test
// executable that links the support library; threads that count nothing pay
// one thread-local read per call.

#include <cstddef>

namespace tonequill::test
{

class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount() noexcept;

    /** Allocations, reallocations and frees since construction, on this thread. */
    std::size_t getCount() const noexcept;

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;
};

} // namespace tonequill::test
