#pragma once

#include <optional>
#include <vector>

#include "engine/camera/CameraNoise.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/RoutineHandle.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "level/VirtualCameraType.h"

class CarController;
class OverridedStartCameraRun;
namespace engine {
class CameraDirector;
class DollyCart;
class GameObject;
class VirtualCamera;
template <class T>
class Fields;
}  // namespace engine

/// Decides which camera shows the level, through the camera director on the
/// same object: two chase cameras (forwards, reversing), a start run on a
/// dolly track, and extra cameras other parts raise by type. Single instance
/// of the base scene; the start-up flow switches its object on and off.
class CameraController : public engine::Behaviour {
public:
    static CameraController* Instance;
    static void Describe(engine::Fields<CameraController>& f);

    static constexpr int BaseCarCameraPriority = 15;
    static constexpr int CartCarCameraPriority = 16;
    static constexpr int InsideCameraZonePriority = 20;
    static constexpr int GoalCameraZonePriority = 25;
    /// The field of view changes by at most this many degrees a frame.
    static constexpr float MaxFovStepPerFrame = 0.5f;
    /// Reversing faster than this (m/s) on a wheel turns to the backward camera.
    static constexpr float ReverseCameraSpeed = 5;

    // Authored.
    engine::Ref<engine::VirtualCamera> ForwardCamera;
    engine::Ref<engine::VirtualCamera> BackwardCamera;
    engine::Ref<engine::VirtualCamera> CartCamera;
    engine::Ref<engine::Transform> Track;
    float FarClippingPlane = 1000;
    float NearClipPlane = 0.1f;
    float OffsetY = 3;
    float MinDistanceToGround = 1;
    float StartCameraDriveTime = 2;
    float MinFov = 40;
    float MaxFov = 60;
    float SpeedToReachMaxFovKMH = 100;
    float ShakeIntensityMax = 10;
    float ShakeDuration = 0.1f;
    /// Share of the way the follow point turns toward the car's heading each frame.
    float TESTI = 0.5f;

    // State.
    engine::Ref<CarController> CarToFollow;
    bool isForwardCameraOn = true;
    bool isStartCameraOn = false;
    engine::Ref<engine::CameraDirector> directorBrain;
    float originalBlendTime = 1.5f;
    float currentBlendTime = 1.5f;
    float minDistanceToGround = 1;
    engine::Ref<engine::DollyCart> cart;
    engine::Ref<engine::Transform> target;
    bool isCartCameraOverrided = false;
    engine::Ref<OverridedStartCameraRun> overridedStartCameraRun;
    float cartTimer = 0;
    engine::Ref<engine::Transform> replayCar;
    float xDamping = 0, yDamping = 0, zDamping = 0;
    float horizontalDamping = 0, verticalDamping = 0;
    engine::Vector3 prevPos;
    float lastLerp = 40;
    bool isCustomDampingSet = false;
    bool ignoreParenting = false;
    std::vector<engine::Ref<engine::VirtualCamera>> currentCameras;
    engine::RoutineHandle temporaryTimeRoutine;
    bool isResetting = false;

    float GetFarClippingPlane() const { return FarClippingPlane; }
    float GetOffsetY() const { return OffsetY; }

    void SetVirtualCamera(engine::VirtualCamera* camera, VirtualCameraType type,
                          std::optional<float> customEnterTime = std::nullopt);
    void DisableVirtualCamera(engine::VirtualCamera* camera, std::optional<float> customExitTime = std::nullopt);
    static int GetPriority(VirtualCameraType type);
    /// The highest priority among the raised extra cameras, at least the car camera's.
    int GetCurrentPriority() const;
    /// Blend time `time` for `time` seconds.
    void SetTemporaryTime(float time);
    void SetBlendTime(float time);
    void ShakeCamera(float intensity, float time);
    void ShakeCamera01(float intensity01, float time);
    void SetReplayCar(engine::GameObject* replay);
    void SetNewTarget(engine::GameObject* newTarget);
    void ClearTarget();
    void EndlessReset();
    void EndStartCameraRunFromOutside();
    void SetDistanceToGround(float distance);
    void ResetDistanceToGround();
    /// The director's notice of a new live camera.
    void OnCameraActivated(engine::VirtualCamera* incoming, engine::VirtualCamera* outgoing);

    // Level events.
    void OnPlayerCarSet();
    void OnCheckPoint();
    void OnGameEnded();
    void OnPlayerCarParentedStatusChanged(bool isParented);

    void UpdatePlayerCar(bool forceUpdate);
    void UpdateFov();
    void SetStartCameraDrive();
    void UpdateStartCameraDrive();
    void StopStartCamera();
    void RaycastGround();
    void SetCamerasEnabled(bool enabled);
    void SetCameraProperties(engine::VirtualCamera* camera) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine DisableCameraRoutine(engine::Ref<engine::VirtualCamera> camera, float delay);
    engine::Routine TemporaryTimeRoutine(float time);
    engine::Routine ResetRoutine();
    engine::Routine SnapBlendRoutine(bool testi);
    engine::Routine ShakeRoutine(engine::Ref<engine::CameraNoise> noise, float intensity, float time);
    /// Stops every routine of the controller and undoes what a stopped one
    /// would have put back at its end (blend time, dampings, shake).
    void StopControllerRoutines();
    engine::RoutineHandle Run(engine::Routine routine);
    void SetForwardDampings(float x, float y, float z, float horizontal, float vertical);
    void RestoreForwardDampings();
    bool IsListed(const engine::VirtualCamera* camera) const;
    engine::Vector3 FollowedPosition() const;
    void SetCarCameraPriorities();

    bool snapping_ = false;
    engine::Ref<engine::CameraNoise> shaken_;
};
