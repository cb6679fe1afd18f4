/*
 * Steers the level's view: a target object tracks the player's car, virtual cameras compete by
 * priority, and the CameraDirector blends between them. Update moves the target, chooses the
 * forward or backward camera, sets the field of view, advances the start run and adapts damping
 * near the ground. Level events trigger resets that lower the extra cameras and cut instead of
 * blending. Routines change blend time, dampings and noise for a while, so they are stopped
 * through StopControllerRoutines, which puts those values back.
 */
#include "level/CameraController.h"

#include <algorithm>

#include "core/GameStateExtensionMethods.h"
#include "engine/camera/CameraDirector.h"
#include "engine/camera/DollyCart.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Easing.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "level/OverridedStartCameraRun.h"
#include "vehicles/CarController.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using engine::VirtualCamera;

CameraController* CameraController::Instance = nullptr;

void CameraController::Describe(engine::Fields<CameraController>& f) {
    f("ForwardCamera", &CameraController::ForwardCamera);
    f("BackwardCamera", &CameraController::BackwardCamera);
    f("CartCamera", &CameraController::CartCamera);
    f("Track", &CameraController::Track);
    f("FarClippingPlane", &CameraController::FarClippingPlane);
    f("NearClipPlane", &CameraController::NearClipPlane);
    f("OffsetY", &CameraController::OffsetY);
    f("MinDistanceToGround", &CameraController::MinDistanceToGround);
    f("StartCameraDriveTime", &CameraController::StartCameraDriveTime);
    f("MinFov", &CameraController::MinFov);
    f("MaxFov", &CameraController::MaxFov);
    f("SpeedToReachMaxFovKMH", &CameraController::SpeedToReachMaxFovKMH);
    f("ShakeIntensityMax", &CameraController::ShakeIntensityMax);
    f("ShakeDuration", &CameraController::ShakeDuration);
    f("TESTI", &CameraController::TESTI);
    f.Method("EndStartCameraRunFromOutside", &CameraController::EndStartCameraRunFromOutside);
    f.Method("ClearTarget", &CameraController::ClearTarget);
}

// ---- lifecycle ----------------------------------------------------------------

void CameraController::Awake() {
    Instance = this;
    directorBrain = GetComponent<engine::CameraDirector>();
    if (engine::CameraDirector* director = directorBrain.Get()) {
        // The director's own blend time is kept as the value that temporary changes return to.
        originalBlendTime = currentBlendTime = director->defaultBlendTime;
        Listen(director->OnCameraActivated,
               [this](VirtualCamera* incoming, VirtualCamera* outgoing) { OnCameraActivated(incoming, outgoing); });
    }
    // This is a working copy: SetDistanceToGround overrides it and ResetDistanceToGround goes back
    // to the described field.
    minDistanceToGround = MinDistanceToGround;
    // Raised and dropped on events only; room for a few keeps that free of allocations.
    currentCameras.reserve(8);
}

void CameraController::Start() {
    // The car cameras follow this object rather than the car, so its heading can be smoothed and a
    // replay car can take the player's place.
    engine::GameObject* follow = engine::World::Current().CreateObject("CameraTarget", gameObject().GetScene());
    target = &follow->transform();
    cart = GetComponentInChildren<engine::DollyCart>(true);
    // Once detached, these cameras no longer inherit this object's movement or active state, which
    // is why SetCamerasEnabled has to switch them one by one.
    for (VirtualCamera* cam : {ForwardCamera.Get(), BackwardCamera.Get()})
        if (cam) cam->transform().SetParent(nullptr);
    if (LevelController* level = LevelController::Instance) {
        CarToFollow = level->PlayerCar;
        Listen(level->OnPlayerCarSet, [this] { OnPlayerCarSet(); });
        Listen(level->OnBeforeCheckpointActivated, [this] { OnCheckPoint(); });
        Listen(level->OnGameFinished, [this] { OnGameEnded(); });
        Listen(level->OnPlayerCarParentedStatusChanged,
               [this](bool isParented) { OnPlayerCarParentedStatusChanged(isParented); });
        // The car may have been set before the subscription above, in which case its event has
        // already passed, so it is handled here.
        if (CarToFollow) OnPlayerCarSet();
    }
    SetCameraProperties(ForwardCamera.Get());
    SetCameraProperties(BackwardCamera.Get());
}

