#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class Light;
template <class T>
class Fields;
}  // namespace engine

/// Sets the strength (and, with `LightDirection`, the direction) of every
/// enabled game sun while it lives, and puts each one back as it found it.
class LightingAdjust : public engine::Behaviour {
public:
    static void Describe(engine::Fields<LightingAdjust>& f);

    engine::Ref<engine::GameObject> LightDirection;
    float lightIntensity = 1.22f;
    /// The last light handled.
    engine::Ref<engine::Light> directionalLight;
    engine::Quaternion originalDirectionOfLight;
    float originalIntensity = 1.5f;

    struct Changed {
        engine::Ref<engine::Light> light;
        float intensity = 0;
        engine::Quaternion rotation;
    };
    const std::vector<Changed>& ChangedLights() const { return changed_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<Changed> changed_;
};
