/*
 * Holds the settings of a level's air and light together with the values they replace. The
 * settings have defaults and are bound to names through Describe, while the orig_ fields are
 * filled by SaveOriginalLightColors the first time SetLightColor finds the sun.
 * RestoreOriginalLightColors reads them back, so they mean something only while hasSavedOriginals
 * is true.
 */
#pragma once

#include "engine/graphics/FogMode.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class Light;
template <class T>
class Fields;
}  // namespace engine

/// A level's air and light: fog, the camera's background, the chase
/// camera's field-of-view range and, optionally, the sun and the three
/// ambient colours. What it changes of the sun and ambient it puts back when
/// the level goes.
class FogParameters : public engine::Behaviour {
public:
    static void Describe(engine::Fields<FogParameters>& f);

    // The sun is looked up by this name, so a light object named otherwise is left alone.
    static constexpr const char* kSunName = "Directional Light";

    bool isFogEnabled = true;
    engine::Color fogColor{0, 0, 0, 0};
    // Start and end count only in linear mode; fogdensity serves the other modes.
    float startDistance = 1;
    float endDistance = 200;
    bool doNotChangeSkyboxY = false;
    engine::FogMode fogmode = engine::FogMode::Linear;
    float fogdensity = 0.005f;
    bool useDefinedEnvColors = false;
    float maincamera_minFOV = 40;
    float maincamera_maxFOV = 60;
    float maincamera_maxFOV_speed = 100;
    engine::Color directionalLightColor = engine::Color::white();
    bool useDefinedOrientation = false;
    // Only its rotation is used, and only with useDefinedOrientation; when empty, the sun keeps
    // its own.
    engine::Ref<engine::GameObject> directionalLightOrientationObject;
    float directionalLightIntensity = 0;
    engine::Color ambientSkyColor = engine::Color::black();
    engine::Color ambientEquatorColor = engine::Color::black();
    engine::Color ambientGroundColor = engine::Color::black();
    // These three are powers of two: 0 leaves the ambient colour as it is.
    float ambientSkyColorIntensity = 0;
    float ambientEquatorColorIntensity = 0;
    float ambientGroundColorIntensity = 0;

    bool hasSavedOriginals = false;
    engine::Color orig_directionalLightColor;
    engine::Vector3 orig_directionalLightOrientation;
    float orig_directionalLightIntensity = 0;
    engine::Color orig_ambientSkyColor;
    engine::Color orig_ambientEquatorColor;
    engine::Color orig_ambientGroundColor;

    void setTheParameters();
    void SetLightColor();
    void SaveOriginalLightColors(engine::GameObject& lightObject);
    void RestoreOriginalLightColors();
    void OnCheckpoint() { setTheParameters(); }

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RestoreIfChanged();
};
