#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

/// Scenery that becomes a physical body while the player's car is at it
/// (crates to tumble) and freezes again once it has come to rest after the car left.
class AddTemporaryRigidbody : public engine::Behaviour {
public:
    /// Slower than this the object counts as resting (m/s).
    static constexpr float RestSpeed = 0.5f;
    /// How long it must rest before it freezes (s).
    static constexpr float RestTime = 1;

    static constexpr engine::FieldLimit Limits[] = {
        {"Mass", 1e-3, 1e5},
        {"ForceOnTrigger", -1e7, 1e7},
    };
    static void Describe(engine::Fields<AddTemporaryRigidbody>& f) {
        f("Mass", &AddTemporaryRigidbody::Mass)("AddForceOnTrigger", &AddTemporaryRigidbody::AddForceOnTrigger);
        f("ForceOnTrigger", &AddTemporaryRigidbody::ForceOnTrigger);
        f.Method("SetShouldDestroy", &AddTemporaryRigidbody::SetShouldDestroy);
    }

    float Mass = 1;
    bool AddForceOnTrigger = false;
    engine::Vector3 ForceOnTrigger;

    engine::Vector3 initialPosition;
    engine::Quaternion initialRotation;
    bool doesCurrentlyHaveRigidbody = false;
    engine::Ref<engine::Rigidbody> rigidbody;
    bool shouldDestroyRigidbody = false;
    double lastMovingTime = 0;

    void SetShouldDestroy();
    void OnCheckPoint();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Start() override;
    void Update() override;

private:
    void AddBody();
    void RemoveBody();
};
