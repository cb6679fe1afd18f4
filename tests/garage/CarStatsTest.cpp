// The stat bars of the garage filled for the car on the spot, with and without
// upgrade tables and stored levels.
#include <gtest/gtest.h>

#include "core/CarDataManager.h"
#include "core/CarUpgradeStorage.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "garage/CarStatSettingsSO.h"
#include "garage/CarStatUI.h"
#include "garage/CarStatsHelper.h"
#include "garage/GarageTestSupport.h"
#include "vehicles/CarController.h"

namespace {

// Opens the garage, takes the car on the spot and its power bar, and compares what the bar and
// CarStatsHelper give with numbers worked out here from the car's fields and upgrade table. A test
// first sets the stored level in the player's profile, then refills the bar or calls the helper,
// and runs frames where the slider's animation matters. The fixture's pointers are borrowed from
// the opened garage and the catalogue, so they are valid only after SetUp.
class CarStatsTest : public ::testing::Test, protected test_support::GarageGame {
protected:
    void SetUp() override {
        OpenGarage();
        car = Garage().carControllers[static_cast<std::size_t>(Garage().currentCarIndex)].Get();
        ASSERT_NE(car, nullptr);
        bar = Garage().PowerStatUI.Get();
        ASSERT_NE(bar, nullptr);
        settings = Garage().CarStatSettingsSO.Get();
        ASSERT_NE(settings, nullptr);
        storage = CarDataManager::UpgradeStorage();
        ASSERT_NE(storage, nullptr);
    }
    void StoreLevel(int level) {
        // A negative level removes the entry, because having no stored level is a different state
        // from level 0.
        if (level < 0)
            Player().CarLevelData.erase(car->CarType);
        else
            Player().CarLevelData[car->CarType] = level;
    }
    float Mass() const { return CarStatsHelper::GetTotalMassByCarController(*car); }
    float PowerAt(int level) const {
        // Element 0 of the bonuses is the power share; a bonus of 0.1 turns an engine force of
        // 1000 into 1100 before half the mass comes off.
        const float b = level < 0 ? 0 : storage->GetLevelBonusesForCarAtLevel(car->CarType, level)[0];
        return car->EngineForce * (1 + b) - 0.5f * Mass();
    }
    float Bar(float v) const {
        // Expected slider positions go through the same scaling as the bar, so the tests compare
        // the stat that was fed in, not the scaling itself.
        return CarStatUI::GetSliderValue(settings->powerSliderMinValue, settings->powerSliderMaxValue, v);
    }

