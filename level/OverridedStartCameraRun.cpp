/*
 * Plays a camera run on a dolly cart before the level starts. StartDrive raises the cart camera
 * and rewinds the cart, Update moves it along by an eased timer, and StopDrive lowers the camera
 * once the level is running. isStartCameraOn ties these together: it gates Update and tells the
 * delayed switch-off whether a new run has begun.
 */
#include "level/OverridedStartCameraRun.h"

#include "core/GameStateExtensionMethods.h"
#include "engine/camera/DollyCart.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Easing.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "level/CameraController.h"
#include "level/LevelController.h"

void OverridedStartCameraRun::Describe(engine::Fields<OverridedStartCameraRun>& f) {
    f("CartCamera", &OverridedStartCameraRun::CartCamera);
    f("Track", &OverridedStartCameraRun::Track);
    f("StartCameraDriveTime", &OverridedStartCameraRun::StartCameraDriveTime);
    f("SetPosition", &OverridedStartCameraRun::SetPosition);
}

void OverridedStartCameraRun::FindCart() {
    // Keeps a cart already found, so Start and StartDrive may call this in either order.
    if (!cart) cart = GetComponentInChildren<engine::DollyCart>(true);
}

void OverridedStartCameraRun::Start() { FindCart(); }

void OverridedStartCameraRun::StartDrive(engine::Transform* car) {
    // The controller may start the run before this object's first frame.
    FindCart();
    target = car;
    if (engine::VirtualCamera* cam = CartCamera.Get()) {
        cam->lookAt = car;
        cam->gameObject().SetActive(true);
        cam->priority = CameraController::CartCarCameraPriority;
    }
    if (engine::DollyCart* c = cart.Get()) c->SetPosition(0);
    cartTimer = 0;
    isStartCameraOn = true;
}

void OverridedStartCameraRun::Update() {
    if (!isStartCameraOn) return;
    cartTimer += engine::Time::DeltaTime();
    // Clamped, so the cart waits at the end if the level is not yet running. With a drive time of
    // 4 s, 1 s gives 0.25, which InOutCubic turns into 0.0625. A drive time of zero puts the cart
    // at the end at once.
    const float t = StartCameraDriveTime > 0 ? engine::Mathf::Clamp01(cartTimer / StartCameraDriveTime) : 1.0f;
    if (engine::DollyCart* c = cart.Get()) c->SetPosition(engine::Easing::Evaluate(engine::Ease::InOutCubic, t));
    const LevelController* level = LevelController::Instance;
    if (level && GameStateExtensionMethods::IsRunning(level->gameState)) StopDrive(false);
}

void OverridedStartCameraRun::StopDrive(bool instantEnd) {
    // Cleared before the routine starts, because DisableLater switches the camera off only while
    // this is false.
    isStartCameraOn = false;
    engine::VirtualCamera* cam = CartCamera.Get();
    if (!cam) return;
    cam->priority = 0;
    // An inactive object cannot run the delayed routine, so its camera is switched off
    // immediately.
    if (instantEnd || !gameObject().ActiveInHierarchy()) {
        cam->gameObject().SetActive(false);
    } else {
        StartRoutine(DisableLater(cam));
    }
}

engine::Routine OverridedStartCameraRun::DisableLater(engine::Ref<engine::VirtualCamera> camera) {
    co_await engine::WaitForSeconds{StopDelay};
    // A run started again meanwhile keeps its camera.
    if (engine::VirtualCamera* cam = camera.Get(); cam && !isStartCameraOn) cam->gameObject().SetActive(false);
}
