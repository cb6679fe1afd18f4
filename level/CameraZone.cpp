/*
 * Raises a camera while the player car is inside a trigger, and moves the two points that camera
 * follows and looks at. Trigger events, or a slow distance check when an exit was missed, switch
 * the zone on and off through the camera controller. The same switch restarts a timer that
 * LateUpdate turns into an eased aim parameter, sliding the look-at point between the car and its
 * offset. Start makes both points before it handles a car that is already set, since the handler
 * hands them to the camera.
 */
#include "level/CameraZone.h"

#include "core/GameLayers.h"
#include "core/Helpers.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Easing.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/CameraController.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"

namespace {

// Null without a level or a player car, so every caller checks the result.
CarController* PlayerCar() {
    LevelController* level = LevelController::Instance;
    return level ? level->PlayerCar.Get() : nullptr;
}

}  // namespace

void CameraZone::Describe(engine::Fields<CameraZone>& f) {
    f("ShouldFollowPlayer", &CameraZone::ShouldFollowPlayer);
    f("ShouldLookAtPlayer", &CameraZone::ShouldLookAtPlayer);
    f("Cam", &CameraZone::Cam);
    f("AimOffset", &CameraZone::AimOffset);
    f("AimEasing", &CameraZone::AimEasing);
    f("UseCustomExitBlendTime", &CameraZone::UseCustomExitBlendTime);
    f("CustomExitTime", &CameraZone::CustomExitTime);
    f("UseCustomEnterBlendTime", &CameraZone::UseCustomEnterBlendTime);
    f("UseFasterTriggerCheck", &CameraZone::UseFasterTriggerCheck);
    f("CustomEnterTime", &CameraZone::CustomEnterTime);
}

void CameraZone::Awake() {
    // Only a car can be the player's: pairs with anything else (a level's builds inside the zone)
    // would be kept and read every step for nothing.
    gameObject().SetLayer(GameLayers::CameraZone);
    // Set once: each change makes the next step look at every pair again.
    for (int layer = 0; layer < 32; ++layer) {
        // The setting belongs to the layers, not to one zone, so a second zone finds the pairs
        // already ignored and changes nothing.
        if (layer != GameLayers::Car && !engine::Physics::GetIgnoreLayerCollision(GameLayers::CameraZone, layer))
            engine::Physics::IgnoreLayerCollision(GameLayers::CameraZone, layer);
    }
}

void CameraZone::Start() {
    if (Cam) {
        Cam->priority = 0;
        Cam->gameObject().SetActive(false);
    }
    ownCollider = gameObject().GetComponent<engine::Collider>();
    if (LevelController* level = LevelController::Instance) {
        Listen(level->OnPlayerCarSet, [this] { OnPlayerCarSet(); });
        Listen(level->OnPlayerCarParentedStatusChanged,
               [this](bool parented) { OnPlayerCarParentedStatusChanged(parented); });
    }
    engine::GameObject* follow = engine::GameObject::Create("FollowTarget");
    follow->transform().SetParent(&transform(), false);
    followTarget = &follow->transform();
    engine::GameObject* aim = engine::GameObject::Create("AimTarget");
    aim->transform().SetParent(&transform(), false);
    aimTarget = &aim->transform();
    // The car may have been set before this zone began to listen, so its handler is run by hand.
    if (PlayerCar()) OnPlayerCarSet();
    if (CameraController::Instance) offsetY = CameraController::Instance->GetOffsetY();
    if (Cam) {
        // The follow point already sits offsetY above the car, so the authored offset is lowered
        // by as much. With offsetY 3, an authored height of 5 becomes 2, and 3 + 2 is 5 again.
        Cam->body.offset = Cam->body.offset - engine::Vector3::up() * offsetY;
        if (CameraController::Instance) Cam->lens.farClipPlane = CameraController::Instance->GetFarClippingPlane();
    }
    // Read before a parented notice can zero the dampings, as these copies are what unparenting
    // puts back.
    GetOriginalValues();
    StartRoutine(SlowCheck());
}

void CameraZone::GetOriginalValues() {
    if (!Cam) return;
    origPositionDamping = {Cam->body.xDamping, Cam->body.yDamping, Cam->body.zDamping};
    origHorizontalDamping = Cam->aim.horizontalDamping;
    origVerticalDamping = Cam->aim.verticalDamping;
}

bool CameraZone::IsPlayer(const engine::Collider& other) const {
    // The fast way matches one collider only, so other colliders of the car neither enter nor
    // leave the zone.
    if (UseFasterTriggerCheck) {
        const CarController* car = PlayerCar();
        return car && car->carCapsuleCollider.Get() == &other;
    }
    return Helpers::IsPlayerCar(other);
}

void CameraZone::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    EnableCamera();
    playerHasEntered = true;
}

void CameraZone::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    DisableCamera();
    playerHasEntered = false;
}

