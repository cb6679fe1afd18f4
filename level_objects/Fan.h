#pragma once

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

/// Wind: pushes the player's car along its direction every frame while the car is inside.
class Fan : public engine::Behaviour {
public:
    static void Describe(engine::Fields<Fan>& f) {
        f("Force", &Fan::Force);
        f("Direction", &Fan::Direction);
    }

    /// Push per second, as an acceleration.
    float Force = 10;
    engine::Ref<engine::Transform> Direction;

    bool isPlayerIn = false;
    engine::Ref<engine::Rigidbody> rb;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
