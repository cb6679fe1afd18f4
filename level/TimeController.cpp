/*
 * Turns the car's movement along x into a clock and derives the sky blend, the sun's angle and the
 * light strengths from it. Start converts the authored hours into seconds and works out the dawn
 * and dusk blend windows. Update waits for a player car, then advances the clock, turns the sun
 * and sets the lights in that order, as each step reads what the one before it produced.
 * currentTime runs on without wrapping, and TimeOfDay folds it into one day for the readers.
 */
#include "level/TimeController.h"

#include <cmath>

#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"

namespace {

constexpr double kHour = 3600.0;

double Minutes(double seconds) { return seconds / 60.0; }

}  // namespace

void TimeController::Describe(engine::Fields<TimeController>& f) {
    f("timeMultiplier", &TimeController::timeMultiplier);
    f("startHour", &TimeController::startHour);
    f("sunLight", &TimeController::sunLight);
    f("sunriseHour", &TimeController::sunriseHour);
    f("sunsetHour", &TimeController::sunsetHour);
    f("dayAmbientLight", &TimeController::dayAmbientLight);
    f("nightAmbientLight", &TimeController::nightAmbientLight);
    f("lightChangeCurve", &TimeController::lightChangeCurve);
    f("maxSunLightIntensity", &TimeController::maxSunLightIntensity);
    f("moonLight", &TimeController::moonLight);
    f("maxMoonLightIntensity", &TimeController::maxMoonLightIntensity);
    f("skybox", &TimeController::skybox);
    f("skyboxBlendTime", &TimeController::skyboxBlendTime);
}

double TimeController::CalculateTimeDifference(double from, double to) {
    double d = to - from;
    // A negative result means the target falls after midnight: from 20:00 to 06:00 is -14 h, plus
    // 24 h gives 10 h. One day is added at most, so both arguments must be times within a day.
    if (d < 0) d += kSecondsPerDay;
    return d;
}

double TimeController::TimeOfDay() const {
    double tod = std::fmod(currentTime, kSecondsPerDay);
    // fmod keeps the sign of its argument, so a clock driven back to -1 h gives -1 h here and
    // becomes 23 h.
    if (tod < 0) tod += kSecondsPerDay;
    return tod;
}

void TimeController::SetSkyBlend(float value) {
    // The value is kept even without a sky material, so SkyBlend still reports it. 0 is the day
    // look and 1 the night look.
    skyBlend_ = value;
    if (skyMaterial) skyMaterial->SetFloat(engine::Material::kBlendProperty, value);
}

void TimeController::Start() {
    if (LevelController* level = LevelController::Instance) {
        Listen(level->OnPlayerCarSet, [this] { OnPlayerCarSet(); });
    }
    skyMaterial = nullptr;
    if (skybox && !skybox->sharedMaterials.empty()) skyMaterial = skybox->sharedMaterials.front().Get();
    currentTime = startHour * kHour;
    SetSkyBlend(startHour > sunriseHour && startHour < sunsetHour ? 0.0f : 1.0f);
    sunriseTime = sunriseHour * kHour;
    sunsetTime = sunsetHour * kHour;
    // Each window is centred on its hour: sunrise at 6 with a blend of 2 hours runs from 5 to 7,
    // and sunset at 20 from 19 to 21.
    endBlendMorning = sunriseHour + skyboxBlendTime / 2;
    endBlendEvening = sunsetHour + skyboxBlendTime / 2;
    endBlendM = endBlendMorning * kHour;
    endBlendE = endBlendEvening * kHour;
    startBlendM = (endBlendMorning - skyboxBlendTime) * kHour;
    startBlendE = (endBlendEvening - skyboxBlendTime) * kHour;
    blendTime = skyboxBlendTime * kHour;
    // The car may already be there, in which case the event just subscribed to could have passed.
    if (LevelController* level = LevelController::Instance; level && level->PlayerCar) OnPlayerCarSet();
}

