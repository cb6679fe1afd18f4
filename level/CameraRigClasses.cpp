/*
 * Ties two behaviours to the name strings data refers to them by; register before loading such
 * data.
 */
#include "level/CameraRigClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "level/CameraController.h"
#include "level/OverridedStartCameraRun.h"

void CameraRigClasses::Register() {
    engine::ClassRegistry::Register<CameraController>("CameraController");
    engine::ClassRegistry::Register<OverridedStartCameraRun>("OverridedStartCameraRun");
}
