/*
 * Serves component memory from slabs, each cut into blocks of one size class. Allocate takes the
 * class's last freed block first, then the next unused piece of its current slab, and only then a
 * new slab. Free must get the size that Allocate got, because the size alone picks the free list
 * or the heap. Slabs are kept until the program ends.
 */
#include "engine/scene/ComponentPool.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

#include "engine/runtime/AddressSanitizer.h"

namespace engine {

namespace {

constexpr bool kPooled = !kAddressSanitizer;

constexpr std::size_t Granule = 16;
constexpr std::size_t LargestPooled = 1024;
constexpr std::size_t SlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* bump = nullptr;
    char* end = nullptr;
};

struct Pools {
    std::array<SizeClass, LargestPooled / Granule + 1> classes{};
    std::vector<std::unique_ptr<char[]>> slabs;
};

Pools& ThePools() {
    static Pools pools;
    return pools;
}

// Rounds up: 40 bytes give class 3, a 48-byte block; 1024 gives class 64, hence the extra array
// element.
std::size_t ClassOf(std::size_t size) { return (size + Granule - 1) / Granule; }

}  // namespace

void* ComponentPool::Allocate(std::size_t size) {
    if (!kPooled || size > LargestPooled) return ::operator new(size);
    Pools& pools = ThePools();
    SizeClass& c = pools.classes[ClassOf(size)];
    if (c.free) {
        FreeBlock* block = c.free;
        c.free = block->next;
        return block;
    }
    const std::size_t blockSize = ClassOf(size) * Granule;
    if (c.bump == nullptr || c.bump + blockSize > c.end) {
        pools.slabs.push_back(std::make_unique<char[]>(SlabBytes));
        c.bump = pools.slabs.back().get();
        c.end = c.bump + SlabBytes;
    }
    void* p = c.bump;
    c.bump += blockSize;
    return p;
}

bool ComponentPool::Pooled() { return kPooled; }

void ComponentPool::Free(void* p, std::size_t size) {
    if (!p) return;
    if (!kPooled || size > LargestPooled) {
        ::operator delete(p);
        return;
    }
    SizeClass& c = ThePools().classes[ClassOf(size)];
    // The link overwrites the dead object's first bytes, so the free list needs no memory of its
    // own.
    auto* block = static_cast<FreeBlock*>(p);
    block->next = c.free;
    c.free = block;
}

}  // namespace engine
