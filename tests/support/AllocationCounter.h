#pragma once

// The allocation counter and tracer of CountingAllocator.h, for the other
// sources of a test program (only one source includes CountingAllocator.h).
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

/// Counts one allocation (and traces it while tracing is on). Also the hook for allocations that
/// another allocator makes: `engine::BulletHeap::SetMissHook(&test_support::CountAllocation)`.
inline void CountAllocation(std::size_t = 0) {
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
}

inline void* CountedAllocate(std::size_t size) {
    CountAllocation();
    return std::malloc(size ? size : 1);
}

}  // namespace test_support
