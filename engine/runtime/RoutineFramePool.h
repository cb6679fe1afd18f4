#pragma once

#include <cstddef>

namespace engine {

/// Storage for the frames of routines. A routine's frame is made each time
/// it is started; the pool keeps the storage of ended ones by size and
/// hands it out again, so a routine started over and over (a camera's blend,
/// a timed hide) allocates only the first time. Frames above MaxPooledBytes
/// go straight to the heap. Main thread only, as routines are.
class RoutineFramePool {
public:
    /// Sizes are rounded up to this many bytes: one free list per multiple.
    static constexpr std::size_t Granule = 64;
    static constexpr std::size_t MaxPooledBytes = 4096;

    static void* Allocate(std::size_t bytes);
    static void Free(void* frame, std::size_t bytes) noexcept;
    /// Frames held for reuse (a test's look into the pool).
    static std::size_t IdleCount();
};

}  // namespace engine
