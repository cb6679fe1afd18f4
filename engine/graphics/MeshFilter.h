#pragma once

#include <memory>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Mesh.h"

namespace engine {

template <class T>
class Fields;

/// The mesh its object's renderer draws.
class MeshFilter final : public Component {
public:
    static void Describe(Fields<MeshFilter>& f);

    AssetRef<Mesh> sharedMesh;
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { sharedMesh.Set(std::move(mesh)); }
};

}  // namespace engine