void CameraController::Update() {
    // This runs first because RaycastGround uses the forward or backward choice made here.
    UpdatePlayerCar(false);
    UpdateFov();
    UpdateStartCameraDrive();
    RaycastGround();
}

void CameraController::OnEnable() { SetCamerasEnabled(true); }

void CameraController::OnDisable() { SetCamerasEnabled(false); }

void CameraController::OnDestroy() {
    // The level subscriptions end with this behaviour.
    if (Instance == this) Instance = nullptr;
}

void CameraController::SetCamerasEnabled(bool enabled) {
    for (VirtualCamera* cam : {BackwardCamera.Get(), ForwardCamera.Get(), CartCamera.Get()})
        if (cam) cam->gameObject().SetActive(enabled);
}

void CameraController::SetCameraProperties(VirtualCamera* camera) const {
    if (!camera) return;
    camera->lens.farClipPlane = FarClippingPlane;
    camera->lens.nearClipPlane = NearClipPlane;
}

// ---- the player car -------------------------------------------------------------

void CameraController::OnPlayerCarSet() {
    const LevelController* level = LevelController::Instance;
    if (!level) return;
    CarToFollow = level->PlayerCar;
    CarController* car = CarToFollow.Get();
    if (!car) return;
    const Vector3 p = car->Position();
    if (engine::Transform* t = target.Get()) {
        // Only the car's yaw is taken, so the target does not pitch or roll with the car.
        t->SetPositionAndRotation(p, Quaternion::AngleAxis(car->currentYRotation, Vector3::up()));
    }
    // Start each car camera where it will settle, so the cut lands on a still picture.
    for (VirtualCamera* cam : {ForwardCamera.Get(), BackwardCamera.Get()}) {
        if (!cam) continue;
        cam->transform().SetPosition(car->transform().TransformPoint(cam->body.offset));
        cam->transform().LookAt(p);
        cam->follow = target;
        cam->lookAt = &car->transform();
    }
    // Only a level that has barely begun gets the start run; a car set at a GameTime of 1 or later
    // goes straight to the car cameras.
    if (level->GameTime < 1) SetStartCameraDrive();
    OnCheckPoint();
    // This has to follow OnCheckPoint, which stops all routines; in the other order the snap would
    // be cancelled as soon as it was started.
    Run(SnapBlendRoutine(false));
}

// A replay car takes precedence over the player's car; with neither, the result is the world
// origin.
Vector3 CameraController::FollowedPosition() const {
    if (const engine::Transform* replay = replayCar.Get()) return replay->Position();
    if (const CarController* car = CarToFollow.Get()) return car->Position();
    return Vector3::zero();
}

// One car camera holds the base priority and the other 0, so changing direction only swaps the two
// numbers and leaves the blend to the director.
void CameraController::SetCarCameraPriorities() {
    if (VirtualCamera* cam = ForwardCamera.Get()) cam->priority = isForwardCameraOn ? BaseCarCameraPriority : 0;
    if (VirtualCamera* cam = BackwardCamera.Get()) cam->priority = isForwardCameraOn ? 0 : BaseCarCameraPriority;
}

