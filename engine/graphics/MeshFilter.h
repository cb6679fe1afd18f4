#pragma once

#include <memory>

#include "engine/graphics/PrimitiveType.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Mesh.h"

namespace engine {

template <class T>
class Fields;

/// The mesh its object's renderer draws: its shared mesh, or when it has
/// none the built-in shape `primitive` names.
class MeshFilter final : public Component {
public:
    static void Describe(Fields<MeshFilter>& f);

    AssetRef<Mesh> sharedMesh;
    PrimitiveType primitive = PrimitiveType::None;
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { sharedMesh.Set(std::move(mesh)); }

    /// The mesh drawn: the shared mesh, else the primitive's, else null.
    const std::shared_ptr<Mesh>& DrawnMesh() const;
};

}  // namespace engine
