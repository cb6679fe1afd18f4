#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "vehicles/CarController.h"
namespace engine {
class Animator;
class Collider;
class Transform;
}  // namespace engine

/// A catapult: a car that stands nearly still on it starts the countdown of
/// its animation; at the countdown's end the platform carries the car up and,
/// at the launch frame, throws it towards the target.
class ThrowingPlatform : public engine::Behaviour {
public:
    enum class Status { Idle = 0, Countdown = 1, Launched = 2 };

    static constexpr engine::FieldLimit Limits[] = {
        {"SpeedLimitOnCountdown", 0, 1e4},
        {"ExtraForceFactor", -1e3, 1e3},
    };
    static void Describe(engine::Fields<ThrowingPlatform>& f);

    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::Transform> Platform;
    float SpeedLimitOnCountdown = 2;
    float ExtraForceFactor = 1;

    Status status = Status::Idle;
    engine::Ref<engine::Animator> animator;
    engine::Ref<CarController> carController;

    /// Animation events of the countdown's end and of the launch's throw frame.
    void OnCountdownAnimationFinished();
    void OnLauncAnimationLaunchFrameReached();
    void StartCountdown();
    void SetIdle();
    static CarController* GetCarController(const engine::Collider& collider);
    float GetFactor(float) const { return 1; }
    void OnCheckPoint();

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Start() override;

private:
    /// The living car it holds, or none.
    CarController* LivingCar() const;
    void Trigger(const char* name);
    /// Where the car hung before the platform took it.
    engine::Ref<engine::Transform> carParent_;
};
