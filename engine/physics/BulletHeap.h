#pragma once

#include <cstddef>

namespace engine {

/// Where Bullet's own memory comes from. Bullet makes and frees small arrays while a level runs: a pair
/// of shapes that starts to overlap gets its algorithm, its child pairs and manifolds, and a compound
/// pair walks its trees with a stack it allocates for each test. Freed blocks are kept by size class
/// and handed out again, so that a running level stops going to the heap once its sizes have been seen
/// (a few blocks of each small class are kept from the start).
///
/// Every block is a plain malloc block: a block may be freed by whatever allocator Bullet has when it
/// goes (a test swapping its own counting allocator in), and a block made before the heap was put in
/// is taken back like any other. Sanitizer builds keep nothing, so that every misuse is still caught.
class BulletHeap {
public:
    /// Makes this Bullet's allocator; the first call also puts the first blocks by.
    static void Install();
    /// Tops the kept blocks of each class up to their first number again, once installed: a level
    /// calls it while it waits to start, since its load uses kept blocks up and its run needs more.
    static void Refill();

    /// Called with the size of each block that had to come from the heap (put by or handed out), when
    /// set: a test or a benchmark counts those as allocations (a block handed out again is none).
    /// Sanitizer builds, which keep no blocks, call it for none.
    using MissHook = void (*)(std::size_t size);
    static void SetMissHook(MissHook hook);

    /// Bullet's allocation functions, as installed (also usable directly).
    static void* Allocate(std::size_t size);
    static void Free(void* block);

    /// Blocks that had to come from the heap since the start, those put by included.
    static long long Misses();
    /// Whether freed blocks are kept (false in sanitizer builds).
    static bool Pooled();
};

}  // namespace engine
