#include "AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <malloc.h>

// In a plain build the counter takes the C library's allocation functions
// over: each counts and then calls glibc's own (its __libc_ entry points),
// and operator new reaches them through malloc. Under AddressSanitizer or
// ThreadSanitizer those functions belong to the sanitizer, which calls the
// hooks installed here on every allocation and free instead (but for the
// aligned ones under ThreadSanitizer, see below).

namespace
{
    // Initial-exec: reading them never calls into the dynamic loader, which may allocate.
    [[gnu::tls_model ("initial-exec")]] thread_local bool counting = false;
    [[gnu::tls_model ("initial-exec")]] thread_local std::size_t calls = 0;

    void count() noexcept
    {
        if (counting)
            ++calls;
    }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

// The sanitizers' runtime has it; GCC ships no header that declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));

namespace
{
    void countAllocation (const volatile void*, std::size_t) { count(); }
    void countFree (const volatile void* p)                  { if (p != nullptr) count(); }

    [[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (countAllocation, countFree);
}

#if defined(__SANITIZE_THREAD__)

// ThreadSanitizer calls no hook for the aligned allocations: they are counted
// on their way to its own functions.
extern "C"
{
    void* __interceptor_aligned_alloc (std::size_t, std::size_t);
    int __interceptor_posix_memalign (void**, std::size_t, std::size_t);
    void* __interceptor_memalign (std::size_t, std::size_t);
    void* __interceptor_valloc (std::size_t);
    void* __interceptor_pvalloc (std::size_t);

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept     { count(); return __interceptor_aligned_alloc (alignment, size); }
    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        count();
        return __interceptor_posix_memalign (result, alignment, size);
    }
    void* memalign (std::size_t alignment, std::size_t size) noexcept          { count(); return __interceptor_memalign (alignment, size); }
    void* valloc (std::size_t size) noexcept                                   { count(); return __interceptor_valloc (size); }
    void* pvalloc (std::size_t size) noexcept                                  { count(); return __interceptor_pvalloc (size); }
}

#endif

#else

extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void* __libc_valloc (std::size_t);
    void* __libc_pvalloc (std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size) noexcept                            { count(); return __libc_malloc (size); }
    void* calloc (std::size_t count_, std::size_t size) noexcept        { count(); return __libc_calloc (count_, size); }
    void* realloc (void* p, std::size_t size) noexcept                  { count(); return __libc_realloc (p, size); }
    void* memalign (std::size_t alignment, std::size_t size) noexcept   { count(); return __libc_memalign (alignment, size); }
    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept { count(); return __libc_memalign (alignment, size); }
    void* valloc (std::size_t size) noexcept                            { count(); return __libc_valloc (size); }
    void* pvalloc (std::size_t size) noexcept                           { count(); return __libc_pvalloc (size); }

    void free (void* p) noexcept
    {
        if (p != nullptr)
            count();

        __libc_free (p);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        // A power of two and a multiple of a pointer's size, as the C library asks.
        if (alignment == 0 || alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        count();
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;

        *result = p;
        return 0;
    }
}

#endif

namespace tonequill::test
{

ScopedAllocationCount::ScopedAllocationCount() noexcept
{
    calls = 0;
    counting = true;
}

ScopedAllocationCount::~ScopedAllocationCount() noexcept
{
    counting = false;
}

std::size_t ScopedAllocationCount::getCount() const noexcept
{
    return calls;
}

} // namespace tonequill::test
