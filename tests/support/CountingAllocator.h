#pragma once

// Replaces the global allocation functions with ones that count, so a test
// can assert that steady frames allocate nothing. Include it in exactly one
// source file of a test program. Every form is replaced (nothrow and array
// forms too: the standard library uses them, e.g. stable_sort's buffer), so
// allocations and releases always pair up under the sanitizers.
#include <atomic>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace test_support {

inline std::atomic<long long>& AllocationCount() {
    static std::atomic<long long> count{0};
    return count;
}

/// While set, every allocation prints its call stack to standard error: a
/// benchmark sets it around the frames that must not allocate, to say where
/// one does (resolve the addresses with addr2line).
inline std::atomic<bool>& TraceAllocations() {
    static std::atomic<bool> on{false};
    return on;
}

inline void* CountedAllocate(std::size_t size) {
    AllocationCount().fetch_add(1, std::memory_order_relaxed);
    if (TraceAllocations().exchange(false, std::memory_order_relaxed)) {
        // Off while it prints: the stack walk must not trace itself.
        void* frames[48];
        const int depth = backtrace(frames, 48);
        static const char header[] = "---- allocation\n";
        if (write(2, header, sizeof header - 1) < 0) {
        }
        backtrace_symbols_fd(frames, depth, 2);
        TraceAllocations().store(true, std::memory_order_relaxed);
    }
    return std::malloc(size ? size : 1);
}

}  // namespace test_support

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
