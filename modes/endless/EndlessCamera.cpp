/*
 * Chooses between the endless run's cameras by probing the road under the car. Start builds the
 * aim and follow targets and subscribes to the level; a car being set supplies the position that
 * Update probes from and LateUpdate moves the targets to. Update raises or drops a camera just
 * when its state flips, with `upEnabled` and `downEnabled` as the memory of what is raised. Death
 * detaches the follow targets until a car is set again, whereas the end of the run sets
 * `noFollow`, which stops both updates.
 */
#include "modes/endless/EndlessCamera.h"

#include <optional>

#include "engine/camera/CameraDirector.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/CameraController.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"

using engine::Vector3;
using engine::VirtualCamera;

EndlessCamera* EndlessCamera::Instance = nullptr;

void EndlessCamera::Describe(engine::Fields<EndlessCamera>& f) {
    f("normalCam", &EndlessCamera::normalCam);
    f("UpwardCam", &EndlessCamera::UpwardCam);
    f("DownwardCam", &EndlessCamera::DownwardCam);
    f("aimOffsetDownward", &EndlessCamera::aimOffsetDownward);
    f("aimOffsetUpward", &EndlessCamera::aimOffsetUpward);
    f("UseCustomEnterBlendTime", &EndlessCamera::UseCustomEnterBlendTime);
    f("UseCustomExitBlendTime", &EndlessCamera::UseCustomExitBlendTime);
    f("minDist", &EndlessCamera::minDist);
    f("maxDist", &EndlessCamera::maxDist);
    f("minUpAngle", &EndlessCamera::minUpAngle);
    f("DowncamOffsetY", &EndlessCamera::DowncamOffsetY);
    f("UpcamOffsetY", &EndlessCamera::UpcamOffsetY);
    f("CustomEnterTime", &EndlessCamera::CustomEnterTime);
    f("CustomExitTime", &EndlessCamera::CustomExitTime);
}

void EndlessCamera::Awake() { Instance = this; }

// The listeners capture `this`, so they are dropped before the object goes away.
void EndlessCamera::OnDestroy() {
    StopListening();
    if (Instance == this) Instance = nullptr;
}

// The target becomes a child of this object and lives in its scene; PlaceTargets sets its position
// outright, so it needs no starting place.
engine::Transform* EndlessCamera::MakeTarget(const char* name) {
    engine::GameObject* target = engine::World::Current().CreateObject(name, gameObject().GetScene());
    target->transform().SetParent(&transform(), false);
    return &target->transform();
}

void EndlessCamera::Start() {
    if (LevelController* level = LevelController::Instance) {
        Listen(level->OnPlayerCarSet, [this] { OnPlayerCarSet(); });
        Listen(level->OnGameFinished, [this] { OnGameFinished(); });
    }
    aimDown_ = MakeTarget("AimTargetDown");
    followDown_ = MakeTarget("FollowTargetDown");
    aimUp_ = MakeTarget("AimTargetUp");
    followUp_ = MakeTarget("FollowTargetUp");
    const CameraController* controller = CameraController::Instance;
    const float offsetY = controller ? controller->OffsetY : 3.0f;
    const float farClip = controller ? controller->FarClippingPlane : 1000.0f;
    // With the fallback height 3 and the default offsets this gives 3 + 2 = 5 for the downward
    // camera and 3 - (-4) = 7 for the upward one.
    offsetYdown = offsetY + DowncamOffsetY;
    offsetYup = offsetY - UpcamOffsetY;
    if (VirtualCamera* down = DownwardCam.Get()) {
        down->lookAt = aimDown_;
        down->follow = followDown_;
        // PlaceTargets lifts the follow target by the same amount, so the two cancel out and the
        // authored height over the car is kept. Since this subtracts from the live value, it must
        // run once per camera.
        down->body.offset.y -= offsetYdown;
        down->lens.farClipPlane = farClip;
    }
    if (VirtualCamera* up = UpwardCam.Get()) {
        up->lookAt = aimUp_;
        up->follow = followUp_;
        up->body.offset.y -= offsetYup;
        up->lens.farClipPlane = farClip;
    }
    // The car may have been set before the listener above existed; that event would be missed, so
    // it is handled here.
    if (LevelController* level = LevelController::Instance; level && level->PlayerCar) OnPlayerCarSet();
}

