#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class CameraNoise;
class VirtualCamera;
template <class T>
class Fields;
}  // namespace engine

/// Shakes its own camera on the game's camera-shake event, fading linearly
/// to still over the event's seconds.
class DirectorCameraShakeListener : public engine::Behaviour {
public:
    static void Describe(engine::Fields<DirectorCameraShakeListener>& f);

    engine::Ref<engine::VirtualCamera> vcam;
    float cameraShakeTimer = 0;
    float cameraShakeForSeconds = 0;
    float cameraShakeIntensity = 0;
    engine::Ref<engine::CameraNoise> directorBasicMultiChannelPerlin;

    void ShakeCamera(float intensity, float seconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetAmplitude(float value);
};
