#pragma once

#include <cstdint>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/scene/Mesh.h"

namespace engine {

/// A collider shaped by a mesh: its convex hull when `convex`, else its
/// triangles (which only static colliders and kinematic bodies may use; on a
/// moving body such a collider acts as its hull). Like the usual engine, the
/// collider copies the mesh when it is assigned: edit the mesh, then assign
/// it again.
class MeshCollider final : public Collider {
public:
    static void Describe(Fields<MeshCollider>& f);
    ColliderShape Shape() const override;

    /// Assigns the mesh (again), so that the physics re-reads it.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    AssetRef<Mesh> sharedMesh;
    bool convex = false;

private:
    std::uint64_t revision_ = 0;
};

}  // namespace engine
