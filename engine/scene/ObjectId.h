#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// Generational id of a scene object or component: the serial of the world
/// that made it, a slot in that world's registry and the generation that slot
/// had when the object was made. A stale id resolves to none instead of
/// dangling, and so does an id whose world has ended: world serials are
/// never reused, so slots and generations that repeat in a later world do
/// not make an old id point into it.
struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    std::uint32_t world = 0;

    bool IsNone() const { return generation == 0; }
    /// Slot and generation in one number: unique among the ids of one world
    /// (routine owners and id maps are per world, so they key on this).
    std::uint64_t Packed() const { return (static_cast<std::uint64_t>(generation) << 32) | slot; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    std::size_t operator()(const engine::ObjectId& id) const noexcept {
        return std::hash<std::uint64_t>()(id.Packed() ^ (static_cast<std::uint64_t>(id.world) * 0x9e3779b97f4a7c15ull));
    }
};