// Moves the target to the followed car, then chooses the car camera from the direction of travel.
// Priorities are written only when that choice changes, unless forceUpdate asks for it. A replay
// returns before the choice, so the forward camera set by SetReplayCar stays on.
void CameraController::UpdatePlayerCar(bool forceUpdate) {
    engine::Transform* t = target.Get();
    if (const engine::Transform* replay = replayCar.Get()) {
        if (!t) return;
        t->SetPosition(replay->Position());
        // The target's present heading, flattened to the ground, gives a pure yaw. TESTI then
        // weighs it against the replay's rotation: 0 takes the replay's full rotation, 1 keeps
        // only the yaw.
        Vector3 flat = t->Forward();
        flat.y = 0;
        const float a = Vector3::SignedAngle(Vector3::forward(), flat, Vector3::up());
        t->SetRotation(Quaternion::Slerp(replay->Rotation(), Quaternion::AngleAxis(a, Vector3::up()), TESTI));
        return;
    }
    const CarController* car = CarToFollow.Get();
    if (!car) return;
    if (t) {
        t->SetPosition(car->Position());
        // TESTI is the share of the remaining turn made per call: at 0.1, a gap of 90 degrees
        // shrinks to 81 and then to 72.9.
        t->SetRotation(
            Quaternion::Slerp(t->Rotation(), Quaternion::AngleAxis(car->currentYRotation, Vector3::up()), TESTI));
    }
    // All three conditions must hold, so a slow roll backwards or a spin in the air keeps the
    // forward camera.
    const bool reversing =
        !car->IsGoingForward() && car->Velocity().Magnitude() >= ReverseCameraSpeed && car->IsAnyWheelOnGround();
    const bool forward = !reversing;
    if (forward == isForwardCameraOn && !forceUpdate) return;
    isForwardCameraOn = forward;
    SetCarCameraPriorities();
}

// Turns speed into a field of view: metres per second times 3.6 gives km/h, which is divided by
// the reach, clamped to 0..1 and used to interpolate from MinFov to MaxFov. With a reach of 200
// and limits of 60 and 80, 25 m/s is 90 km/h, a share of 0.45, and gives 69.
void CameraController::UpdateFov() {
    float fov = 0;
    // A reach of zero or less becomes infinity, so the share is 0 and the view rests at MinFov
    // without a division by zero.
    const float reach = SpeedToReachMaxFovKMH > 0 ? SpeedToReachMaxFovKMH : Mathf::Infinity;
    VirtualCamera* backward = BackwardCamera.Get();
    if (const engine::Transform* replay = replayCar.Get()) {
        const float dt = engine::Time::DeltaTime();
        const Vector3 now = replay->Position();
        const float moved = Vector3::Distance(now, prevPos);
        // Stored before the pause check, so the first frame after a pause measures only its own
        // movement.
        prevPos = now;
        // A paused frame has no length: the speed is unknown, not infinite.
        if (dt <= 0) return;
        fov = Mathf::Lerp(MinFov, MaxFov, Mathf::Clamp01(moved / dt * 3.6f / reach));
    } else if (const CarController* car = CarToFollow.Get()) {
        const float s = Mathf::Clamp01(car->Velocity().Magnitude() * 3.6f / reach);
        const engine::CameraDirector* director = directorBrain.Get();
        if (director && director->IsBlending()) {
            // During a blend the current field of view is held, so the zoom does not shift on top
            // of the camera change. lastLerp is left alone, and stepping resumes from it
            // afterwards.
            fov = backward ? backward->lens.fieldOfView : lastLerp;
        } else {
            fov = Mathf::Lerp(MinFov, MaxFov, s);
            // Limits the change per frame, so a sudden stop narrows the view gradually. With a
            // step of 0.5, going from 80 towards 60 gives 79.5 first, and lastLerp carries that
            // into the next frame.
            if (Mathf::Abs(fov - lastLerp) > MaxFovStepPerFrame)
                fov = lastLerp + (fov > lastLerp ? MaxFovStepPerFrame : -MaxFovStepPerFrame);
            lastLerp = fov;
        }
    } else {
        return;
    }
    // Both cameras receive the backward camera's whole lens with only the field of view replaced,
    // so a lens value set on the forward camera alone does not last.
    engine::LensSettings lens = backward ? backward->lens : engine::LensSettings{};
    lens.fieldOfView = fov;
    for (VirtualCamera* cam : {ForwardCamera.Get(), backward})
        if (cam) cam->lens = lens;
}

// ---- the start run -----------------------------------------------------------------

