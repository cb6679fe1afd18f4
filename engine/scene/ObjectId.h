#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// Generational id of a scene object or component: a slot in the world's
/// registry and the generation that slot had when the object was made. A
/// stale id resolves to none instead of dangling.
struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    bool IsNone() const { return generation == 0; }
    std::uint64_t Packed() const { return (static_cast<std::uint64_t>(generation) << 32) | slot; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    std::size_t operator()(const engine::ObjectId& id) const noexcept {
        return std::hash<std::uint64_t>()(id.Packed());
    }
};
