#pragma once

// Replaces the global allocation functions with ones that count, so a test
// can assert that steady frames allocate nothing. Include it in exactly one
// source file of a test program. Every form is replaced (nothrow and array
// forms too: the standard library uses them, e.g. stable_sort's buffer), so
// allocations and releases always pair up under the sanitizers.
#include "AllocationCounter.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* p = test_support::CountedAllocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = test_support::CountedAllocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return test_support::CountedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return test_support::CountedAllocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