void CameraController::SetStartCameraDrive() {
    CarController* car = CarToFollow.Get();
    // A run object placed in the level takes over the start: it moves its own camera and the cart
    // camera is switched off. Otherwise the track, cart and cart camera below are set up for the
    // built-in run.
    OverridedStartCameraRun* run = engine::World::Current().FindObjectOfType<OverridedStartCameraRun>();
    if (run) {
        isCartCameraOverrided = true;
        overridedStartCameraRun = run;
        run->StartDrive(car ? &car->transform() : nullptr);
        if (VirtualCamera* cam = CartCamera.Get()) cam->gameObject().SetActive(false);
    } else {
        isCartCameraOverrided = false;
        if (engine::Transform* track = Track.Get(); track && car) {
            // The track is detached and laid at the car's pose, so the same path plays wherever
            // the car starts and stays put when the car drives off.
            track->SetParent(nullptr);
            track->SetPositionAndRotation(car->transform().Position(), car->transform().Rotation());
        }
        if (VirtualCamera* cam = CartCamera.Get()) {
            cam->transform().SetParent(nullptr);
            if (car) {
                cam->lookAt = &car->transform();
                cam->transform().LookAt(car->transform().Position());
            }
            cam->gameObject().SetActive(true);
            cam->priority = CartCarCameraPriority;
        }
        if (engine::DollyCart* c = cart.Get()) {
            c->SetPosition(0);
            c->transform().SetParent(nullptr);
        }
        cartTimer = 0;
    }
    isStartCameraOn = true;
}

void CameraController::UpdateStartCameraDrive() {
    // An overridden run is not advanced or ended here; only the built-in cart run is.
    if (!isStartCameraOn || isCartCameraOverrided) return;
    cartTimer += engine::Time::DeltaTime();
    // With a drive time of 4 and a timer at 1, t is 0.25 and the cubic ease passes 0.0625 to the
    // cart. A drive time of zero or less gives 1, the end of the path, at once.
    const float t = StartCameraDriveTime > 0 ? Mathf::Clamp01(cartTimer / StartCameraDriveTime) : 1.0f;
    if (engine::DollyCart* c = cart.Get()) c->SetPosition(engine::Easing::Evaluate(engine::Ease::InOutCubic, t));
    const LevelController* level = LevelController::Instance;
    // The run ends when the level starts running, not when the timer is full; a cart that arrives
    // early waits at the end.
    if (level && GameStateExtensionMethods::IsRunning(level->gameState)) StopStartCamera();
}

void CameraController::StopStartCamera() {
    if (OverridedStartCameraRun* run = overridedStartCameraRun.Get()) {
        run->StopDrive(true);
        overridedStartCameraRun.Reset();
    } else if (VirtualCamera* cam = CartCamera.Get()) {
        // The priority drops now so the director starts blending away, but the camera stays active
        // for the blend time because it is still part of the picture.
        cam->priority = 0;
        Run(DisableCameraRoutine(cam, currentBlendTime));
    }
    isStartCameraOn = false;
}

// Reaches only an overridden run; the built-in cart run goes on until the level is running.
void CameraController::EndStartCameraRunFromOutside() {
    if (OverridedStartCameraRun* run = overridedStartCameraRun.Get()) run->StopDrive(true);
}

// ---- ground softening ------------------------------------------------------------

void CameraController::RaycastGround() {
    VirtualCamera* active = (isForwardCameraOn ? ForwardCamera : BackwardCamera).Get();
    VirtualCamera* forward = ForwardCamera.Get();
    if (!active || !forward || minDistanceToGround <= 0) return;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(active->transform().Position(), Vector3::down(), hit, minDistanceToGround)) {
        // The closer the active camera is to the ground, the less the forward camera lags in
        // height. With a minimum distance of 2 and a hit at 0.5, a quarter of yDamping is used.
        forward->body.yDamping = Mathf::Lerp(0, yDamping, hit.distance / minDistanceToGround);
        isCustomDampingSet = true;
    } else if (isCustomDampingSet) {
        forward->body.yDamping = yDamping;
        isCustomDampingSet = false;
    }
}

void CameraController::SetDistanceToGround(float distance) { minDistanceToGround = distance; }

void CameraController::ResetDistanceToGround() { minDistanceToGround = MinDistanceToGround; }

// ---- extra cameras ------------------------------------------------------------------

