#pragma once

#include <cstddef>

namespace engine {

/// Where components live in memory. Components of one class are the same
/// size, so carving them from per-size slabs keeps each class's instances
/// side by side, and the per-frame lists walk memory in order instead of
/// hopping over the heap. Main thread only, like the rest of the scene.
/// Sanitizer builds use the plain heap so that every misuse is still caught.
class ComponentPool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size);
    /// False in sanitizer builds, where every component is a heap allocation of its own.
    static bool Pooled();
};

}  // namespace engine
