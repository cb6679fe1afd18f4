#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"

namespace engine {
class Material;
template <class T>
class Fields;
}  // namespace engine

/// A flash of lightning: its texture runs down and it widens every frame,
/// starting over at its first width once it has grown past the limit.
class LightningAnim : public engine::Behaviour {
public:
    static void Describe(engine::Fields<LightningAnim>& f);

    float speedY = 0.1f;
    float scaleChange = 0.05f;
    float scaleChangeLimit = 2.5f;

    const engine::Material* MaterialInUse() const { return material_.get(); }

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> material_;
    float startScaleX_ = 1;
};
