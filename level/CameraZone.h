#pragma once

#include "engine/math/Ease.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {
class Collider;
class VirtualCamera;
template <class T>
class Fields;
}  // namespace engine

/// A framed moment of a level: while the player car is inside the trigger,
/// the zone's own camera takes over, following a point above the car and
/// aiming at the car shifted by `AimOffset`, eased in and out.
class CameraZone : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CameraZone>& f);

    /// Seconds an aim change takes without a custom time.
    static constexpr float DefaultBlendTime = 1.5f;
    /// A car this far beyond the zone's size from its centre has left it.
    static constexpr float MissedExitMargin = 10;

    bool ShouldFollowPlayer = true;
    bool ShouldLookAtPlayer = true;
    engine::Ref<engine::VirtualCamera> Cam;
    engine::Vector3 AimOffset;
    engine::Ease AimEasing = engine::Ease::InOutCubic;
    engine::Ref<engine::Transform> followTarget;
    engine::Ref<engine::Transform> aimTarget;
    float offsetY = 3;
    bool UseCustomExitBlendTime = false;
    float CustomExitTime = 1.5f;
    bool UseCustomEnterBlendTime = false;
    bool UseFasterTriggerCheck = false;
    float CustomEnterTime = 1.5f;
    bool isReplayOn = false;
    engine::Vector3 origPositionDamping;
    float origHorizontalDamping = 0;
    float origVerticalDamping = 0;
    engine::Ref<engine::Collider> ownCollider;
    bool playerHasEntered = false;
    bool isChangingOffset = false;
    bool isEnabled = false;
    float timer = 0;

    void EnableCamera();
    void DisableCamera();
    void SetTargetsIfNeeded();
    void GetOriginalValues();
    /// The aim parameter of this frame, 0 on the car .. 1 at the offset.
    float SmoothLerpParameterFrom0To1ForChangingTheAimOffsetWhenEnteringTheZone();
    /// The last aim parameter used.
    float AimParameter() const { return aimParameter_; }

    void OnPlayerCarSet();
    void OnPlayerCarParentedStatusChanged(bool isParented);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    bool IsPlayer(const engine::Collider& other) const;
    engine::Routine SlowCheck();

    float aimParameter_ = 0;
};