void EndlessCamera::OnPlayerCarSet() {
    LevelController* level = LevelController::Instance;
    CarController* car = level ? level->PlayerCar.Get() : nullptr;
    // Stored even when null, which makes Update and LateUpdate idle until a car arrives.
    playerCar = car;
    if (!car) return;
    // The normal camera frames the car as the car cameras do, unless the scene gave it targets.
    if (VirtualCamera* normal = normalCam.Get(); normal && !normal->follow && !normalFollow) {
        const CameraController* controller = CameraController::Instance;
        normal->follow =
            controller && controller->target ? controller->target : engine::Ref<engine::Transform>(&car->transform());
        normal->lookAt = &car->transform();
    }
    // A car set again (the road's new car is set on its respawn and at its start) keeps the listener it has.
    if (!carDied_.Active() || carDiedOf_.Get() != car) {
        carDied_ = car->OnCarDied.Add([this] { SetFollowTarget(false); });
        carDiedOf_ = car;
    }
    // A car set after a death takes the cameras back, but not once the run is over.
    if (letGo_ && !noFollow) SetFollowTarget(true);
}

void EndlessCamera::SetFollowTarget(bool state) {
    VirtualCamera* normal = normalCam.Get();
    // The normal camera's target is remembered before the first release clears it. Later calls
    // must not overwrite it, or a second release in a row would store null and nothing could be
    // restored.
    if (!normalFollow && normal) normalFollow = normal->follow;
    // Read by OnPlayerCarSet to know whether there is a release to undo.
    letGo_ = !state;
    if (VirtualCamera* down = DownwardCam.Get()) down->follow = state ? followDown_ : nullptr;
    if (VirtualCamera* up = UpwardCam.Get()) up->follow = state ? followUp_ : nullptr;
    if (normal) normal->follow = state ? normalFollow : nullptr;
}

// Passes on the custom blend time only when its flag is set; otherwise the controller gets no time
// at all. A null camera or a missing controller makes this a no-op, though the caller's flag still
// flips.
void EndlessCamera::Enable(VirtualCamera* camera) {
    if (CameraController* controller = CameraController::Instance; controller && camera) {
        controller->SetVirtualCamera(camera, VirtualCameraType::CameraZone,
                                     UseCustomEnterBlendTime ? std::optional(CustomEnterTime) : std::nullopt);
    }
}

void EndlessCamera::Disable(VirtualCamera* camera) {
    if (CameraController* controller = CameraController::Instance; controller && camera) {
        controller->DisableVirtualCamera(camera, UseCustomExitBlendTime ? std::optional(CustomExitTime) : std::nullopt);
    }
}

