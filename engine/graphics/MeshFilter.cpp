/*
 * Chooses the mesh to draw, where an assigned shared mesh always takes precedence over the
 * built-in primitive.
 */
#include "engine/graphics/MeshFilter.h"

#include "engine/graphics/PrimitiveMeshes.h"
#include "engine/scene/Fields.h"

namespace engine {

void MeshFilter::Describe(Fields<MeshFilter>& f) {
    f("sharedMesh", &MeshFilter::sharedMesh);
    f("primitive", &MeshFilter::primitive);
}

const std::shared_ptr<Mesh>& MeshFilter::DrawnMesh() const {
    if (sharedMesh) return sharedMesh.Shared();
    return PrimitiveMeshes::Get(primitive);
}

}  // namespace engine
