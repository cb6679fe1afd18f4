#include "engine/runtime/HugePageHeap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

#if defined(__GLIBC__)

// Room the heap takes at once: more than a session's objects need, so that they lie in one advised mapping
// (the heap grown later is a mapping of its own, without the advice).
constexpr int kRoom = 256 << 20;
// The top is given back only past this much free, as glibc's own adjusted threshold does at most.
constexpr int kTrimAt = 64 << 20;
// Blocks this size come from the heap (glibc's threshold for a mapping of their own is 128 KiB).
constexpr std::size_t kBlock = 64 << 10;
// Enough of them to use up any free top the heap has before it grows: 128 MiB.
constexpr std::size_t kMostBlocks = 2048;

std::uintptr_t Break() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

bool Advise() {
    // Setting either turns glibc's own adjustment of its thresholds off: the trim threshold is set to what
    // that adjustment reaches at most, and blocks of 128 KiB and more keep mappings of their own.
    if (mallopt(M_TOP_PAD, kRoom) == 0 || mallopt(M_TRIM_THRESHOLD, kTrimAt) == 0) return false;
    // Blocks are taken until the heap grows, by its room; what comes next is made where the first of them
    // lay and above it.
    std::vector<void*> blocks;
    blocks.reserve(kMostBlocks);
    const std::uintptr_t before = Break();
    std::uintptr_t from = before;
    while (blocks.size() < kMostBlocks && Break() == before) {
        void* block = std::malloc(kBlock);
        if (!block) break;
        blocks.push_back(block);
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        // Not from the heap below the break: another allocator (a sanitizer's) serves this process.
        if (at >= before) break;
        from = std::min(from, at);
    }
    const bool grew = Break() != before;
    for (void* block : blocks) std::free(block);
    // Read after the frees, which may have given a little of the top back.
    const std::uintptr_t top = Break();
    if (!grew || top <= from) return false;
    from &= ~(static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)) - 1);
    return madvise(reinterpret_cast<void*>(from), top - from, MADV_HUGEPAGE) == 0;
}

#else

bool Advise() { return false; }

#endif

}  // namespace

bool HugePageHeap::Enable() {
    static const bool enabled = Advise();
    return enabled;
}

}  // namespace engine
