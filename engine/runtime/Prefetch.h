#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// Asks the caches for every line of the `bytes` bytes from `at`: a walk that reads scattered objects asks
/// for those a few steps ahead, so that their misses overlap instead of coming one after another.
/// Prefetches never fault, so a stale or null address costs nothing but the request.
inline void PrefetchBytes(const void* at, std::size_t bytes) {
    if (!at || bytes == 0) return;
    constexpr std::uintptr_t kLine = 64;
    const auto start = reinterpret_cast<std::uintptr_t>(at);
    const std::uintptr_t last = (start + bytes - 1) & ~(kLine - 1);
    for (std::uintptr_t line = start & ~(kLine - 1); line <= last; line += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

/// Every line of `*object`.
template <class T>
void PrefetchObject(const T* object) {
    PrefetchBytes(object, sizeof(T));
}

}  // namespace engine
