#pragma once

// Counts the heap allocations a thread makes while a ScopedAllocationCount is
// alive on it. The counting operator new lives in AllocationCounter.cpp and
// replaces the global one in every test executable that links the support
// library; threads that count nothing pay one thread-local read.

#include <cstddef>

namespace tonequill::test
{

class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount() noexcept;

    std::size_t getCount() const noexcept;

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;
};

} // namespace tonequill::test
