#pragma once

#include <memory>

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

/// A renderer's first material made its own: a copy that the renderer then
/// draws with, so that changing it changes no other object. Null without one.
class OwnMaterial {
public:
    static std::shared_ptr<engine::Material> Of(engine::MeshRenderer* renderer);
};
