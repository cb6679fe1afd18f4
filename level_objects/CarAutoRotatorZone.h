#pragma once

#include "engine/math/Quaternion.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "vehicles/CarController.h"
namespace engine {
class Collider;
}

/// Once the entering car is in the air, turns it within a set time to a set
/// angle against the level path, and points the player at a flip button
/// meanwhile. A flip button held ends the turn; the zone works once per checkpoint.
class CarAutoRotatorZone : public engine::Behaviour {
public:
    /// The turn may not end on a touch this soon after lift-off (s).
    static constexpr float LandingGrace = 0.3f;

    static constexpr engine::FieldLimit Limits[] = {
        {"TargetAngle", -3600, 3600},
        {"TimeToReachTheTargetAngle", 1e-3, 1e3},
    };
    static void Describe(engine::Fields<CarAutoRotatorZone>& f) {
        f("TargetAngle", &CarAutoRotatorZone::TargetAngle);
        f("TimeToReachTheTargetAngle", &CarAutoRotatorZone::TimeToReachTheTargetAngle);
        f("encouragedPedalIsBackwardPedal", &CarAutoRotatorZone::encouragedPedalIsBackwardPedal);
    }

    float TargetAngle = -30;
    float TimeToReachTheTargetAngle = 1;
    bool encouragedPedalIsBackwardPedal = false;

    bool isRotatingCar = false;
    bool hasFinished = false;
    bool hasLifted = false;
    engine::Ref<CarController> car;
    engine::Quaternion startRotation, midRotation, targetRotation;
    float timer = 0;

    /// The signed angle from the car's forward to its path direction about its right axis (degrees).
    float CurrentAngle() const;
    void OnCheckoint();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void Finish();
};