void CameraZone::EnableCamera() {
    // A repeated enter must not restart the ease or raise the camera again.
    if (isEnabled) return;
    timer = 0;
    isChangingOffset = true;
    isEnabled = true;
    if (CameraController* controller = CameraController::Instance) {
        controller->SetVirtualCamera(Cam.Get(), VirtualCameraType::CameraZone,
                                     UseCustomEnterBlendTime ? std::optional<float>(CustomEnterTime) : std::nullopt);
    }
}

void CameraZone::DisableCamera() {
    timer = 0;
    isChangingOffset = true;
    isEnabled = false;
    if (CameraController* controller = CameraController::Instance) {
        controller->DisableVirtualCamera(Cam.Get(),
                                         UseCustomExitBlendTime ? std::optional<float>(CustomExitTime) : std::nullopt);
    }
}

// Catches a car that left without an exit event, looking once a second. For a box of 20 x 5 x 40
// the car counts as gone beyond 40 + 10 = 50 from the centre. A point inside a box is never
// farther from the centre than about 0.87 of its longest side, so a car still inside isn't
// dropped.
engine::Routine CameraZone::SlowCheck() {
    co_await engine::WaitForSeconds{1};
    for (;;) {
        const CarController* car = PlayerCar();
        if (playerHasEntered && car && ownCollider) {
            const engine::Bounds box = ownCollider->bounds();
            const engine::Vector3 size = box.size();
            const float largest = engine::Mathf::Max({size.x, size.y, size.z});
            if (engine::Vector3::Distance(box.center, car->Position()) > largest + MissedExitMargin) {
                DisableCamera();
                playerHasEntered = false;
            }
        }
        co_await engine::WaitForSeconds{1};
    }
}

// Advances the timer, so it must run once a frame. With a duration of 1.5 and the timer at 0.375,
// t is 0.25 on the way in and 0.75 on the way out; InOutCubic makes these 0.0625 and 0.9375. Once
// the time is over it returns a plain 1 or 0 without easing.
float CameraZone::SmoothLerpParameterFrom0To1ForChangingTheAimOffsetWhenEnteringTheZone() {
    if (!isChangingOffset) return isEnabled ? 1.0f : 0.0f;
    timer += engine::Time::DeltaTime();
    const float duration = isEnabled ? (UseCustomEnterBlendTime ? CustomEnterTime : DefaultBlendTime)
                                     : (UseCustomExitBlendTime ? CustomExitTime : DefaultBlendTime);
    float t;
    if (timer > duration) {
        isChangingOffset = false;
        t = isEnabled ? 1.0f : 0.0f;
    } else {
        // A zero duration gets here only while the timer is still 0, where the division would
        // fail.
        t = duration > 0 ? timer / duration : 1.0f;
        if (!isEnabled) t = 1 - t;
    }
    return engine::Easing::Evaluate(AimEasing, t);
}

void CameraZone::LateUpdate() {
    const CarController* car = PlayerCar();
    if (!car) return;
    const engine::Vector3 p = car->Position();
    aimParameter_ = SmoothLerpParameterFrom0To1ForChangingTheAimOffsetWhenEnteringTheZone();
    if (followTarget) followTarget->SetPosition(p + engine::Vector3::up() * offsetY);
    // The offset is along world axes and doesn't turn with the car: (0, 2, 6) at parameter 0.5
    // aims 1 above the car and 3 along z.
    if (aimTarget) aimTarget->SetPosition(p + AimOffset * aimParameter_);
}

void CameraZone::SetTargetsIfNeeded() {
    // A replay may have no player car, yet the camera still needs its targets.
    if (!Cam || (!PlayerCar() && !isReplayOn)) return;
    if (ShouldFollowPlayer) Cam->follow = followTarget;
    if (ShouldLookAtPlayer) Cam->lookAt = aimTarget;
}

void CameraZone::OnPlayerCarSet() {
    SetTargetsIfNeeded();
    // Cleared so that the new car's enter event gets past the check in EnableCamera.
    isEnabled = false;
    const CarController* car = PlayerCar();
    // A car set outside the zone has nothing to ease out of, so the aim goes straight onto it.
    if (car && ownCollider && !ownCollider->bounds().Contains(car->Position())) {
        isChangingOffset = false;
        aimParameter_ = 0;
        if (aimTarget) aimTarget->SetPosition(car->Position());
    }
}

void CameraZone::OnPlayerCarParentedStatusChanged(bool isParented) {
    if (!Cam) return;
    if (isParented) {
        // Without damping the camera keeps up rigidly with a car carried by its parent.
        Cam->body.xDamping = Cam->body.yDamping = Cam->body.zDamping = 0;
        Cam->aim.horizontalDamping = Cam->aim.verticalDamping = 0;
    } else {
        Cam->body.xDamping = origPositionDamping.x;
        Cam->body.yDamping = origPositionDamping.y;
        Cam->body.zDamping = origPositionDamping.z;
        Cam->aim.horizontalDamping = origHorizontalDamping;
        Cam->aim.verticalDamping = origVerticalDamping;
    }
}
