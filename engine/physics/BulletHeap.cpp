#include "engine/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>
#include <array>
#include <bit>
#include <cstdlib>
#include <malloc.h>
#include <mutex>

#include "engine/runtime/AddressSanitizer.h"

namespace engine {

namespace {

constexpr bool kPooled = !kAddressSanitizer;

// Classes of 32 bytes to 64 kB, one per power of two; larger blocks always go to the heap.
constexpr int SmallestShift = 5;
constexpr int Classes = 12;
constexpr std::size_t Largest = std::size_t{1} << (SmallestShift + Classes - 1);
// Blocks kept at most per class: many small ones (manifold arrays, child pairs), few large ones.
constexpr std::array<int, Classes> Kept{512, 512, 512, 512, 512, 512, 64, 64, 64, 64, 16, 16};
// Blocks of each class put by at the start and topped up again before a run (about 490 kB in all), so
// that a running level's new pairs are served too: a car meeting a crowd of props or a ramp's
// compound makes a few dozen small arrays in a frame (a pair's algorithm, its child pairs and their
// manifolds).
constexpr std::array<int, Classes> Seeded{512, 256, 512, 64, 64, 96, 16, 8, 8, 8, 0, 0};

struct FreeBlock {
    FreeBlock* next;
};

struct Heap {
    std::mutex mutex;
    std::array<FreeBlock*, Classes> free{};
    std::array<int, Classes> count{};
    long long misses = 0;
    BulletHeap::MissHook hook = nullptr;
    bool installed = false;
};

Heap& TheHeap() {
    static Heap* heap = new Heap;  // never destroyed: Bullet may free into it until the process ends
    return *heap;
}

constexpr std::size_t ClassBytes(int c) { return std::size_t{1} << (SmallestShift + c); }

// The class a request of `size` bytes is served from.
int ClassFor(std::size_t size) {
    if (size <= ClassBytes(0)) return 0;
    return static_cast<int>(std::bit_width(size - 1)) - SmallestShift;
}

// The largest class a block of `usable` bytes can serve; -1 for none. A block of twice the largest
// class or more is not kept: no request it could serve would come to it (a dispatcher's pools of
// several MB, made once for each physics world).
int ClassHolding(std::size_t usable) {
    if (usable < ClassBytes(0) || usable >= 2 * Largest) return -1;
    return static_cast<int>(std::bit_width(usable)) - 1 - SmallestShift;
}

void Keep(Heap& heap, int c, void* block) {
    auto* b = static_cast<FreeBlock*>(block);
    b->next = heap.free[static_cast<std::size_t>(c)];
    heap.free[static_cast<std::size_t>(c)] = b;
    ++heap.count[static_cast<std::size_t>(c)];
}

// Blocks put by come from the heap too: each one is a miss, so that a frame that tops up is seen to
// allocate.
void TopUp(Heap& heap) {
    for (int c = 0; c < Classes; ++c) {
        const auto i = static_cast<std::size_t>(c);
        while (heap.count[i] < Seeded[i]) {
            void* block = std::malloc(ClassBytes(c));
            if (!block) return;
            ++heap.misses;
            if (heap.hook) heap.hook(ClassBytes(c));
            Keep(heap, c, block);
        }
    }
}

}  // namespace

void BulletHeap::Install() {
    Heap& heap = TheHeap();
    {
        std::lock_guard<std::mutex> lock(heap.mutex);
        if (kPooled && !heap.installed) TopUp(heap);
        heap.installed = true;
    }
    btAlignedAllocSetCustom(&BulletHeap::Allocate, &BulletHeap::Free);
}

void BulletHeap::Refill() {
    if (!kPooled) return;
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    if (heap.installed) TopUp(heap);
}

void BulletHeap::SetMissHook(MissHook hook) {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    heap.hook = hook;
}

void* BulletHeap::Allocate(std::size_t size) {
    if (!kPooled) return std::malloc(size ? size : 1);
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    if (size <= Largest) {
        const int c = ClassFor(size);
        if (FreeBlock* b = heap.free[static_cast<std::size_t>(c)]) {
            heap.free[static_cast<std::size_t>(c)] = b->next;
            --heap.count[static_cast<std::size_t>(c)];
            return b;
        }
        size = ClassBytes(c);
    }
    ++heap.misses;
    if (heap.hook) heap.hook(size);
    return std::malloc(size);
}

void BulletHeap::Free(void* block) {
    if (!block) return;
    if (!kPooled) {
        std::free(block);
        return;
    }
    const int c = ClassHolding(malloc_usable_size(block));
    Heap& heap = TheHeap();
    {
        std::lock_guard<std::mutex> lock(heap.mutex);
        if (c >= 0 && heap.count[static_cast<std::size_t>(c)] < Kept[static_cast<std::size_t>(c)]) {
            Keep(heap, c, block);
            return;
        }
    }
    std::free(block);
}

long long BulletHeap::Misses() {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    return heap.misses;
}

bool BulletHeap::Pooled() { return kPooled; }

}  // namespace engine
