/*
 * Passes a shake strength and length to the game manager, taken either from the component's own
 * two fields or from a table indexed by car part. Without a game manager both calls do nothing.
 */
#include "level/DirectorCameraShakeTriggerer.h"

#include "core/GameManager.h"
#include "engine/scene/Fields.h"

void DirectorCameraShakeTriggerer::Describe(engine::Fields<DirectorCameraShakeTriggerer>& f) {
    f("shakeIntensity", &DirectorCameraShakeTriggerer::shakeIntensity);
    f("shakeDuration", &DirectorCameraShakeTriggerer::shakeDuration);
    f("CarPartShakeProperties", &DirectorCameraShakeTriggerer::CarPartShakeProperties);
    // Scene data names these methods by text, so renaming one here breaks the calls wired to it.
    f.Method("ShakeCamera", &DirectorCameraShakeTriggerer::ShakeCamera);
    f.Method("ShakeCameraAccordingToCarPart", &DirectorCameraShakeTriggerer::ShakeCameraAccordingToCarPart);
}

void DirectorCameraShakeTriggerer::ShakeCamera() {
    if (GameManager::Instance) GameManager::Instance->DirectorCameraShakeEvent(shakeIntensity, shakeDuration);
}

void DirectorCameraShakeTriggerer::ShakeCameraAccordingToCarPart(int carPart) {
    // An unknown part kind is no shake rather than a read past the table.
    if (carPart < 0 || carPart >= static_cast<int>(CarPartShakeProperties.size())) return;
    const CameraShakeValues& v = CarPartShakeProperties[static_cast<std::size_t>(carPart)];
    if (GameManager::Instance) GameManager::Instance->DirectorCameraShakeEvent(v.intensity, v.duration);
}
