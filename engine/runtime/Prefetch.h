#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// Asks the caches for every line of the `bytes` bytes from `at`: a walk that reads scattered objects asks
/// for those a few steps ahead, so that their misses overlap instead of coming one after another.
/// Prefetches never fault, so a stale or null address costs nothing but the request.
///
/// Always inlined: GCC takes a function whose only work is prefetching for one without effects, and drops
/// the calls to it (tests/engine/runtime/PrefetchTest.cpp looks for the instructions in a caller).
[[gnu::always_inline]] inline void PrefetchBytes(const void* at, std::size_t bytes) {
    if (!at || bytes == 0) return;
    constexpr std::size_t kLine = 64;
    const std::size_t offset = reinterpret_cast<std::uintptr_t>(at) & (kLine - 1);
    const char* first = static_cast<const char*>(at) - offset;
    const std::size_t lines = (offset + bytes + kLine - 1) / kLine;
    for (std::size_t k = 0; k < lines; ++k) __builtin_prefetch(first + k * kLine);
}

/// Every line of `*object`.
template <class T>
[[gnu::always_inline]] inline void PrefetchObject(const T* object) {
    PrefetchBytes(object, sizeof(T));
}

}  // namespace engine
