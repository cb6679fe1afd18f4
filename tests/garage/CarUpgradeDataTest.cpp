// The cars' upgrade tables as the game loads them, and the rules of the
// upgrade queries and the unlock on the player's profile.
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "core/CarDataManager.h"
#include "core/CarExtensionMethods.h"
#include "core/CarUpgradeSettingsSO.h"
#include "core/CarUpgradeStorage.h"
#include "core/GarageCarTypes.h"
#include "core/PlayfabDataManager.h"
#include "support/StartedGame.h"

namespace {

// Checks the loaded upgrade tables, then the queries and the unlock that work on them. Storage()
// gives the tables and Player() the live profile, whose stored levels and owned items the tests
// edit directly; the queries and the unlock use that same profile, so a test sets or erases a
// car's level before it asks. Levels are zero-based positions in a car's upgrade list, and -1
// stands for a car that has a table but no stored level.
class CarUpgradeDataTest : public ::testing::Test, protected test_support::StartedGame {
protected:
    const CarUpgradeStorage& Storage() {
        const CarUpgradeStorage* storage = CarDataManager::UpgradeStorage();
        EXPECT_NE(storage, nullptr) << "the car catalogue names the upgrade tables";
        // ASSERT macros cannot be used in a function that returns a value, so a missing storage is
        // recorded as a failure and an empty one is returned. It is static so that the reference
        // outlives the call.
        static const CarUpgradeStorage empty;
        return storage ? *storage : empty;
    }
    PlayerData& Player() { return PlayfabDataManager::Instance->PlayerData; }
};

TEST_F(CarUpgradeDataTest, EveryGarageCarHasATableOfItsOwnPartsWithBonusesThatNeverFallAndPrices) {
    const CarUpgradeStorage& storage = Storage();
    const std::set<CarPart> kinds = {CarPart::Engine, CarPart::Accessories, CarPart::Paintjob,
                                     CarPart::Tire,   CarPart::Spoiler,     CarPart::Exhaust};
    const CarDataManager& cars = *CarDataManager::Instance;
    for (const Car car : GarageCarTypes) {
        SCOPED_TRACE(CarExtensionMethods::GetEnumName(car));
        const CarIdToUpgrade* entry = storage.Find(car);
        ASSERT_NE(entry, nullptr);
        ASSERT_FALSE(entry->ListOfUpgrades.empty());
        // Starts at zero for each car, so level 0 may not have a negative bonus and one car's
        // bonuses are not compared with another's.
        CarUpgradeStorage::Bonuses last{0, 0, 0, 0};
        for (std::size_t level = 0; level < entry->ListOfUpgrades.size(); ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            const CarUpgrade& up = entry->ListOfUpgrades[level];
            EXPECT_FALSE(up.UnlockedItems.empty());
            for (const int id : up.UnlockedItems) {
                auto it = cars.carPartIDs.find(id);
                // The assertion must stop the test here, since the lines below dereference the
                // iterator.
                ASSERT_NE(it, cars.carPartIDs.end()) << "item " << id << " is in the catalogue";
                EXPECT_EQ(it->second.Car, car) << "item " << id << " belongs to the car";
                EXPECT_TRUE(kinds.contains(it->second.CarPart)) << "item " << id << " is of an upgraded kind";
            }
            const CarUpgradeStorage::Bonuses b = storage.GetLevelBonusesForCarAtLevel(car, static_cast<int>(level));
            // Equal neighbours are allowed: a level may leave a stat unchanged, but not lower it.
            // Stat 2 is left out because it has to be exactly 0.
            for (int stat : {0, 1, 3}) EXPECT_GE(b[stat], last[stat]) << "stat " << stat;
            EXPECT_GT(b[0], 0);
            EXPECT_EQ(b[2], 0) << "no mass bonus";
            last = b;
            EXPECT_GT(up.CointPrice, 0);
            EXPECT_GT(up.GemPrice, 0);
        }
    }
}

TEST_F(CarUpgradeDataTest, PartialUpgradesOfLevelsFiveToNineNeedAdverts) {
    std::string error;
    auto settings = assets->Load<CarUpgradeSettingsSO>("settings/cars/CarUpgradeSettings", error);
    ASSERT_TRUE(settings) << error;
    for (int level = 5; level <= 9; ++level) EXPECT_GT(settings->GetAmountOfUpgradePartsForLevel(level), 0) << level;
    // The answer is -1 for a level without an amount: below zero, the first one after 9, and far
    // beyond.
    EXPECT_EQ(settings->GetAmountOfUpgradePartsForLevel(-1), -1);
    EXPECT_EQ(settings->GetAmountOfUpgradePartsForLevel(10), -1);
    EXPECT_EQ(settings->GetAmountOfUpgradePartsForLevel(1000), -1);
}

TEST_F(CarUpgradeDataTest, TheLevelsOfACarWithoutAndWithStoredLevels) {
    const CarUpgradeStorage& s = Storage();
    const Car car = Car::Camaro;
    const int n = s.GetAmountOfUpgradeLevelsForCar(car);
    // The cases below rely on twelve levels, which makes 11 the last index.
    ASSERT_EQ(n, 12);
    Player().CarLevelData.erase(car);
    struct Case {
        std::optional<int> stored;
        int current;
        bool hasNext;
    };
    // With nothing stored the current level is -1 and the next is 0; from 10 there is still 11 to
    // reach, from 11 nothing.
    for (const Case c : {Case{std::nullopt, -1, true}, Case{0, 0, true}, Case{10, 10, true}, Case{11, 11, false}}) {
        if (c.stored)
            Player().CarLevelData[car] = *c.stored;
        else
            Player().CarLevelData.erase(car);
        SCOPED_TRACE(c.stored.value_or(-1));
        EXPECT_EQ(s.GetCurrentLevelForCarType(car), c.current);
        EXPECT_EQ(s.DoesCarTypeHaveNextUpgradeLevel(car), c.hasNext);
    }
    // A car without a table: no levels, -2, no next level, zeros, empty part lists; the unlock does nothing.
    const Car none = Car::Cop;
    ASSERT_EQ(s.Find(none), nullptr);
    EXPECT_EQ(s.GetAmountOfUpgradeLevelsForCar(none), 0);
    // -2 keeps a car without a table apart from one that has a table but no stored level, which
    // gives -1.
    EXPECT_EQ(s.GetCurrentLevelForCarType(none), -2);
    EXPECT_FALSE(s.DoesCarTypeHaveNextUpgradeLevel(none));
    EXPECT_EQ(s.GetLevelBonusesForCarAtLevel(none, 3), (CarUpgradeStorage::Bonuses{0, 0, 0, 0}));
    EXPECT_EQ(s.GetCurrencyPricesForCarAtLevel(none, 3), (CarUpgradeStorage::Prices{0, 0}));
    EXPECT_TRUE(s.GetCarPartsAtLevel(none, 0).empty());
    // A copy of the whole profile, so that a change to any compared field shows up, not just one
    // to the levels.
    const PlayerData before = Player();
    s.UnlockUpgradeForCar(none, -1);
    EXPECT_EQ(Player(), before);
}

TEST_F(CarUpgradeDataTest, QueriesPastTheListTakeTheLastLevel) {
    const CarUpgradeStorage& s = Storage();
    const Car car = Car::Camaro;
    const CarIdToUpgrade& entry = *s.Find(car);
    const CarUpgrade& last = entry.ListOfUpgrades.back();
    // Level 20 is past the twelve entries, so it is answered with index 11.
    EXPECT_EQ(s.GetLevelBonusesForCarAtLevel(car, 20), s.GetLevelBonusesForCarAtLevel(car, 11));
    EXPECT_EQ(s.GetCurrencyPricesForCarAtLevel(car, 20), (CarUpgradeStorage::Prices{last.CointPrice, last.GemPrice}));
    EXPECT_EQ(s.GetCarPartsAtLevel(car, 12), last.UnlockedItems) << "logged, answered with the last level";
    EXPECT_TRUE(s.GetCarUpgradeForLevel(car, 12).empty()) << "this one does not clamp";
    // From -1 the next level is 0 and there is no earlier bonus to subtract, so the difference is
    // the whole bonus of level 0.
    EXPECT_FLOAT_EQ(s.GetLevelBonusDifferenceForCarAtNextLevelByCarStatType(car, -1, CarStatType::HORSE_POWER),
                    entry.ListOfUpgrades[0].HorsePowerOnLevel);
    EXPECT_FLOAT_EQ(s.GetLevelBonusDifferenceForCarAtNextLevelByCarStatType(car, 11, CarStatType::FLIP_SPEED), 0)
        << "nothing to gain past the last level";
    const int id = entry.ListOfUpgrades[3].UnlockedItems.back();
    EXPECT_TRUE(s.IsCarPartInAnyLevelUpgrade(car, id));
    // The id is taken from level 3 but might be listed at a lower level too, so 3 is an upper
    // bound, not the exact answer.
    EXPECT_LE(s.GetLevelWhenCarPartIsUnlocked(car, id), 3);
    EXPECT_EQ(s.GetLevelWhenCarPartIsUnlocked(car, 999999), -1);
}

TEST_F(CarUpgradeDataTest, TheUnlockStoresTheNextLevelAndOwnsItsPartsOnce) {
    const CarUpgradeStorage& s = Storage();
    const Car car = Car::Camaro;
    const CarIdToUpgrade& entry = *s.Find(car);
    Player().CarLevelData.erase(car);
    // A reference into the live profile, so the searches below see what the unlock adds.
    std::vector<int>& owned = Player().OwnedItems;
    // One id of the first level is owned already: it is not added twice.
    const int ownedAlready = entry.ListOfUpgrades[0].UnlockedItems.front();
    if (std::find(owned.begin(), owned.end(), ownedAlready) == owned.end()) owned.push_back(ownedAlready);

    // The argument is the level the car has now, not the one it gets: -1 stores 0, 10 stores 11,
    // and 11 changes nothing.
    s.UnlockUpgradeForCar(car, s.GetCurrentLevelForCarType(car));
    EXPECT_EQ(Player().CarLevelData.at(car), 0) << "shown level 2";
    EXPECT_EQ(std::count(owned.begin(), owned.end(), ownedAlready), 1);
    for (const int id : entry.ListOfUpgrades[0].UnlockedItems)
        EXPECT_NE(std::find(owned.begin(), owned.end(), id), owned.end()) << id;

    // Jumping straight to 10 skips the levels between, so only the parts of level 11 are looked
    // for afterwards.
    Player().CarLevelData[car] = 10;
    s.UnlockUpgradeForCar(car, 10);
    EXPECT_EQ(Player().CarLevelData.at(car), 11);
    for (const int id : entry.ListOfUpgrades[11].UnlockedItems)
        EXPECT_NE(std::find(owned.begin(), owned.end(), id), owned.end()) << id;

    const PlayerData atTheTop = Player();
    s.UnlockUpgradeForCar(car, 11);
    EXPECT_EQ(Player(), atTheTop) << "the last level moves nowhere";
}

TEST_F(CarUpgradeDataTest, ThePlayerCarTakesTheBonusesOfItsStoredLevelOnly) {
    Player().CarLevelData.erase(Car::Camaro);
    // With no stored level the bonuses are zeros, not those of level 0.
    EXPECT_EQ(CarDataManager::GetUpgradeLevelBonuses(Car::Camaro), (CarUpgradeStorage::Bonuses{0, 0, 0, 0}));
    Player().CarLevelData[Car::Camaro] = 4;
    EXPECT_EQ(CarDataManager::GetUpgradeLevelBonuses(Car::Camaro),
              Storage().GetLevelBonusesForCarAtLevel(Car::Camaro, 4));
    // The stored level alone is not enough: the car also needs a table to take a bonus from.
    Player().CarLevelData[Car::Cop] = 4;
    EXPECT_EQ(CarDataManager::GetUpgradeLevelBonuses(Car::Cop), (CarUpgradeStorage::Bonuses{0, 0, 0, 0}))
        << "a stored level of a car without a table gives nothing";
}

}  // namespace
