/*
 * Turns one car stat into a label, a number and two slider positions, then animates the result.
 * SetStatValues does the work once per refill: it finds the car's upgrade level, asks
 * CarStatsHelper for the stat at that level and its neighbours, and stores targets and flags.
 * Update then only moves from previousStatValue to currentStatValue until the time is up. For mass
 * the stored value is in kilograms and the text is animated; for the other stats it is a bar
 * position from 0 to 1.
 */
#include "garage/CarStatUI.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/PlayfabDataManager.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "garage/CarStatSettingsSO.h"
#include "garage/CarStatsHelper.h"
#include "vehicles/CarController.h"

namespace {

// At most two decimals, trailing zeros dropped.
std::string NumberText(float v) {
    // The longest finite float needs 43 characters here: a sign, 39 digits, the point and two
    // decimals.
    char buf[48];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    if (ec != std::errc()) return "0";
    // A finite value always has its point and two decimals, so the trimming stops at the point and
    // cannot eat whole digits: 100.00 becomes "100." and then "100". A tiny negative such as
    // -0.001 is printed as "-0.00", shrinks to "-0" and ends as "0".
    std::string text(buf, end);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

// Horse power alone uses the engine index. Mass ignores the table, the level and the engine, and
// its return also serves a value outside the enum.
float Stat(CarStatType type, const CarController& car, const CarUpgradeStorage* storage, int level, int engine) {
    switch (type) {
        case CarStatType::HORSE_POWER:
            return CarStatsHelper::GetVisualHorsePowerValueByCarController(car, engine, storage, level);
        case CarStatType::FLIP_SPEED:
            return CarStatsHelper::GetVisualFlipSpeedValueByCarController(car, storage, level);
        case CarStatType::TOP_SPEED:
            return CarStatsHelper::GetVisualTopSpeedValueByCarController(car, storage, level);
        case CarStatType::MASS:
            break;
    }
    return CarStatsHelper::GetTotalMassByCarController(car);
}

const char* StatName(CarStatType type) {
    switch (type) {
        case CarStatType::HORSE_POWER:
            return "功率";
        case CarStatType::FLIP_SPEED:
            return "翻转速度";
        case CarStatType::TOP_SPEED:
            return "最高速度";
        case CarStatType::MASS:
            break;
    }
    return "重量";
}

void Show(engine::Slider* slider, bool visible) {
    if (slider) slider->gameObject().SetActive(visible);
}

}  // namespace

void CarStatUI::Describe(engine::Fields<CarStatUI>& f) {
    f("carUpgradeStorage", &CarStatUI::carUpgradeStorage);
    f("statNameText", &CarStatUI::statNameText);
    f("amountText", &CarStatUI::amountText);
    f("CurrentValueSlider", &CarStatUI::CurrentValueSlider);
    f("UpgradeSlider", &CarStatUI::UpgradeSlider);
    f("animationCurve", &CarStatUI::animationCurve);
    f("visibleIfUpgradeAvailable", &CarStatUI::visibleIfUpgradeAvailable);
    f("updateSlidersDuration", &CarStatUI::updateSlidersDuration);
}

float CarStatUI::GetSliderValue(float minValue, float maxValue, float measuredValue) {
    // Equal ends would divide by zero, so the bar is then either full or empty: with both at 50, a
    // value of 50 gives 1 and 49 gives 0.
    if (maxValue == minValue) return measuredValue >= maxValue ? 1.0f : 0.0f;
    // With ends 100 and 300, a value of 150 gives 0.25 and 350 is held at 1.
    return std::clamp((measuredValue - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void CarStatUI::SetSliderValue(float sliderValueZeroToOne, engine::Slider* slider) {
    if (slider) slider->SetValueWithoutNotify(sliderValueZeroToOne);
}

bool CarStatUI::UpgradeBarVisible() const {
    const engine::Slider* slider = UpgradeSlider.Get();
    return slider && slider->gameObject().ActiveSelf();
}

void CarStatUI::SetStatValues(const CarStatSettingsSO& settings, const CarController& car, CarStatType statType,
                              bool showPreviousLevelUpgradeAmountUntilFinished, int engineLevel) {
    // Both targets still belong to the previous refill here, so they must be read before the code
    // below overwrites them. When no animation is running, Update has already moved
    // previousStatValue on.
    if (sliderUpdateInProgress) {
        // A refill mid-animation starts from where the running one was heading.
        previousStatValue = currentStatValue;
        nextLevelPreviousStatValue = upgradeLevelCurrentStatValue;
    }
    carCardStatType = statType;
    sliderUpdateTimeCounter = 0;
    sliderUpdateInProgress = true;
    SetSliderValue(0, CurrentValueSlider.Get());
    SetSliderValue(0, UpgradeSlider.Get());

    const CarUpgradeStorage* storage = carUpgradeStorage.Get();
    const int levels = storage ? storage->GetAmountOfUpgradeLevelsForCar(car.CarType) : 0;
    // Stays -1 when there is no profile or the profile has no entry for this car; level + 1 is
    // then 0, the first level of the table.
    int level = -1;
    if (const PlayfabDataManager* profile = PlayfabDataManager::Instance) {
        const auto& stored = profile->PlayerData.CarLevelData;
        if (auto it = stored.find(car.CarType); it != stored.end()) level = it->second;
    }
    showNextLevelStatValue = false;
    showCurrentLevelUpgradeValue = false;
    // Mass leaves both upgrade flags false and returns before the bar ranges are chosen. Its
    // target is kept in kilograms, which Update can tell from carCardStatType.
    if (statType == CarStatType::MASS) {
        const float mass = Stat(statType, car, storage, level, engineLevel);
        if (statNameText) statNameText->SetText(StatName(statType));
        if (amountText) amountText->SetText(NumberText(mass) + "kg");
        currentStatValue = mass;
        Show(UpgradeSlider.Get(), false);
        return;
    }

    float minValue = settings.powerSliderMinValue, maxValue = settings.powerSliderMaxValue;
    if (statType == CarStatType::FLIP_SPEED) {
        minValue = settings.flipSpeedSliderMinValue;
        maxValue = settings.flipSpeedSliderMaxValue;
    } else if (statType == CarStatType::TOP_SPEED) {
        minValue = settings.topSpeedMinValue;
        maxValue = settings.topSpeedMaxValue;
    }
    float value;
    float next = 0;
    if (levels <= 0) {
        // Passing no table makes the horse power formula count the engine index instead of a level
        // bonus.
        value = Stat(statType, car, nullptr, -1, engineLevel);
    } else {
        value = Stat(statType, car, storage, level, engineLevel);
        if (levels >= level) {
            next = Stat(statType, car, storage, level + 1, engineLevel);
            // The second bar appears only if the next level raises this very stat; a level that
            // improves another stat leaves next equal to value.
            showNextLevelStatValue = next > value;
        }
        // The level just reached is marked only when no further gain is shown. At level 0 the
        // comparison is with level -1, which has no bonus, so a first upgrade counts as a gain
        // too.
        if (!showNextLevelStatValue && showPreviousLevelUpgradeAmountUntilFinished &&
            Stat(statType, car, storage, level - 1, engineLevel) < value)
            showCurrentLevelUpgradeValue = true;
    }
    if (statNameText) statNameText->SetText(StatName(statType));
    if (amountText) amountText->SetText(NumberText(value));
    currentStatValue = GetSliderValue(minValue, maxValue, value);
    // For a level just gained the upgrade bar is set to the current bar's target, so the growing
    // bar catches up with it and Update can then hide it.
    if (showNextLevelStatValue)
        upgradeLevelCurrentStatValue = GetSliderValue(minValue, maxValue, next);
    else if (showCurrentLevelUpgradeValue)
        upgradeLevelCurrentStatValue = currentStatValue;
    Show(UpgradeSlider.Get(), showNextLevelStatValue || showCurrentLevelUpgradeValue);
    SetSliderValue(upgradeLevelCurrentStatValue, UpgradeSlider.Get());
}

void CarStatUI::Update() {
    if (!sliderUpdateInProgress) return;
    // The frame that passes the duration still draws, with the curve held at its end, and the next
    // Update finishes. At 0.1 s a frame and a duration of 0.75 s, the eighth frame reaches 0.8 and
    // draws the end value; the ninth clears the flag.
    if (sliderUpdateTimeCounter < updateSlidersDuration) {
        sliderUpdateTimeCounter += engine::Time::UnscaledDeltaTime();
        const float a = animationCurve.Evaluate(std::min(sliderUpdateTimeCounter / updateSlidersDuration, 1.0f));
        if (carCardStatType == CarStatType::MASS) {
            // Mass counts up from zero in whole kilograms, replacing the text with decimals that
            // SetStatValues wrote.
            if (amountText)
                amountText->SetText(std::to_string(static_cast<int>(std::nearbyint(a * currentStatValue))) + "kg");
        } else {
            SetSliderValue(previousStatValue + (currentStatValue - previousStatValue) * a, CurrentValueSlider.Get());
        }
        return;
    }
    sliderUpdateInProgress = false;
    // The next refill starts from the value now shown instead of from zero.
    previousStatValue = currentStatValue;
    if (showCurrentLevelUpgradeValue) Show(UpgradeSlider.Get(), false);
}
