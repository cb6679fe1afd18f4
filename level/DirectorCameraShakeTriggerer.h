#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "level/CameraShakeValues.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

/// Raises the game's camera-shake event from scene-wired calls (the upgrade
/// presentation), with its own values or those of a car part kind.
class DirectorCameraShakeTriggerer : public engine::Behaviour {
public:
    static void Describe(engine::Fields<DirectorCameraShakeTriggerer>& f);

    static constexpr int CarPartCount = 8;

    float shakeIntensity = 0;
    float shakeDuration = 0;
    std::vector<CameraShakeValues> CarPartShakeProperties = std::vector<CameraShakeValues>(CarPartCount);

    void ShakeCamera();
    void ShakeCameraAccordingToCarPart(int carPart);
};
