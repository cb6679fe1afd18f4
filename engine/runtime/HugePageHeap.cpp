#include "engine/runtime/HugePageHeap.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <thread>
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
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// Older C library headers lack it; kernels before 6.1 refuse it.
constexpr int kCollapse = 25;  // MADV_COLLAPSE

// Where the heap's room starts, once taken; zero until then, and when the pages are not to be gathered.
std::atomic<std::uintptr_t> gatherFrom{0};
// Settle's requests, and where the part in use ended at the latest: trivially destroyed, so the heap's
// thread may still wait on them while the process ends.
std::atomic<unsigned> requests{0};
std::atomic<std::uintptr_t> gatherTo{0};

std::uintptr_t Break() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

// Below the heap's free top, which is left as it is: gathering clears and keeps every page of a huge one,
// and most of the room may never be used.
std::uintptr_t UsedTop() { return Break() - mallinfo2().keepcost; }

bool Gather(std::uintptr_t from, std::uintptr_t to) {
    bool any = false;
    for (std::uintptr_t at = (from + kHugePage - 1) & ~(kHugePage - 1); at + kHugePage <= to; at += kHugePage) {
        // One at a time: a page the kernel cannot gather now leaves the others to be.
        any = madvise(reinterpret_cast<void*>(at), kHugePage, kCollapse) == 0 || any;
    }
    return any;
}

bool KernelGathers(std::uintptr_t at) {
    // The advice is checked before the length: none at all tells whether the kernel knows it.
    return madvise(reinterpret_cast<void*>(at), 0, kCollapse) == 0;
}

void GatherOnRequest() {
    unsigned taken = 0;
    for (;;) {
        requests.wait(taken);
        taken = requests.load();
        Gather(gatherFrom.load(), gatherTo.load());
    }
}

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
    if (KernelGathers(from)) {
        gatherFrom = from;
        std::thread(GatherOnRequest).detach();
        return true;
    }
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

void HugePageHeap::Settle() {
#if defined(__GLIBC__)
    if (gatherFrom.load() == 0) return;
    // Read here: the break is the game thread's to move.
    gatherTo = UsedTop();
    requests.fetch_add(1);
    requests.notify_one();
#endif
}

bool HugePageHeap::SettleNow() {
#if defined(__GLIBC__)
    const std::uintptr_t from = gatherFrom.load();
    return from != 0 && Gather(from, UsedTop());
#else
    return false;
#endif
}

}  // namespace engine
