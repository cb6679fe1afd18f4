#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
template <class T>
class Fields;
}  // namespace engine

/// A trigger that pushes its listed objects when a train enters it (the train
/// scattering what stands on its track).
class AddForceToObject : public engine::Behaviour {
public:
    static constexpr engine::FieldLimit Limits[] = {{"force", -1e5, 1e5}};
    static void Describe(engine::Fields<AddForceToObject>& f);

    engine::Ref<engine::Transform> direction;
    float force = 100;
    std::vector<engine::Ref<engine::GameObject>> ObjectsToForce;

    void OnTriggerEnter(engine::Collider& other) override;
};
