#pragma once

#include <memory>

#include "engine/graphics/PrimitiveType.h"
#include "engine/scene/Mesh.h"

namespace engine {

/// The meshes of the built-in shapes, with normals and texture coordinates,
/// each built the first time it is asked for and then shared by every user.
/// They must not be changed.
class PrimitiveMeshes {
public:
    /// Null for None and for values outside the enum.
    static const std::shared_ptr<Mesh>& Get(PrimitiveType type);
    /// A new mesh of that shape, for users that want to change their copy.
    static std::shared_ptr<Mesh> Build(PrimitiveType type);
};

}  // namespace engine