    CarController* car = nullptr;
    CarStatUI* bar = nullptr;
    const CarStatSettingsSO* settings = nullptr;
    const CarUpgradeStorage* storage = nullptr;
};

TEST_F(CarStatsTest, PowerByStoredLevel) {
    struct Case {
        const char* label;
        int stored;       // -1: none
        float value;      // expected number
        bool upgradeBar;  // the next level's mark shows
        float upgradeAt;  // its bar value when it shows
    };
    // The table has to be built inside the test body: PowerAt and Bar read the car, storage and
    // settings that SetUp found.
    const Case cases[] = {
        {"no stored level: no bonus, the mark at level 0", -1, PowerAt(-1), true, Bar(PowerAt(0))},
        {"inside the table", 3, PowerAt(3), true, Bar(PowerAt(4))},
        {"the last level: nothing further", 11, PowerAt(11), false, 0},
        {"beyond the table: the last level's bonus", 20, PowerAt(11), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StoreLevel(c.stored);
        bar->SetStatValues(*settings, *car, CarStatType::HORSE_POWER, false, 0);
        EXPECT_NEAR(std::stof(bar->amountText->text), c.value, 0.01f);
        EXPECT_FLOAT_EQ(bar->currentStatValue, Bar(c.value));
        EXPECT_EQ(bar->UpgradeBarVisible(), c.upgradeBar);
        if (c.upgradeBar) {
            EXPECT_FLOAT_EQ(bar->UpgradeSlider->Value(), c.upgradeAt);
        }
        EXPECT_EQ(bar->statNameText->text, "功率");
    }
}

TEST_F(CarStatsTest, ACarWithoutATableCountsItsEngineAndShowsNoMark) {
    // Only the bar's own reference is cleared; the fixture's storage still points at the loaded
    // tables.
    bar->carUpgradeStorage = {};
    StoreLevel(5);
    bar->SetStatValues(*settings, *car, CarStatType::HORSE_POWER, true, 2);
    // The stored level 5 adds nothing without a table; the factor 1.04 goes with the 2 passed as
    // the last argument.
    EXPECT_NEAR(std::stof(bar->amountText->text), car->EngineForce * 1.04f - 0.5f * Mass(), 0.01f);
    EXPECT_FALSE(bar->UpgradeBarVisible());
}

TEST_F(CarStatsTest, FlipSpeedDividesByTheMeanAngularDragButNeverBelowOneAndAQuarter) {
    StoreLevel(-1);
    engine::Rigidbody* body = car->RB.Get() ? car->RB.Get() : car->gameObject().GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    engine::Rigidbody* wobbly = car->wobblyBody();
    body->angularDrag = 0.4f;
    if (wobbly) wobbly->angularDrag = 0.6f;
    const float low = CarStatsHelper::GetVisualFlipSpeedValueByCarController(*car, storage, -1);
    // The mean of 0.4 and 0.6 is 0.5, or 0.2 without a second body, so the floor of 1.25 applies
    // either way.
    EXPECT_FLOAT_EQ(low, car->FlipTorqueOnAir / 1.25f);
    body->angularDrag = 4;
    if (wobbly) wobbly->angularDrag = 6;
    // The sum is halved even when there is no second body: (4 + 6) / 2 = 5, but (4 + 0) / 2 = 2.
    const float drag = wobbly ? 5.0f : 2.0f;
    EXPECT_FLOAT_EQ(CarStatsHelper::GetVisualFlipSpeedValueByCarController(*car, storage, -1),
                    car->FlipTorqueOnAir / drag);
    const float b1 = storage->GetLevelBonusesForCarAtLevel(car->CarType, 3)[1];
    EXPECT_FLOAT_EQ(CarStatsHelper::GetVisualFlipSpeedValueByCarController(*car, storage, 3),
                    car->FlipTorqueOnAir / drag * (1 + b1));
}

TEST_F(CarStatsTest, TheBarsTopSpeedAddsTheBoostOfTheBaseSpeed) {
    const float m = car->MaxSpeedKMH;
    const float boost = car->speedBoostMaxPercentage / 100;
    const float b3 = storage->GetLevelBonusesForCarAtLevel(car->CarType, 3)[3];
    // Without a bonus the shown and driven speeds would be equal and the last comparison could not
    // hold.
    ASSERT_GT(b3, 0);
    const float shown = CarStatsHelper::GetVisualTopSpeedValueByCarController(*car, storage, 3);
    EXPECT_FLOAT_EQ(shown, m * (1 + b3) + boost * m);
    // A level start raises the top speed by the bonus times the boost only (the level's limit for m).
    const float driven = m + (1 + b3) * m * boost;
    // The gap is m * b3 * (1 - boost). With m 100, b3 0.1 and boost 0.2, the bar shows 110 + 20 =
    // 130 while the car drives 100 + 22 = 122.
    EXPECT_GT(shown, driven);
}

TEST_F(CarStatsTest, ARefillMidAnimationStartsFromWhereTheRunningOneWasHeading) {
    // The garage filled the bar without a stored level when it showed the car.
    const float shownFirst = bar->currentStatValue;
    StoreLevel(11);
    bar->SetStatValues(*settings, *car, CarStatType::HORSE_POWER, false, 0);
    // currentStatValue is already the new target here, while the slider only reaches it over the
    // following frames.
    const float firstTarget = bar->currentStatValue;
    ASSERT_GT(firstTarget, shownFirst);
    Frames(10);  // a sixth of a second into the 0.75 s
    ASSERT_TRUE(bar->sliderUpdateInProgress);
    ASSERT_LT(bar->CurrentValueSlider->Value(), firstTarget);
    ASSERT_GT(bar->CurrentValueSlider->Value(), shownFirst);
    StoreLevel(-1);
    bar->SetStatValues(*settings, *car, CarStatType::HORSE_POWER, false, 0);
    // The second fill starts from the first one's target, not from the point the slider had
    // reached.
    EXPECT_FLOAT_EQ(bar->previousStatValue, firstTarget);
    // Sixty frames are a full second, enough for the 0.75 s animation to end.
    Frames(60);
    EXPECT_FALSE(bar->sliderUpdateInProgress);
    EXPECT_FLOAT_EQ(bar->CurrentValueSlider->Value(), Bar(PowerAt(-1)));
}

TEST_F(CarStatsTest, DuringAnUpgradeTheGainedLevelIsMarkedUntilTheBarArrives) {
    StoreLevel(11);  // just reached the last level: no next mark, the gain shows
    // The same level with false instead of true shows no mark, as the power cases above expect.
    bar->SetStatValues(*settings, *car, CarStatType::HORSE_POWER, true, 0);
    EXPECT_TRUE(bar->showCurrentLevelUpgradeValue);
    EXPECT_TRUE(bar->UpgradeBarVisible());
    Frames(60);
    EXPECT_FALSE(bar->UpgradeBarVisible()) << "hidden once the current bar has reached it";
}

}  // namespace
