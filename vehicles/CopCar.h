#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

class CarController;
namespace engine {
class Collider;
class Transform;
}  // namespace engine

enum class CopCarType { SpawnBehind = 0, Train = 1, Ram = 2 };

/// A police car waiting in the level as a trigger region, its car under it
/// hidden. When the player's car drives in, the police car shows up at the
/// player's speed and, held by its police override, either follows the
/// player or rams it from the side.
class CopCar : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CopCar>& f) {
        f("CopCarType", &CopCar::copCarType);
        f("RamDistance", &CopCar::RamDistance);
    }

    CopCarType copCarType = CopCarType::SpawnBehind;
    engine::Ref<CarController> playerCar;
    engine::Ref<CarController> thisCar;
    engine::Ref<engine::Transform> thisTransform;
    bool isTriggered = false;
    bool isPlayerCarSet = false;
    float lastTimeChangedMind = -1;
    /// The ram starts once the player's x is less than this ahead of the police car's.
    float RamDistance = 20;
    bool isRamming = false;
    bool startedFromTheLeftSide = false;
    engine::Ref<engine::Transform> driftTransform;
    float timer = 0;
    float playerVelo = 0;
    engine::Vector3 simulatedPos;

    /// The police car: the first car under this object, looked up until a
    /// spot has made it.
    CarController* ThisCar();
    void Trigger();
    void SetChildrenEnabled(bool enabled);
    static bool IsPlayer(const engine::Collider& collider);
    bool IsBehindTargetCar();
    bool IsInTheLeftSide();
    bool CheckShouldRam();
    void Initialize(CopCarType type, float ramDistance) {
        copCarType = type;
        RamDistance = ramDistance;
    }
    void ResetRam();
    void OnPlayerCarSet();
    void OnCheckpoint() {}
    void UpdateFollowCar();
    void UpdateRamCar();
    void UpdateTrainCar() {}
    void DriveStraight();
    void SetRam();
    void UpdateRam();

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
