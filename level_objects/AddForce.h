#pragma once

#include <vector>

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

/// Pushes the entering car once per entry (or once per checkpoint) along
/// its direction's forward axis, and the listed bodies at every entry.
class AddForce : public engine::Behaviour {
public:
    static void Describe(engine::Fields<AddForce>& f) {
        f("direction", &AddForce::direction);
        f("force", &AddForce::force);
        f("AddForceTo", &AddForce::AddForceTo);
        f("AddForceToPlayer", &AddForce::AddForceToPlayer);
        f("CanGiveForceOnlyOncePerCheckpoint", &AddForce::CanGiveForceOnlyOncePerCheckpoint);
        f("includeAIcars", &AddForce::includeAIcars);
    }

    engine::Ref<engine::Transform> direction;
    float force = 0;
    std::vector<engine::Ref<engine::Rigidbody>> AddForceTo;
    bool AddForceToPlayer = true;
    bool CanGiveForceOnlyOncePerCheckpoint = false;
    bool includeAIcars = false;

    bool isPlayerInside = false;
    bool hasGivenForce = false;

    /// The player's car, or with includeAIcars any car.
    bool ShouldTrigger(const engine::Collider& collider) const;
    void OnCheckpoint();

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