int CameraController::GetPriority(VirtualCameraType type) {
    switch (type) {
        case VirtualCameraType::Start:
            return CartCarCameraPriority;
        case VirtualCameraType::Car:
            return BaseCarCameraPriority;
        case VirtualCameraType::CameraZone:
            return InsideCameraZonePriority;
        case VirtualCameraType::Death:
        case VirtualCameraType::Goal:
            return GoalCameraZonePriority;
    }
    return BaseCarCameraPriority;
}

int CameraController::GetCurrentPriority() const {
    // Starting from the car camera's priority means an empty list yields that value; destroyed
    // cameras are skipped.
    int highest = BaseCarCameraPriority;
    for (const auto& ref : currentCameras)
        if (const VirtualCamera* cam = ref.Get()) highest = std::max(highest, cam->priority);
    return highest;
}

bool CameraController::IsListed(const VirtualCamera* camera) const {
    return std::any_of(currentCameras.begin(), currentCameras.end(),
                       [camera](const auto& ref) { return ref.Get() == camera; });
}

void CameraController::SetVirtualCamera(VirtualCamera* camera, VirtualCameraType type,
                                        std::optional<float> customEnterTime) {
    // A camera that is already listed is left as it is, so a repeated call changes neither its
    // priority nor the blend time.
    if (!camera || IsListed(camera)) return;
    const int priority = GetPriority(type);
    // The custom time applies only if this camera outranks the listed ones, and not during a
    // reset, whose zero blend time must hold. The test comes before the camera is listed, as its
    // own priority would otherwise count and make the comparison fail.
    if (!isResetting && customEnterTime && GetCurrentPriority() < priority) SetTemporaryTime(*customEnterTime);
    camera->gameObject().SetActive(true);
    camera->priority = priority;
    // Cameras destroyed with their level leave empty places; drop them first.
    std::erase_if(currentCameras, [](const auto& ref) { return !ref; });
    currentCameras.emplace_back(camera);
}

void CameraController::DisableVirtualCamera(VirtualCamera* camera, std::optional<float> customExitTime) {
    if (!camera) return;
    camera->priority = 0;
    // A camera that is not listed is switched off at once, with no wait for a blend.
    if (!IsListed(camera)) {
        camera->gameObject().SetActive(false);
        return;
    }
    // Taken off the list before the routine is started, because DisableCameraRoutine treats a
    // listed camera as raised again and leaves it on.
    std::erase_if(currentCameras, [camera](const auto& ref) { return !ref || ref.Get() == camera; });
    if (!isResetting && customExitTime) SetTemporaryTime(*customExitTime);
    Run(DisableCameraRoutine(camera, currentBlendTime));
}

// Takes a Ref rather than a pointer because the camera may be destroyed during the wait. A camera
// that was listed again in the meantime is kept active.
engine::Routine CameraController::DisableCameraRoutine(engine::Ref<VirtualCamera> camera, float delay) {
    co_await engine::WaitForSeconds{delay};
    VirtualCamera* cam = camera.Get();
    if (!cam || IsListed(cam)) co_return;
    // The start camera may have been raised again by a new start run meanwhile.
    if (cam == CartCamera.Get() && isStartCameraOn && !isCartCameraOverrided) co_return;
    cam->gameObject().SetActive(false);
}

// ---- blend time -----------------------------------------------------------------------

void CameraController::SetBlendTime(float time) {
    // currentBlendTime mirrors the director's value, so the delay before a camera is switched off
    // can match the blend.
    currentBlendTime = time;
    if (engine::CameraDirector* director = directorBrain.Get()) director->defaultBlendTime = time;
}

void CameraController::SetTemporaryTime(float time) {
    if (isResetting) return;
    // A newer request replaces the running one; otherwise the older routine could finish first and
    // bring the original time back too early.
    temporaryTimeRoutine.Stop();
    temporaryTimeRoutine = Run(TemporaryTimeRoutine(time));
}

engine::Routine CameraController::TemporaryTimeRoutine(float time) {
    SetBlendTime(time);
    // The blend time is also the wait, so the original value returns once a blend of that length
    // is over.
    co_await engine::WaitForSeconds{time};
    SetBlendTime(originalBlendTime);
}

// ---- checkpoint snap ---------------------------------------------------------------------

