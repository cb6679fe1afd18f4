#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

/// A police light: a sprite that pulses (full, down to nothing, up again,
/// twice a second) and grows as it brightens, always facing the camera that
/// was the main camera when it started.
class PoliceFlash : public engine::Behaviour {
public:
    static void Describe(engine::Fields<PoliceFlash>& f) {
        f("opacityDir", &PoliceFlash::opacityDir);
        f("opacity", &PoliceFlash::opacity);
    }

    engine::Ref<engine::Transform> target;
    engine::Vector3 origScale;
    float opacityDir = 1;
    float opacity = 1;

    /// The sprite's own material (a copy of its first), coloured each frame.
    engine::Material* Sprite() const { return sprite_.get(); }
    /// Its own material made now, for a light that waits hidden with its car: its start then makes none.
    void PrepareSprite();

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    std::shared_ptr<engine::Material> sprite_;
    engine::Color tint_ = engine::Color(1, 1, 1, 1);
};
