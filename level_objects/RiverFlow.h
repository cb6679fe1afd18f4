#pragma once

#include <memory>

#include "engine/graphics/Material.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

/// Running water: its texture slides along x every frame.
class RiverFlow : public engine::Behaviour {
public:
    static void Describe(engine::Fields<RiverFlow>& f);

    float speedX = 0.1f;
    /// When empty, a copy of its own renderer's material.
    engine::AssetRef<engine::Material> riverMat;

    const engine::Material* MaterialInUse() const { return material_.get(); }

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> material_;
};