// Two separate probes: a short one reads the slope of the plank close under the car for the upward
// camera, a long one its height above the road for the downward camera.
void EndlessCamera::Update() {
    const CarController* car = playerCar.Get();
    if (!car || noFollow) return;
    const Vector3 position = car->transform().Position();
    constexpr int mask = 1 << RoadLayer;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(position, Vector3::down(), hit, minDist, mask)) {
        // Back on the road: the linger of a leap ends with it.
        upTimer_ = -1;
        const engine::Transform* plank = hit.transform();
        float pitch = plank ? plank->EulerAngles().x : 0.0f;
        // Angles from 0 to 360 are folded to -180 to 180 so that a climb is negative: 310 becomes
        // -50, below the default limit of -40, and raises the camera. 320 becomes exactly -40 and
        // does not.
        if (pitch > 180) pitch -= 360;
        if (pitch < minUpAngle) {
            if (!upEnabled) {
                Enable(UpwardCam.Get());
                upEnabled = true;
            }
        } else if (upEnabled) {
            Disable(UpwardCam.Get());
            upEnabled = false;
            Enable(normalCam.Get());
        }
    } else if (upEnabled && upTimer_ < 0) {
        // Started only while idle; restarting it on each frame in the air would keep it from ever
        // running out.
        upTimer_ = UpwardLingerTime;
    }
    // Counts down in the same frame it was started, so a linger of 0 drops the camera at the first
    // frame with a positive delta time.
    if (upTimer_ >= 0) {
        upTimer_ -= engine::Time::DeltaTime();
        if (upTimer_ < 0) {
            Disable(UpwardCam.Get());
            upEnabled = false;
        }
    }
    // Reaches 60 units with the default distance. A miss leaves the downward camera as it is,
    // raised or not, since no height can be told.
    if (engine::Physics::Raycast(position, Vector3::down(), hit, 3 * maxDist, mask)) {
        const engine::Transform* below = hit.transform();
        // Measured to the plank's own origin, not to the point hit. With the origin at 5, a car at
        // 30 is 25 up and raises the camera; at 25 it is exactly 20 up and drops it.
        const float height = below ? position.y - below->Position().y : 0.0f;
        if (height > maxDist) {
            if (!downEnabled) {
                Enable(DownwardCam.Get());
                downEnabled = true;
            }
        } else if (downEnabled) {
            Disable(DownwardCam.Get());
            downEnabled = false;
            Enable(normalCam.Get());
        }
    }
}

void EndlessCamera::LateUpdate() {
    const CarController* car = playerCar.Get();
    const LevelController* level = LevelController::Instance;
    if (!car || noFollow || !level || !level->PlayerCar) return;
    PlaceTargets(car->transform().Position());
}

void EndlessCamera::PlaceTargets(const Vector3& p) {
    if (engine::Transform* t = followDown_.Get()) t->SetPosition(p + Vector3::up() * offsetYdown);
    if (engine::Transform* t = aimDown_.Get()) t->SetPosition(p + aimOffsetDownward);
    if (engine::Transform* t = followUp_.Get()) t->SetPosition(p + Vector3::up() * offsetYup);
    if (engine::Transform* t = aimUp_.Get()) t->SetPosition(p + aimOffsetUpward);
}

void EndlessCamera::CarTeleported(const Vector3& jump) {
    // Damped cameras would otherwise chase the car across the jump for seconds, and a
    // blend would sweep from the old place: all of it moves with the car instead.
    CameraController* controller = CameraController::Instance;
    // The car must already stand at its new place when this is called: the targets are set from
    // its current position, and `jump` goes to the director alone.
    if (const CarController* car = playerCar.Get()) {
        const Vector3 p = car->transform().Position();
        if (!noFollow) PlaceTargets(p);
        if (engine::Transform* t = controller ? controller->target.Get() : nullptr) t->SetPosition(p);
    }
    if (engine::CameraDirector* director = controller ? controller->directorBrain.Get() : nullptr)
        director->OnTargetsWarped(jump);
}

void EndlessCamera::OnGameFinished() {
    if (VirtualCamera* down = DownwardCam.Get()) down->follow = nullptr;
    if (VirtualCamera* up = UpwardCam.Get()) up->follow = nullptr;
    if (VirtualCamera* normal = normalCam.Get()) normal->follow = nullptr;
    // Uses the flags before they are cleared below, so that a camera still raised is dropped.
    if (upEnabled) Disable(UpwardCam.Get());
    if (downEnabled) Disable(DownwardCam.Get());
    upEnabled = downEnabled = false;
    upTimer_ = -1;
    Enable(normalCam.Get());
    // Stays set, as nothing in this class clears it: the targets remain where they are and a car
    // set later is not followed.
    noFollow = true;
}
