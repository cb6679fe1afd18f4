/*
 * Checks car and part prices, cars opened by collected keys, ownership, fitted parts, and the maps
 * between item ids and cars or parts. Price and key tests call static functions without a world.
 * The fixture tests use the packaged catalogue, where owned item ids live in the profile's
 * OwnedItems and fitted parts in the local store, so a purchase has to show up in both. The map
 * tests feed small hand-made catalogues to a manager, to fix what happens with duplicates, gaps
 * and missing entries.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/GameClasses.h"
#include "core/CarDataManager.h"
#include "core/CarExtensionMethods.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "core/PlayfabManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"
#include "garage/TestDrive.h"
#include "support/TestSession.h"

namespace {

/// The packaged catalogue with a save store, a profile and its operations.
class CarDataManagerTest : public ::testing::Test {
protected:
    // The root stays inactive while components are added and given their catalogue. Switching it
    // on is what starts them, so a reference set after that would come too late for building the
    // maps.
    CarDataManagerTest() {
        std::string error;
        storage = assets.Load<CarPartStorageSO>("settings/CarPartStorage", error);
        EXPECT_TRUE(storage) << error;
        engine::GameObject* root = engine::GameObject::Create("Data");
        root->SetActive(false);
        store = root->AddComponent<LocalDataManager>();
        profile = root->AddComponent<PlayfabDataManager>();
        profile->carPartStorageSO.Set(storage);
        root->AddComponent<PlayfabManager>();
        cars = root->AddComponent<CarDataManager>();
        cars->CarPartStorageSO.Set(storage);
        root->SetActive(true);
    }

    // Replaces the collected keys of list "0" with the numbers 0 to count - 1. The tests fill no
    // other list, so the key total equals count.
    void CollectKeys(int count) {
        std::vector<int>& keys = profile->PlayerData.SecretCollectibles["0"];
        keys.clear();
        for (int i = 0; i < count; ++i) keys.push_back(i);
    }
    // Looks for the item id in the profile itself, so a purchase is confirmed without relying on
    // the manager under test.
    bool Owns(int id) const {
        const std::vector<int>& owned = profile->PlayerData.OwnedItems;
        return std::find(owned.begin(), owned.end(), id) != owned.end();
    }

    // Members are destroyed in reverse order, so the folder declared first outlives the session.
    engine::test::TempDataFolder folder;
    app::GameSession session{test_support::TestSession{}};
    engine::World* world = &session.World();
    engine::AssetDatabase& assets = *session.Assets();
    std::shared_ptr<CarPartStorageSO> storage;
    LocalDataManager* store = nullptr;
    PlayfabDataManager* profile = nullptr;
    CarDataManager* cars = nullptr;
};

struct EngineCase {
    Car car;
    int level;
    Currency currency;
    int amount;
};

// Prices follow from a base of half the car's price, or 20 for cheap cars. The Charger's base of
// 20 gives 500, 700 and 1000 coins for levels 1 to 3, which is 25, 35 and 50 coins per gem of
// base. Level 4 asks three quarters of the base in gems, 15, and from level 5 on the whole base,
// 20. The Toronado costs 7000, so its base is 3500: 87500 coins come down to 87000, and 2625 gems
// to 2600.
TEST(CarDataManagerPriceTest, EnginePrices) {
    const EngineCase cases[] = {
        {Car::Charger, 0, Currency::Gem, 0},
        {Car::Charger, 1, Currency::Coin, 500},
        {Car::Charger, 2, Currency::Coin, 700},
        {Car::Charger, 3, Currency::Coin, 1000},
        {Car::Charger, 4, Currency::Gem, 15},
        {Car::Charger, 5, Currency::Gem, 20},
        {Car::Charger, 6, Currency::Gem, 20},
        {Car::Charger, 7, Currency::Gem, 20},
        {Car::Toronado, 1, Currency::Coin, 87000},
        {Car::Toronado, 2, Currency::Coin, 122000},
        {Car::Toronado, 3, Currency::Coin, 175000},
        {Car::Toronado, 4, Currency::Gem, 2600},
        {Car::Toronado, 5, Currency::Gem, 3500},
        {Car::Toronado, 9, Currency::Gem, 3500},
        // 0.75 x 30 = 22.5 gems: 4.5 fives, rounded to the even 4.
        {Car::Roadrunner, 4, Currency::Gem, 20},
        // 0.75 x 50 = 37.5 gems: 7.5 fives, rounded to the even 8.
        {Car::Monster, 4, Currency::Gem, 40},
        {Car::Monster, 9, Currency::Gem, 50},
        // Base 62 (125 / 2): 46.5 gems are 9.3 fives.
        {Car::Bluesmobile, 4, Currency::Gem, 45},
        // 56.25 gems fall in the tens.
        {Car::Testarossa, 4, Currency::Gem, 50},
        {Car::HippieVan, 2, Currency::Coin, 700},  // below 40: the base is 20
        {Car::Countach, 3, Currency::Coin, 62000},
        {static_cast<Car>(40), 4, Currency::Gem, 40},  // outside the table: priced 100
    };
    for (const EngineCase& c : cases) {
        SCOPED_TRACE(CarExtensionMethods::GetEnumName(c.car) + " level " + std::to_string(c.level));
        EXPECT_EQ(CarDataManager::EDITOR_ONLY_GetCarEnginePriceForPF(c.car, c.level),
                  (PriceData{c.currency, c.amount}));
    }
}

TEST(CarDataManagerPriceTest, CarPricesAndCurrencies) {
    struct CarCase {
        Car car;
        int price;
        Currency currency;
    };
    // The Monster's price is counted in keys and equals the total at which it opens. The two
    // values that are no real car get the default of 100 gems.
    const CarCase cases[] = {
        {Car::Camaro, 25, Currency::Gem},
        {Car::Charger, 0, Currency::Gem},
        {Car::Monster, 100, Currency::Key},
        {Car::Toronado, 7000, Currency::Gem},
        {Car::Pickup_1954_monster, 75, Currency::Gem},
        {Car::NumberOfCars, 100, Currency::Gem},
        {Car::None, 100, Currency::Gem},
    };
    for (const CarCase& c : cases) {
        SCOPED_TRACE(CarExtensionMethods::GetEnumName(c.car));
        EXPECT_EQ(CarDataManager::GetCarPrice(c.car), c.price);
        EXPECT_EQ(CarDataManager::GetCarPurchaseCurrency(c.car), c.currency);
    }
}

TEST(CarDataManagerPriceTest, KeyCars) {
    struct NextCase {
        int keys;
        Car next;
        Car atExactly;
    };
    // The thresholds are 25, 50, 100 and 500 keys. "Next" means strictly above the total: at 25
    // the Fastback is the car opening now and the Bluesmobile is next, while at 24 the Fastback is
    // still next and none opens. At 500 nothing is left to come.
    const NextCase cases[] = {
        {0, Car::Fastback, Car::None},      {24, Car::Fastback, Car::None},       {25, Car::Bluesmobile, Car::Fastback},
        {30, Car::Bluesmobile, Car::None},  {50, Car::Monster, Car::Bluesmobile}, {60, Car::Monster, Car::None},
        {100, Car::Countach, Car::Monster}, {499, Car::Countach, Car::None},      {500, Car::None, Car::Countach},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(CarDataManager::GetCarThatOpensNextAfterKeyAmountOrNone(c.keys), c.next);
        EXPECT_EQ(CarDataManager::GetCarThatOpensAtKeyAmountOrNone(c.keys), c.atExactly);
    }
    // The list has a fixed order of its own, not that of rising key amounts, so code that needs
    // the nearest car cannot just take the first.
    EXPECT_EQ(CarDataManager::GetAllCarsThatOpenUsingKeys(),
              (std::array<Car, 4>{Car::Monster, Car::Fastback, Car::Countach, Car::Bluesmobile}));
    EXPECT_EQ(CarDataManager::GetCarKeyOpenAmount(Car::Bluesmobile), 50);
    // Zero means that the car does not open with keys, not that it is free.
    EXPECT_EQ(CarDataManager::GetCarKeyOpenAmount(Car::Camaro), 0);
    EXPECT_TRUE(CarDataManager::DoesCarOpenAlsoWithKeys(Car::Countach));
    EXPECT_FALSE(CarDataManager::DoesCarOpenAlsoWithKeys(Car::Charger));
}

TEST_F(CarDataManagerTest, KeyTotalsOpenAndRevealKeyCars) {
    struct KeyCase {
        int keys;
        std::vector<Car> opened;
        bool monsterHidden;
    };
    // The totals sit on both sides of the thresholds. With 99 keys the Monster is one short and
    // still hidden, with 120 it is open and visible.
    const KeyCase cases[] = {
        {0, {}, true},
        {24, {}, true},
        {25, {Car::Fastback}, true},
        {99, {Car::Fastback, Car::Bluesmobile}, true},
        {120, {Car::Fastback, Car::Bluesmobile, Car::Monster}, false},
        {500, {Car::Fastback, Car::Bluesmobile, Car::Monster, Car::Countach}, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.keys);
        // Opened cars stay in the profile, so the list is emptied to let each total be judged by
        // itself.
        profile->PlayerData.OwnedItems.clear();
        CollectKeys(c.keys);
        cars->CheckShouldOpenKeyCars();
        for (const Car car : {Car::Fastback, Car::Bluesmobile, Car::Monster, Car::Countach}) {
            const bool expected = std::find(c.opened.begin(), c.opened.end(), car) != c.opened.end();
            EXPECT_EQ(cars->GetIsCarOpen(car), expected) << CarExtensionMethods::GetEnumName(car);
        }
        // The size also catches anything opened beyond the four cars looked at above.
        EXPECT_EQ(profile->PlayerData.OwnedItems.size(), c.opened.size());
        EXPECT_EQ(CarDataManager::GetCarIsHidden(Car::Monster), c.monsterHidden);
        EXPECT_FALSE(CarDataManager::GetCarIsHidden(Car::Fastback));
    }
    // The profile still holds the 500 keys and four cars of the last case, so a second check must
    // add nothing.
    cars->CheckShouldOpenKeyCars();  // nothing is bought twice
    EXPECT_EQ(profile->PlayerData.OwnedItems.size(), 4u);
}

TEST_F(CarDataManagerTest, CarIdsAndOwnership) {
    const int charger = cars->GetCarItemID(Car::Charger);
    // The id must be the same through the manager and through the extension function.
    EXPECT_EQ(CarExtensionMethods::GetItemID(Car::Charger), charger);
    EXPECT_NE(charger, cars->GetCarItemID(Car::Camaro));
    EXPECT_FALSE(cars->GetIsCarOpen(Car::Charger));
    cars->SetCarOpen(Car::Charger);
    EXPECT_TRUE(cars->GetIsCarOpen(Car::Charger));
    EXPECT_TRUE(profile->IsSavePending());

    // Owned but never listed: the police car, the motorbike and the monster pickup.
    for (const Car car : {Car::Cop, Car::Mopo, Car::MonsterPickup, Car::Bugatti, Car::Camaro}) cars->SetCarOpen(car);
    // Bugatti was opened before Camaro, and both after Charger, so the result shows that the list
    // does not follow the order of purchase.
    EXPECT_EQ(cars->GetAllOwnedCars(), (std::vector<Car>{Car::Camaro, Car::Charger, Car::Bugatti}));
    // Values outside the real cars answer false instead of failing, including a negative one that
    // would be a bad index.
    EXPECT_FALSE(cars->GetIsCarOpen(Car::NumberOfCars));
    EXPECT_FALSE(cars->GetIsCarOpen(Car::None));
    EXPECT_FALSE(cars->GetIsCarOpen(static_cast<Car>(-1)));
}

TEST_F(CarDataManagerTest, PartsAreOwnedFromStockAndBoughtOneByOne) {
    EXPECT_TRUE(profile->PlayerData.OwnedItems.empty());
    // Index 0 is the stock part. It counts as open although the profile lists no item at all.
    EXPECT_TRUE(cars->GetPartOpen(Car::Camaro, CarPart::Spoiler, 0));
    EXPECT_FALSE(cars->GetPartOpen(Car::Camaro, CarPart::Spoiler, 2));
    // A purchase does two things: it adds the part's item id to the profile and fits the part in
    // the local store, at the slot of that car. The checks below read both places, then the
    // Charger, to show that other cars keep their stock spoiler.
    cars->PurchaseCarPart(Car::Camaro, CarPart::Spoiler, 2);
    EXPECT_TRUE(cars->GetPartOpen(Car::Camaro, CarPart::Spoiler, 2));
    EXPECT_TRUE(Owns(cars->GetCarPartID(Car::Camaro, CarPart::Spoiler, 2)));
    EXPECT_EQ(CarDataManager::GetCurrentCarPart(Car::Camaro, CarPart::Spoiler), 2);
    EXPECT_EQ(store->CurrentSpoiler()[static_cast<int>(Car::Camaro)], 2);
    EXPECT_EQ(CarDataManager::GetCurrentCarPart(Car::Charger, CarPart::Spoiler), 0);

    engine::LogCapture log;
    EXPECT_FALSE(cars->GetPartOpen(Car::Camaro, CarPart::Spoiler, 9));
    cars->PurchaseCarPart(Car::Camaro, CarPart::Spoiler, 9);  // no such part: nothing fitted, nothing owned
    EXPECT_EQ(CarDataManager::GetCurrentCarPart(Car::Camaro, CarPart::Spoiler), 2);
    // The one item is still spoiler 2 from above, so the failed purchase left both the profile and
    // the fitted part alone.
    EXPECT_EQ(profile->PlayerData.OwnedItems.size(), 1u);
    EXPECT_TRUE(log.Contains("No Spoiler 9 for Camaro", engine::LogLevel::Error));
}

TEST_F(CarDataManagerTest, FittedPartsOfTheChosenCar) {
    store->SetCurrentCar(static_cast<int>(Car::Mustang));
    EXPECT_EQ(CarDataManager::CurrentCar(), Car::Mustang);
    // A car with stock parts throughout gives an empty list, since index 0 is not reported as a
    // fitted part.
    EXPECT_EQ(cars->CurrentCarParts(), std::vector<int>{});

    CarDataManager::SetCurrentCarPart(Car::Mustang, CarPart::Tire, 2);
    CarDataManager::SetCurrentPart(Car::Mustang, CarPart::Engine, 3);
    CarDataManager::SetCurrentPart(Car::Camaro, CarPart::Paintjob, 1);  // another car
    // The tire was fitted first but the engine is listed first, so the order is not that of
    // fitting. The Camaro's paint job is left out because it belongs to a car that is not chosen.
    EXPECT_EQ(cars->CurrentCarParts(), (std::vector<int>{cars->GetCarPartID(Car::Mustang, CarPart::Engine, 3),
                                                         cars->GetCarPartID(Car::Mustang, CarPart::Tire, 2)}));

    // A test drive overrides the chosen car without touching the store. The part list is then
    // absent, not empty, so callers can tell "no list applies" from "all stock".
    TestDrive::IsTestDriving = true;
    TestDrive::TestDriveCar = Car::Bugatti;
    EXPECT_EQ(CarDataManager::CurrentCar(), Car::Bugatti);
    EXPECT_EQ(cars->CurrentCarParts(), std::nullopt);
}

TEST_F(CarDataManagerTest, FittedPartsOutsideTheCategoriesOrCarsStoreNothing) {
    engine::LogCapture log;
    // Category 8 is out of range. Together with the missing car it must be turned away before it
    // is used as an index into the stored lists.
    CarDataManager::SetCurrentPart(Car::Camaro, static_cast<CarPart>(8), 1);
    CarDataManager::SetCurrentPart(Car::None, CarPart::Tire, 1);
    EXPECT_EQ(CarDataManager::GetCurrentPartArray(static_cast<CarPart>(8)), std::nullopt);
    EXPECT_EQ(CarDataManager::GetCurrentCarPart(Car::None, CarPart::Tire), 0);
    // All 34 tire slots are still zero, so the rejected write did not land on some other car.
    EXPECT_EQ(store->CurrentTire(), std::vector<int>(34, 0));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(CarDataManagerTest, PartPricesComeFromTheItemCatalogueOrItsStandIn) {
    // No ItemDataManager in this world: logged, and priced as an unknown tier.
    engine::LogCapture log;
    // Without the item catalogue the price falls back to 9999 and the currency to coins, and the
    // two lookups log two errors between them.
    EXPECT_EQ(CarDataManager::GetPriceForCarPart(Car::Camaro, CarPart::Tire, 1), 9999);
    EXPECT_EQ(CarDataManager::GetCurrencyForCarPart(Car::Camaro, CarPart::Tire, 1), Currency::Coin);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

CarPartData Part(Car car, CarPart part, int index) { return {car, part, index}; }

TEST(CarDataManagerMapsTest, PartListsByIndexWithHoles) {
    engine::World world;
    CarPartStorageSO storage;
    // Keys and values are parallel lists, matched by position. Camaro appears under ids 1 and 3:
    // the first id is kept and the second reported.
    storage.KeysCars = {1, 2, 3};
    storage.ValuesCars = {Car::Camaro, Car::Charger, Car::Camaro};
    // The spoilers are listed out of order, index 2 before index 0, and index 1 is missing.
    storage.KeysParts = {12, 10, 20, 30};
    storage.ValuesParts = {Part(Car::Camaro, CarPart::Spoiler, 2), Part(Car::Camaro, CarPart::Spoiler, 0),
                           Part(Car::Camaro, CarPart::Engine, 1), Part(Car::Charger, CarPart::Tire, 0)};
    CarDataManager* cars = engine::GameObject::Create("Cars")->AddComponent<CarDataManager>();
    engine::LogCapture log;
    cars->BuildMaps(storage);
    EXPECT_TRUE(log.Contains("Camaro is listed under the item ids 1 and 3", engine::LogLevel::Error));
    EXPECT_EQ(cars->GetCarItemID(Car::Camaro), 1);

    // A part's place in the list is its own index, not its position in the catalogue. Id 12 goes
    // to slot 2, id 10 to slot 0, and the gap at 1 is filled with -1. The engine list has a gap at
    // slot 0 in the same way.
    EXPECT_EQ(cars->carPartIDsSorted[Car::Camaro][CarPart::Spoiler], (std::vector<int>{10, -1, 12}));
    EXPECT_EQ(cars->carPartIDsSorted[Car::Camaro][CarPart::Engine], (std::vector<int>{-1, 20}));
    struct CountCase {
        Car car;
        CarPart part;
        int count;
    };
    // A count is the length of the list with its gaps, so two spoilers count as 3. Where nothing
    // is listed, the Camaro still has 1 tire and 1 paint job but 0 exhausts, and a car absent from
    // the catalogue has 0.
    const CountCase counts[] = {
        {Car::Camaro, CarPart::Spoiler, 3},  {Car::Camaro, CarPart::Engine, 2},  {Car::Camaro, CarPart::Tire, 1},
        {Car::Camaro, CarPart::Paintjob, 1}, {Car::Camaro, CarPart::Exhaust, 0}, {Car::Charger, CarPart::Tire, 1},
        {Car::Bugatti, CarPart::Tire, 0},
    };
    for (const CountCase& c : counts) {
        EXPECT_EQ(cars->GetNumberOfCarParts(c.car, c.part), c.count)
            << CarExtensionMethods::GetEnumName(c.car) << " " << static_cast<int>(c.part);
    }
    EXPECT_EQ(cars->GetCarPartID(Car::Camaro, CarPart::Spoiler, 1), -1);
    EXPECT_EQ(cars->GetCarPartID(Car::Camaro, CarPart::Spoiler, 2), 12);

    // The answers keep the order of the request, and the unknown id 99 is dropped without leaving
    // a gap.
    EXPECT_EQ(cars->GetCarPartDatas({30, 99, 12}),
              (std::vector<CarPartData>{Part(Car::Charger, CarPart::Tire, 0), Part(Car::Camaro, CarPart::Spoiler, 2)}));
    EXPECT_TRUE(cars->GetCarPartDatas({}).empty());
    EXPECT_TRUE(cars->DoesCarPartExist(20));
    // Id 1 exists, but as a car, and car ids do not count as parts.
    EXPECT_FALSE(cars->DoesCarPartExist(1));
}

TEST(CarDataManagerMapsTest, MissingCarsFallBackToFerrariBerlinetta) {
    engine::World world;
    CarPartStorageSO storage;
    storage.KeysCars = {7};
    storage.ValuesCars = {Car::FerrariBerlinetta};
    CarDataManager* cars = engine::GameObject::Create("Cars")->AddComponent<CarDataManager>();
    cars->BuildMaps(storage);
    // Viper has no id of its own and so gets the 7 of the fallback car.
    EXPECT_EQ(cars->GetCarItemID(Car::Viper), 7);
    // Building again replaces the maps. If the old ones stayed, the fallback would still answer 7
    // instead of -1 with an error.
    cars->BuildMaps(CarPartStorageSO{});
    engine::LogCapture log;
    EXPECT_EQ(cars->GetCarItemID(Car::Viper), -1);
    EXPECT_TRUE(log.Contains("No item id for Viper", engine::LogLevel::Error));
}

TEST(CarDataManagerMapsTest, TheFirstManagerKeepsTheCatalogue) {
    engine::World world;
    auto storage = std::make_shared<CarPartStorageSO>();
    storage->KeysCars = {5};
    storage->ValuesCars = {Car::Charger};
    // Creates a manager that gets its catalogue while inactive, so that switching it on, with no
    // call to BuildMaps, fills the maps.
    auto make = [&](const char* name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        CarDataManager* cars = object->AddComponent<CarDataManager>();
        cars->CarPartStorageSO.Set(storage);
        object->SetActive(true);
        return cars;
    };
    CarDataManager* first = make("First");
    CarDataManager* second = make("Second");
    EXPECT_EQ(CarDataManager::Instance, first);
    EXPECT_EQ(first->GetCarItemID(Car::Charger), 5);
    // The second manager had the same catalogue, so its empty map shows that it stood back because
    // an instance already existed.
    EXPECT_TRUE(second->carIDs.empty());
}

}  // namespace
