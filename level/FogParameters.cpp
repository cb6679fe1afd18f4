/*
 * Pushes a level's fog, background, camera and light settings into the engine's shared render
 * state when the object starts, and again whenever the level controller reports an activated
 * checkpoint. The sun and ambient part runs only with useDefinedEnvColors and first keeps the
 * values it finds, so that disabling or destroying the object can put them back. Fog, background,
 * skybox flag and camera limits are written without being kept, and stay as they are when the
 * object goes.
 */
#include "level/FogParameters.h"

#include <cmath>

#include "core/LocalDataManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/CameraController.h"
#include "level/LevelController.h"

namespace {

// Scales the three channels by two to the power of stops, so 0 leaves a colour as it is, 1 doubles
// it and -1 halves it. A channel of 0.25 at 2 stops becomes 0.25 * 4 = 1. Alpha is set to 1
// whatever came in, and results above 1 are not clamped here.
engine::Color Exposed(const engine::Color& c, float stops) {
    const float k = std::pow(2.0f, stops);
    return {c.r * k, c.g * k, c.b * k, 1};
}

}  // namespace

// Binds the settings to names; the orig_ values and hasSavedOriginals are run state and stay out.
void FogParameters::Describe(engine::Fields<FogParameters>& f) {
    f("isFogEnabled", &FogParameters::isFogEnabled);
    f("fogColor", &FogParameters::fogColor);
    f("startDistance", &FogParameters::startDistance);
    f("endDistance", &FogParameters::endDistance);
    f("doNotChangeSkyboxY", &FogParameters::doNotChangeSkyboxY);
    f("fogmode", &FogParameters::fogmode);
    f("fogdensity", &FogParameters::fogdensity);
    f("useDefinedEnvColors", &FogParameters::useDefinedEnvColors);
    f("maincamera_minFOV", &FogParameters::maincamera_minFOV);
    f("maincamera_maxFOV", &FogParameters::maincamera_maxFOV);
    f("maincamera_maxFOV_speed", &FogParameters::maincamera_maxFOV_speed);
    f("directionalLightColor", &FogParameters::directionalLightColor);
    f("useDefinedOrientation", &FogParameters::useDefinedOrientation);
    f("directionalLightOrientationObject", &FogParameters::directionalLightOrientationObject);
    f("directionalLightIntensity", &FogParameters::directionalLightIntensity);
    f("ambientSkyColor", &FogParameters::ambientSkyColor);
    f("ambientEquatorColor", &FogParameters::ambientEquatorColor);
    f("ambientGroundColor", &FogParameters::ambientGroundColor);
    f("ambientSkyColorIntensity", &FogParameters::ambientSkyColorIntensity);
    f("ambientEquatorColorIntensity", &FogParameters::ambientEquatorColorIntensity);
    f("ambientGroundColorIntensity", &FogParameters::ambientGroundColorIntensity);
}

void FogParameters::Start() {
    setTheParameters();
    // Without a level controller the settings are applied once and not repeated at checkpoints.
    if (LevelController* level = LevelController::Instance) {
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
    }
}

void FogParameters::setTheParameters() {
    engine::RenderSettings& rs = engine::RenderSettings::Current();
    rs.fog = isFogEnabled;
    rs.fogColor = fogColor;
    rs.fogMode = fogmode;
    // Only the numbers that go with the chosen mode are written; the others keep what was there
    // before.
    if (fogmode == engine::FogMode::Linear) {
        rs.fogStartDistance = startDistance;
        rs.fogEndDistance = endDistance;
    } else {
        rs.fogDensity = fogdensity;
    }
    engine::Camera* main = engine::Camera::main();
    if (main) main->backgroundColor = fogColor;
    if (LocalDataManager* data = LocalDataManager::Instance) data->doNotChangeSkyboxY = doNotChangeSkyboxY;
    if (main) {
        if (auto* controller = main->gameObject().GetComponent<CameraController>()) {
            controller->MinFov = maincamera_minFOV;
            controller->MaxFov = maincamera_maxFOV;
            controller->SpeedToReachMaxFovKMH = maincamera_maxFOV_speed;
        }
    }
    if (useDefinedEnvColors) SetLightColor();
}

void FogParameters::SetLightColor() {
    if (!useDefinedEnvColors) return;
    engine::GameObject* sun = engine::GameObject::Find(kSunName);
    if (!sun) return;
    // This must come before the first write below. At a checkpoint the sun already has this
    // level's colours, and saving again would lose the originals.
    if (!hasSavedOriginals) SaveOriginalLightColors(*sun);
    auto* light = sun->GetComponent<engine::Light>();
    if (!light) return;
    light->color = directionalLightColor;
    light->intensity = directionalLightIntensity;
    if (useDefinedOrientation && directionalLightOrientationObject) {
        sun->transform().SetRotation(directionalLightOrientationObject->transform().Rotation());
    }
    engine::RenderSettings& rs = engine::RenderSettings::Current();
    // The ambient intensities are exponents for Exposed, while the sun's intensity above goes to
    // the light unchanged.
    rs.ambientSkyColor = Exposed(ambientSkyColor, ambientSkyColorIntensity);
    rs.ambientEquatorColor = Exposed(ambientEquatorColor, ambientEquatorColorIntensity);
    rs.ambientGroundColor = Exposed(ambientGroundColor, ambientGroundColorIntensity);
}

void FogParameters::SaveOriginalLightColors(engine::GameObject& lightObject) {
    if (auto* light = lightObject.GetComponent<engine::Light>()) {
        orig_directionalLightColor = light->color;
        orig_directionalLightIntensity = light->intensity;
    }
    // The angle is kept only when SetLightColor may turn the sun, matching the same test in the
    // restore.
    if (useDefinedOrientation) orig_directionalLightOrientation = lightObject.transform().EulerAngles();
    const engine::RenderSettings& rs = engine::RenderSettings::Current();
    orig_ambientSkyColor = rs.ambientSkyColor;
    orig_ambientEquatorColor = rs.ambientEquatorColor;
    orig_ambientGroundColor = rs.ambientGroundColor;
    hasSavedOriginals = true;
}

void FogParameters::RestoreOriginalLightColors() {
    engine::GameObject* sun = engine::GameObject::Find(kSunName);
    if (!sun) return;
    auto* light = sun->GetComponent<engine::Light>();
    if (!light) return;
    light->color = orig_directionalLightColor;
    if (useDefinedOrientation) sun->transform().SetEulerAngles(orig_directionalLightOrientation);
    light->intensity = orig_directionalLightIntensity;
    engine::RenderSettings& rs = engine::RenderSettings::Current();
    rs.ambientSkyColor = orig_ambientSkyColor;
    rs.ambientEquatorColor = orig_ambientEquatorColor;
    rs.ambientGroundColor = orig_ambientGroundColor;
}

void FogParameters::RestoreIfChanged() {
    // hasSavedOriginals guards against writing default values where nothing was ever saved. It is
    // not cleared, so a disable followed by a destroy writes the same saved values twice.
    if (useDefinedEnvColors && hasSavedOriginals) RestoreOriginalLightColors();
}

void FogParameters::OnDisable() { RestoreIfChanged(); }

void FogParameters::OnDestroy() { RestoreIfChanged(); }
