#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class CarController;
namespace engine {
class Light;
class Material;
class MeshRenderer;
template <class T>
class Fields;
}  // namespace engine

/// A level whose time of day moves with the car: driving forward runs the
/// clock, the sun and moon turn, their strengths and the ambient light
/// follow, and the sky blends to its night look at dusk and back at dawn.
/// The clock is a time of day only, so a level plays the same on any date.
class TimeController : public engine::Behaviour {
public:
    static void Describe(engine::Fields<TimeController>& f);

    static constexpr double kSecondsPerDay = 24.0 * 3600.0;

    float timeMultiplier = 60;
    float startHour = 12;
    engine::Ref<engine::Light> sunLight;
    float sunriseHour = 6;
    float sunsetHour = 20;
    engine::Color dayAmbientLight = engine::Color::white();
    engine::Color nightAmbientLight = engine::Color::black();
    engine::AnimationCurve lightChangeCurve;
    float maxSunLightIntensity = 1;
    engine::Ref<engine::Light> moonLight;
    float maxMoonLightIntensity = 0.3f;
    engine::Ref<engine::MeshRenderer> skybox;
    float skyboxBlendTime = 2;

    /// Seconds since the level's midnight (it may pass further days, or go below 0).
    double currentTime = 0;
    double sunriseTime = 0, sunsetTime = 0;
    float endBlendMorning = 0, endBlendEvening = 0;
    double endBlendM = 0, endBlendE = 0, startBlendM = 0, startBlendE = 0, blendTime = 0;
    engine::Material* skyMaterial = nullptr;
    engine::Ref<CarController> playerCar;
    bool playerSet = false;
    float playerLastX = 0;

    /// Seconds from one time of day to the next time the clock shows the other.
    static double CalculateTimeDifference(double from, double to);
    /// The clock's time of day, 0 up to a day, in seconds.
    double TimeOfDay() const;
    /// Hours of the clock's time of day.
    float Hour() const { return static_cast<float>(TimeOfDay() / 3600.0); }
    /// The sun's angle about the world x axis for the clock's time of day.
    float SunAngle() const;
    float SkyBlend() const { return skyBlend_; }

    void OnPlayerCarSet();
    void UpdateTimeOfDay();
    void RotateSun();
    void UpdateLightSettings();

protected:
    void Start() override;
    void Update() override;

private:
    void SetSkyBlend(float value);

    float skyBlend_ = 0;
};
