#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "level_objects/ITriggerable.h"

class CarController;
namespace engine {
class Collider;
class Transform;
}  // namespace engine

/// A board that tilts under the player's car, faster the farther the car is
/// from its pivot, up to MaxAngle either way, and levels out again once the
/// car is off it. Its trigger may lie on another object (TriggerForward).
class Seesaw : public engine::Behaviour, public ITriggerable {
public:
    static constexpr engine::FieldLimit Limits[] = {
        {"RotatingSpeed", -1e4, 1e4},
        {"MassFactor", 1e-3, 1e6},
        {"MaxAngle", 0, 180},
    };
    static void Describe(engine::Fields<Seesaw>& f) {
        f("Board", &Seesaw::Board)("ShouldAimToEquilibrium", &Seesaw::ShouldAimToEquilibrium);
        f("RotatingSpeed", &Seesaw::RotatingSpeed)("MassFactor", &Seesaw::MassFactor);
        f("MaxAngle", &Seesaw::MaxAngle)("AngleToRotate", &Seesaw::AngleToRotate);
    }

    engine::Ref<engine::Transform> Board;
    bool ShouldAimToEquilibrium = true;
    float RotatingSpeed = 1;
    float MassFactor = 1;
    float MaxAngle = 30;
    engine::Vector3 AngleToRotate{0, 0, 1};

    bool isPlayerInside = false;
    bool isInEquilibrium = true;
    float currentAngle = 0;
    engine::Vector3 origo;

    /// The board's present place becomes the pivot; the board then levels out.
    void ForceResetValues();
    void SetAngle(float angle);
    CarController* Player() const;
    void ResetValues();

    void TriggerEnter(engine::Collider& other) override;
    void TriggerExit(engine::Collider& other) override;
    void OnTriggerEnter(engine::Collider& other) override { TriggerEnter(other); }
    void OnTriggerExit(engine::Collider& other) override { TriggerExit(other); }

protected:
    void Start() override;
    void Update() override;
};
