#include "level/ShakeCamera.h"

#include "engine/scene/Fields.h"
#include "level/CameraController.h"

void ShakeCamera::Describe(engine::Fields<ShakeCamera>& f) {
    f("Intensity", &ShakeCamera::Intensity);
    f("UseCustomTime", &ShakeCamera::UseCustomTime);
    f("Time", &ShakeCamera::Time);
}

void ShakeCamera::OnEnable() {
    // A negative time is the controller's own short shake.
    if (CameraController::Instance) CameraController::Instance->ShakeCamera(Intensity, UseCustomTime ? Time : -1.0f);
}