void TimeController::OnPlayerCarSet() {
    LevelController* level = LevelController::Instance;
    if (!level || !level->PlayerCar) return;
    playerCar = level->PlayerCar;
    playerSet = true;
    // Starting from the car's present x keeps the first update from counting the whole distance
    // from the origin as driven.
    playerLastX = playerCar->transform().Position().x;
}

void TimeController::Update() {
    if (!playerSet || !playerCar) return;
    UpdateTimeOfDay();
    RotateSun();
    UpdateLightSettings();
}

void TimeController::UpdateTimeOfDay() {
    const float x = playerCar->transform().Position().x;
    const float dx = x - playerLastX;
    // With a multiplier of 60, one metre forward adds 60 seconds; driving back takes them off
    // again.
    currentTime += static_cast<double>(dx) * timeMultiplier;
    playerLastX = x;
    if (skybox && timeMultiplier != 0) skybox->transform().Rotate(engine::Vector3::up(), -dx / timeMultiplier);
    const double tod = TimeOfDay();
    // Without a blend time the divisions below would be by zero, so the sky keeps the look chosen
    // in Start.
    if (blendTime <= 0) return;
    if (startBlendM < tod && tod < endBlendM) {
        // The share still to go is the night share: in a 5 to 7 window, 06:30 leaves 0.5 h of 2 h,
        // a blend of 0.25. The evening branch takes this from 1, so 20:30 in a 19 to 21 window
        // gives 0.75. Outside both windows the last value stays.
        SetSkyBlend(static_cast<float>(Minutes(CalculateTimeDifference(tod, endBlendM)) / Minutes(blendTime)));
    } else if (startBlendE < tod && tod < endBlendE) {
        SetSkyBlend(static_cast<float>(1.0 - Minutes(CalculateTimeDifference(tod, endBlendE)) / Minutes(blendTime)));
    }
}

float TimeController::SunAngle() const {
    const double tod = TimeOfDay();
    // Day covers 0 to 180 degrees and night 180 to 360, each stretched over its own length. With
    // sunrise at 6 and sunset at 20, noon is 6/14 of the day, about 77 degrees, and midnight is
    // 4/10 of the night, 252 degrees. Sunrise itself falls to the night branch and gives 360, the
    // same direction as 0.
    if (sunriseTime < tod && tod < sunsetTime) {
        const double t = CalculateTimeDifference(sunriseTime, tod) / CalculateTimeDifference(sunriseTime, sunsetTime);
        return engine::Mathf::Lerp(0, 180, static_cast<float>(t));
    }
    const double t = CalculateTimeDifference(sunsetTime, tod) / CalculateTimeDifference(sunsetTime, sunriseTime);
    return engine::Mathf::Lerp(180, 360, static_cast<float>(t));
}

void TimeController::RotateSun() {
    if (sunLight)
        sunLight->transform().SetRotation(engine::Quaternion::AngleAxis(SunAngle(), engine::Vector3::right()));
}

void TimeController::UpdateLightSettings() {
    if (!sunLight) return;
    // This is 1 when the sun shines straight down, 0 when it is level and -1 when it points
    // straight up, so lightChangeCurve has to cover -1 to 1. Its result fades the sun in as it
    // fades the moon out.
    const float down = engine::Vector3::Dot(sunLight->transform().Forward(), engine::Vector3(0, -1, 0));
    const float k = lightChangeCurve.Evaluate(down);
    sunLight->intensity = engine::Mathf::Lerp(0, maxSunLightIntensity, k);
    if (moonLight) moonLight->intensity = engine::Mathf::Lerp(maxMoonLightIntensity, 0, k);
    engine::RenderSettings& rs = engine::RenderSettings::Current();
    rs.ambientLight = engine::Color::Lerp(nightAmbientLight, dayAmbientLight, k);
    // The flat colour is also the sky colour of the three-colour ambient.
    rs.ambientSkyColor = rs.ambientLight;
}
