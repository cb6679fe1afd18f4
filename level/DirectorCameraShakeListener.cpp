/*
 * Drives the amplitude of a virtual camera's noise from shake events. An event reaches
 * ShakeCamera, which sets the full amplitude and a countdown, and Update lowers the amplitude as
 * the countdown runs out. Listening lasts only while the component is enabled.
 */
#include "level/DirectorCameraShakeListener.h"

#include "core/GameManager.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"

void DirectorCameraShakeListener::Describe(engine::Fields<DirectorCameraShakeListener>& f) {
    f("vcam", &DirectorCameraShakeListener::vcam);
}

void DirectorCameraShakeListener::Awake() {
    if (vcam) directorBasicMultiChannelPerlin = vcam->Noise();
}

void DirectorCameraShakeListener::OnEnable() {
    if (!directorBasicMultiChannelPerlin && vcam) directorBasicMultiChannelPerlin = vcam->Noise();
    if (GameManager* game = GameManager::Instance) {
        Listen(game->OnCarUpgradeCameraShake_Intensity_Then_Duration,
               [this](float intensity, float seconds) { ShakeCamera(intensity, seconds); });
    }
    // A shake cut off by disabling does not resume.
    cameraShakeTimer = 0;
}

void DirectorCameraShakeListener::OnDisable() {
    // Update no longer fades the noise once disabled, so it is stilled here.
    SetAmplitude(0);
    StopListening();
}

void DirectorCameraShakeListener::SetAmplitude(float value) {
    if (directorBasicMultiChannelPerlin) directorBasicMultiChannelPerlin->amplitudeGain = value;
}

void DirectorCameraShakeListener::ShakeCamera(float intensity, float seconds) {
    // A new shake replaces the running one; they do not add up.
    cameraShakeTimer = cameraShakeForSeconds = seconds;
    cameraShakeIntensity = intensity;
    SetAmplitude(intensity);
}

void DirectorCameraShakeListener::Update() {
    if (cameraShakeTimer <= 0) return;
    cameraShakeTimer -= engine::Time::DeltaTime();
    // Intensity 2 over 4 seconds gives 1.5 after one second. The last step can take the timer
    // below zero, hence the clamp.
    const float amplitude =
        cameraShakeForSeconds > 0 ? cameraShakeTimer * cameraShakeIntensity / cameraShakeForSeconds : 0;
    SetAmplitude(amplitude > 0 ? amplitude : 0);
}
