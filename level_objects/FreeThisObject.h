#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

/// A piece mounted on a car (or a loose piece with `notInCar`) that comes
/// loose when a car, a wrecking ball or a loose car part strikes it.
class FreeThisObject : public engine::Behaviour {
public:
    static void Describe(engine::Fields<FreeThisObject>& f) { f("notInCar", &FreeThisObject::notInCar); }

    bool notInCar = false;
    bool hascollided = false;
    float timeSinceCollision = 0;
    bool hasdestroyedall = false;

    // Engine contact calls; public so that a contact can be handed on.
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr float CleanUpTime = 5;
    engine::Ref<engine::Transform> carRoot_;
};
