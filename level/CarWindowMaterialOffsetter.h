#pragma once

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Material;
template <class T>
class Fields;
}  // namespace engine

/// Scrolls the reflection in a car's windows with the car's x during a run.
class CarWindowMaterialOffsetter : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarWindowMaterialOffsetter>& f);

    static constexpr float kScrollPerMetre = -0.05f;

    engine::AssetRef<engine::Material> material;

protected:
    void Start() override;
    void Update() override;
};
