#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine {

class Mesh;

/// What a collider contributes to the physics, in its object's local units
/// (before the object's scale). The physics rebuilds a shape when this changes.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, ConvexMesh, TriangleMesh };

    Kind kind = Kind::None;
    Vector3 center;
    Vector3 size;       ///< box: full size
    float radius = 0;   ///< sphere, capsule
    float height = 0;   ///< capsule: full height, caps included
    int direction = 1;  ///< capsule: 0 = x, 1 = y, 2 = z
    const Mesh* mesh = nullptr;
    std::uint64_t meshRevision = 0;  ///< bumped when the mesh is assigned again

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

}  // namespace engine