void CameraController::OnCheckPoint() {
    // This has to come before ResetRoutine is started below, since it stops every routine of this
    // behaviour.
    StopControllerRoutines();
    for (const auto& ref : currentCameras) {
        if (VirtualCamera* cam = ref.Get()) {
            cam->priority = 0;
            cam->gameObject().SetActive(false);
        }
    }
    currentCameras.clear();
    // Forced, so the car camera priorities are written again even when the direction of travel has
    // not changed.
    UpdatePlayerCar(true);
    Run(ResetRoutine());
}

engine::Routine CameraController::ResetRoutine() {
    // While this is set, custom blend times are ignored. The zero blend time turns the camera
    // changes of the reset into cuts, and the two frames let the director act on the new
    // priorities before blending returns.
    isResetting = true;
    SetBlendTime(0);
    co_await engine::WaitForNextFrame{};
    co_await engine::WaitForNextFrame{};
    SetBlendTime(originalBlendTime);
    isResetting = false;
}

void CameraController::SetForwardDampings(float x, float y, float z, float horizontal, float vertical) {
    VirtualCamera* cam = ForwardCamera.Get();
    if (!cam) return;
    cam->body.xDamping = x;
    cam->body.yDamping = y;
    cam->body.zDamping = z;
    cam->aim.horizontalDamping = horizontal;
    cam->aim.verticalDamping = vertical;
}

void CameraController::RestoreForwardDampings() {
    // These are the values that SnapBlendRoutine read from the forward camera before zeroing it.
    SetForwardDampings(xDamping, yDamping, zDamping, horizontalDamping, verticalDamping);
}

engine::Routine CameraController::SnapBlendRoutine(bool testi) {
    // A yDamping near 0 stands for dampings not yet captured. They are read before the zeroes are
    // written below; reading them in the middle of a snap would keep the zeroes as the values to
    // restore.
    if (VirtualCamera* cam = ForwardCamera.Get(); cam && Mathf::Abs(yDamping) < 0.001f) {
        xDamping = cam->body.xDamping;
        yDamping = cam->body.yDamping;
        zDamping = cam->body.zDamping;
        horizontalDamping = cam->aim.horizontalDamping;
        verticalDamping = cam->aim.verticalDamping;
    }
    snapping_ = true;
    SetForwardDampings(0, 0, 0, 0, 0);
    // Bypasses SetBlendTime on purpose of the delay: currentBlendTime, which times the switching
    // off of cameras, keeps its value.
    if (engine::CameraDirector* director = directorBrain.Get()) director->defaultBlendTime = 0;
    co_await engine::WaitForNextFrame{};
    co_await engine::WaitForSeconds{1};
    snapping_ = false;
    RestoreForwardDampings();
    // SetReplayCar passes true because no ResetRoutine runs there to bring the blend time back.
    // OnPlayerCarSet passes false, as the ResetRoutine started by OnCheckPoint does that after two
    // frames.
    if (engine::CameraDirector* director = directorBrain.Get(); director && testi)
        director->defaultBlendTime = originalBlendTime;
}

void CameraController::StopControllerRoutines() {
    // A stopped routine never reaches its closing lines, so what it would have restored is put
    // back here: blend time, dampings and noise. The state is read before StopAllRoutines, while
    // IsRunning can still be true. A new routine that changes a value for a while needs its undo
    // here as well.
    if (isResetting || temporaryTimeRoutine.IsRunning()) SetBlendTime(originalBlendTime);
    isResetting = false;
    if (snapping_) RestoreForwardDampings();
    snapping_ = false;
    if (engine::CameraNoise* noise = shaken_.Get()) noise->amplitudeGain = 0;
    shaken_.Reset();
    StopAllRoutines();
}

engine::RoutineHandle CameraController::Run(engine::Routine routine) {
    // An inactive controller (menu, garage) still hears level events but runs nothing.
    if (!gameObject().ActiveInHierarchy()) return {};
    return StartRoutine(std::move(routine));
}

// ---- other requests ------------------------------------------------------------------------

void CameraController::OnGameEnded() {
    for (VirtualCamera* cam : {ForwardCamera.Get(), BackwardCamera.Get()})
        if (cam) cam->follow.Reset();
}

