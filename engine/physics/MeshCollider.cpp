/*
 * Describes a mesh to the physics as a ColliderShape holding a plain pointer, the kind of shape
 * and a revision that grows with each assignment.
 */
#include "engine/physics/MeshCollider.h"

#include <utility>

#include "engine/scene/Fields.h"

namespace engine {

void MeshCollider::Describe(Fields<MeshCollider>& f) {
    f.Base<Collider>();
    f("sharedMesh", &MeshCollider::sharedMesh);
    f("convex", &MeshCollider::convex);
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    const Mesh* mesh = sharedMesh.Get();
    // A hull needs only vertices, triangles are needed otherwise; without them the default
    // ColliderShape goes back.
    if (!mesh || mesh->VertexCount() == 0 || (!convex && mesh->Triangles().empty())) return s;
    s.kind = convex ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::TriangleMesh;
    s.mesh = mesh;
    s.meshRevision = revision_;
    return s;
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh.Set(std::move(mesh));
    // Assigning the same edited mesh leaves the pointer equal, so only this count shows that it
    // must be read again.
    ++revision_;
}

}  // namespace engine
