#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

class ParentCarZone;
namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

/// A magnet that pulls the player's car towards itself and damps its motion
/// across the pull while the car is in its trigger, and lets it drop (or
/// spits it out) when the scene asks.
class MagneticLift : public engine::Behaviour {
public:
    /// Entries this soon after a drop are ignored (s).
    static constexpr float DropBlockTime = 0.5f;

    static constexpr engine::FieldLimit Limits[] = {
        {"SuckingForce", -1e8, 1e8},
        {"SlowCarForce", 0, 1e6},
        {"SpitForce", -1e6, 1e6},
    };
    static void Describe(engine::Fields<MagneticLift>& f);

    float SuckingForce = 211111;
    float SlowCarForce = 100;
    bool CanHappenOnlyOncePerCheckpoint = false;
    bool SpitsCarOut = false;
    float SpitForce = 0;
    engine::Ref<ParentCarZone> MagnetCarZone;
    engine::Ref<engine::GameObject> electricityEffect;
    engine::Ref<engine::Transform> SpitDirection;

    bool isIn = false;
    bool AlreadyUsedThisCheckpoint = false;
    bool alreadySpit = false;
    double tooSoonTime = 0;

    /// Lets the held car go (scene wiring: an animation event or a callback list).
    void DropCar();
    bool IsItTooSoon() const;
    void OnCheckpoint();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void ShowEffect(bool shown);
};