void CameraController::OnPlayerCarParentedStatusChanged(bool isParented) {
    if (ignoreParenting) return;
    if (isParented) {
        // Zero damping removes the follow lag while the car is carried by another object.
        SetForwardDampings(0, 0, 0, 0, 0);
    } else {
        RestoreForwardDampings();
    }
}

void CameraController::SetReplayCar(engine::GameObject* replay) {
    if (!replay) return;
    for (VirtualCamera* cam : {ForwardCamera.Get(), BackwardCamera.Get()}) {
        if (!cam) continue;
        cam->follow = target;
        cam->lookAt = &replay->transform();
    }
    replayCar = &replay->transform();
    isForwardCameraOn = true;
    SetCarCameraPriorities();
    // Without this, the first UpdateFov would take the distance from an older position as one
    // frame's movement and read it as a very high speed.
    prevPos = replay->transform().Position();
    // Running routines are stopped before the snap starts. StopStartCamera comes last because its
    // delayed switch-off is itself a routine and would be stopped here.
    StopControllerRoutines();
    Run(SnapBlendRoutine(true));
    StopStartCamera();
}

void CameraController::SetNewTarget(engine::GameObject* newTarget) {
    // The cameras follow and look at the given object directly, past the smoothed target; null
    // clears both links.
    engine::Transform* t = newTarget ? &newTarget->transform() : nullptr;
    for (VirtualCamera* cam : {ForwardCamera.Get(), BackwardCamera.Get()}) {
        if (!cam) continue;
        cam->follow = t;
        cam->lookAt = t;
    }
}

void CameraController::ClearTarget() {
    CarController* car = CarToFollow.Get();
    for (VirtualCamera* cam : {ForwardCamera.Get(), BackwardCamera.Get()}) {
        if (!cam) continue;
        // Undoes SetNewTarget: the cameras follow the smoothed target again and look at the
        // player's car.
        cam->follow = target;
        cam->lookAt = car ? &car->transform() : nullptr;
    }
}

void CameraController::EndlessReset() {
    // Unlike OnCheckPoint, this keeps the extra cameras listed and starts no reset with a zero
    // blend time.
    StopControllerRoutines();
    UpdatePlayerCar(true);
}

void CameraController::ShakeCamera(float intensity, float time) {
    const engine::CameraDirector* director = directorBrain.Get();
    // The shake belongs to the camera that is live at the call; one without noise is not shaken,
    // and a later camera change does not carry the shake over.
    VirtualCamera* live = director ? director->ActiveVirtualCamera() : nullptr;
    engine::CameraNoise* noise = live ? live->Noise() : nullptr;
    if (!noise) return;
    // A negative time selects the default ShakeDuration.
    Run(ShakeRoutine(noise, intensity, time < 0 ? ShakeDuration : time));
}

void CameraController::ShakeCamera01(float intensity01, float time) {
    // The share is not clamped: with a maximum of 4, 0.5 gives 2 and 1.5 gives 6.
    ShakeCamera(ShakeIntensityMax * intensity01, time);
}

engine::Routine CameraController::ShakeRoutine(engine::Ref<engine::CameraNoise> noise, float intensity, float time) {
    noise->amplitudeGain = intensity;
    // Remembered so that StopControllerRoutines can silence the noise if this routine is stopped
    // during the wait.
    shaken_ = noise;
    co_await engine::WaitForSeconds{time};
    if (engine::CameraNoise* n = noise.Get()) n->amplitudeGain = 0;
    // Cleared only if it still names this noise, since a later shake on another camera may have
    // replaced it.
    if (shaken_ == noise) shaken_.Reset();
}

void CameraController::OnCameraActivated(VirtualCamera* incoming, VirtualCamera* outgoing) {
    if (incoming && incoming == outgoing) {
        incoming->gameObject().SetActive(false);
        incoming->gameObject().SetActive(true);
    }
    // Start sets the clip planes of the two car cameras only; setting them on activation covers
    // the start and extra cameras too.
    SetCameraProperties(incoming);
    SetCameraProperties(outgoing);
}
