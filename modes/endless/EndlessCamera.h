#pragma once

#include "engine/math/Vector3.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

class CarController;
namespace engine {
class VirtualCamera;
}

/// The endless level's three cameras beside the car cameras: a normal one,
/// an upward one while the car climbs a plank pitched steeper than 40
/// degrees, and a downward one while the car is more than 20 units above the
/// road below it. They are raised and dropped through the camera controller;
/// their targets follow the car, and let go of it while it is dead and once
/// the run is over.
class EndlessCamera : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessCamera>& f);

    static EndlessCamera* Instance;

    /// The layer the road's planks lie on, the only one the probes see.
    static constexpr int RoadLayer = 12;

    // Authored.
    engine::Ref<engine::VirtualCamera> normalCam;
    engine::Ref<engine::VirtualCamera> UpwardCam;
    engine::Ref<engine::VirtualCamera> DownwardCam;
    engine::Vector3 aimOffsetDownward;
    engine::Vector3 aimOffsetUpward;
    bool UseCustomEnterBlendTime = false;
    bool UseCustomExitBlendTime = false;
    float minDist = 5;
    float maxDist = 20;
    float minUpAngle = -40;
    float DowncamOffsetY = 2;
    float UpcamOffsetY = -4;
    float CustomEnterTime = 1.5f;
    float CustomExitTime = 1.5f;
    /// Seconds the upward camera stays after the road below the car is gone.
    float UpwardLingerTime = 1;

    // State.
    float offsetYdown = 0;
    float offsetYup = 0;
    engine::Ref<engine::Transform> normalFollow;
    engine::Ref<CarController> playerCar;
    bool upEnabled = false;
    bool downEnabled = false;
    bool noFollow = false;

    /// The cameras follow their targets (true) or nothing (false).
    void SetFollowTarget(bool state);
    /// The car has been moved by `jump` at once (the biome change): the cameras,
    /// their targets and any blend between them move with it.
    void CarTeleported(const engine::Vector3& jump);
    /// The upward camera's linger is running.
    bool UpwardTimerRunning() const { return upTimer_ >= 0; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnPlayerCarSet();
    void OnGameFinished();
    void Enable(engine::VirtualCamera* camera);
    void Disable(engine::VirtualCamera* camera);
    engine::Transform* MakeTarget(const char* name);
    void PlaceTargets(const engine::Vector3& car);

    engine::Ref<engine::Transform> aimDown_;
    engine::Ref<engine::Transform> followDown_;
    engine::Ref<engine::Transform> aimUp_;
    engine::Ref<engine::Transform> followUp_;
    engine::Subscription carDied_;
    /// The car `carDied_` listens to.
    engine::Ref<CarController> carDiedOf_;
    float upTimer_ = -1;
    bool letGo_ = false;
};
