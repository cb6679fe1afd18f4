#pragma once

#include "core/CarStatType.h"
#include "core/CarUpgradeStorage.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Slider;
class Text;
}  // namespace engine

class CarController;
class CarStatSettingsSO;

/// One stat bar of the garage: the number, the current bar growing to its
/// value over 0.75 s of unscaled time, and a second bar marking the next
/// upgrade level (or, during an upgrade, the level just gained).
class CarStatUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarStatUI>& f);

    engine::AssetRef<CarUpgradeStorage> carUpgradeStorage;
    engine::Ref<engine::Text> statNameText;
    engine::Ref<engine::Text> amountText;
    engine::Ref<engine::Slider> CurrentValueSlider;
    engine::Ref<engine::Slider> UpgradeSlider;
    engine::AnimationCurve animationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<engine::GameObject> visibleIfUpgradeAvailable;

    CarStatType carCardStatType = CarStatType::HORSE_POWER;
    float previousStatValue = 0;
    float currentStatValue = 0;
    float nextLevelPreviousStatValue = 0;
    float upgradeLevelCurrentStatValue = 0;
    bool showNextLevelStatValue = false;
    bool showCurrentLevelUpgradeValue = false;
    float updateSlidersDuration = 0.75f;
    float sliderUpdateTimeCounter = 0;
    bool sliderUpdateInProgress = false;

    /// Fills the bar for the car model; the engine index counts only for a car without an upgrade table.
    void SetStatValues(const CarStatSettingsSO& carstatsettingsso, const CarController& carController,
                       CarStatType statType, bool showPreviousLevelUpgradeAmountUntilFinished, int engineLevel);
    static float GetSliderValue(float minValue, float maxValue, float measuredValue);
    static void SetSliderValue(float sliderValueZeroToOne, engine::Slider* slider);
    void SetUpgradeAvailableForStat(bool) {}

    /// Whether the upgrade bar shows now.
    bool UpgradeBarVisible() const;

protected:
    void Update() override;
};
