#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/CarPartInfo.h"
#include "core/CarPartMethods.h"
#include "core/CarPartTierExtensionMethods.h"
#include "core/ItemDataManager.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"

namespace {

// The maker is fixed to Vintage, so a result with Basic or None shows that the entry was made up
// by the lookup and not read from an asset.
CarPartInfoContainer Entry(const char* name, CarPartTier tier, int id = -1) {
    CarPartInfoContainer entry;
    entry.UniqueID_DONT_MODIFY_DIRECTLY = id;
    entry.CarPartManufacturerID = CarPartManufacturerID::Vintage;
    entry.modelName = name;
    entry.carPartTier = tier;
    return entry;
}

/// A Camaro with three engines, three spoilers, two tires (the second left
/// blank) and one exhaust, and a default asset with one tire.
std::shared_ptr<CarPartInfoAsset> Camaro() {
    auto asset = std::make_shared<CarPartInfoAsset>();
    asset->car = Car::Camaro;
    // The blank name sits in the middle, so index 1 is inside the list yet has nothing to display.
    asset->Engines.carPartInfoContainers = {Entry("E0", CarPartTier::COINS_200), Entry("", CarPartTier::COINS_200),
                                            Entry("E2", CarPartTier::COINS_200)};
    // Three different tiers, so a lookup that is off by one position changes the price or the
    // currency.
    asset->Spoilers.carPartInfoContainers = {Entry("S0", CarPartTier::COINS_200), Entry("S1", CarPartTier::COINS_500),
                                             Entry("S2", CarPartTier::GEMS_50)};
    asset->Tires.carPartInfoContainers = {Entry("T0", CarPartTier::GEMS_30), Entry("", CarPartTier::IAP_ONLY)};
    // The blank exhaust mirrors the blank tire, but the display lookup treats it differently: a
    // tire gets a made-up name, an exhaust gives no entry.
    asset->Exhausts.carPartInfoContainers = {Entry("X0", CarPartTier::COINS_1K), Entry("", CarPartTier::COINS_1K)};
    return asset;
}

// Holds a tire list and nothing else, so a car that falls back to this asset finds a tire at index
// 0 but no spoiler.
std::shared_ptr<CarPartInfoAsset> Default() {
    auto asset = std::make_shared<CarPartInfoAsset>();
    asset->car = Car::None;
    asset->Tires.carPartInfoContainers = {Entry("Stock tire", CarPartTier::COINS_200)};
    return asset;
}

TEST(CarPartTierTest, PricesAndCurrencies) {
    struct TierCase {
        int tier;
        int price;
        Currency currency;
    };
    // Tiers 4, 14 and -1 cost 9999 coins, the same answer that GetCarPartPrice and
    // GetCarPartCurrency give when no tier can be found.
    const TierCase cases[] = {
        {0, 200, Currency::Coin},  {1, 500, Currency::Coin}, {2, 1000, Currency::Coin},  {3, 20, Currency::Gem},
        {4, 9999, Currency::Coin}, {5, 700, Currency::Coin}, {6, 1500, Currency::Coin},  {7, 2000, Currency::Coin},
        {8, 3000, Currency::Coin}, {9, 5, Currency::Gem},    {10, 10, Currency::Gem},    {11, 30, Currency::Gem},
        {12, 40, Currency::Gem},   {13, 50, Currency::Gem},  {14, 9999, Currency::Coin}, {-1, 9999, Currency::Coin},
    };
    for (const TierCase& c : cases) {
        SCOPED_TRACE(c.tier);
        EXPECT_EQ(CarPartTierExtensionMethods::GetPrice(static_cast<CarPartTier>(c.tier)), c.price);
        EXPECT_EQ(CarPartTierExtensionMethods::GetCurrency(static_cast<CarPartTier>(c.tier)), c.currency);
    }
}

TEST(CarPartMethodsTest, Names) {
    // The position in the array is the numeric value of the part. Part 8 is expected to have an
    // empty name, just like the out-of-range -1.
    const char* names[] = {"引擎", "油漆", "尾翼", "排气", "轮胎", "引擎盖", "前保险杠", "配件", ""};
    for (int part = 0; part < 9; ++part) EXPECT_EQ(CarPartMethods::GetName(static_cast<CarPart>(part)), names[part]);
    EXPECT_EQ(CarPartMethods::GetName(static_cast<CarPart>(-1)), "");
}

class ItemDataManagerTest : public ::testing::Test {
protected:
    // Members are built before the constructor body runs, so the World already exists when Create,
    // which is given no world, makes the object.
    ItemDataManagerTest() {
        items = engine::GameObject::Create("Items")->AddComponent<ItemDataManager>();
        // The Camaro is the one car with an asset here, so a query for the Viper takes the path of
        // an unknown car.
        items->Cars = {engine::AssetRef<CarPartInfoAsset>(Camaro())};
    }
    engine::World world;
    ItemDataManager* items = nullptr;
};

TEST_F(ItemDataManagerTest, PartPricesFollowTheirTierAndEnginesTheUpgradeRule) {
    struct PriceCase {
        CarPart part;
        int index;
        int price;
        Currency currency;
    };
    // Tires and spoilers cost what their tier says: spoiler 2 is GEMS_50, so 50 gems. Engines
    // ignore their entry: engine 1 has tier COINS_200 but costs 500 coins, and engine 4 has a
    // price although the list ends at index 2. Engine 0 is free and reports gems.
    const PriceCase cases[] = {
        {CarPart::Tire, 0, 30, Currency::Gem},      {CarPart::Tire, 1, 9999, Currency::Coin},
        {CarPart::Spoiler, 1, 500, Currency::Coin}, {CarPart::Spoiler, 2, 50, Currency::Gem},
        {CarPart::Engine, 1, 500, Currency::Coin},  {CarPart::Engine, 4, 15, Currency::Gem},
        {CarPart::Engine, 0, 0, Currency::Gem},
    };
    EXPECT_EQ(ItemDataManager::Instance, items);
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(CarPartMethods::GetEnumName(c.part) + " " + std::to_string(c.index));
        EXPECT_EQ(items->GetCarPartPrice(Car::Camaro, c.part, c.index), c.price);
        EXPECT_EQ(items->GetCarPartCurrency(Car::Camaro, c.part, c.index), c.currency);
    }
}

TEST_F(ItemDataManagerTest, TiersThatCannotBeFoundAreLogged) {
    struct TierCase {
        Car car;
        int part;
        int index;
        const char* error;
    };
    // In order: an engine, whose price does not come from a tier; a car without an asset; a part
    // value with no list; spoiler 3, one past the last index 2; and a hood ornament, whose list is
    // empty, so index 0 is already past the end.
    const TierCase cases[] = {
        {Car::Camaro, 0, 1, "engineprices comes from different route"},
        {Car::Viper, 2, 1, "FUU FUU: Viper, Spoiler, 1"},
        {Car::Camaro, 8, 0, "FUU FUU, add 8 here!!!!"},
        {Car::Camaro, 2, 3, "No Spoiler 3 for Camaro"},
        {Car::Camaro, 5, 0, "No HoodOrnament 0 for Camaro"},
    };
    for (const TierCase& c : cases) {
        SCOPED_TRACE(c.error);
        // A new capture for each case keeps a message logged by an earlier case from satisfying
        // this one.
        engine::LogCapture log;
        EXPECT_EQ(items->GetCarPartTier(c.car, static_cast<CarPart>(c.part), c.index), std::nullopt);
        EXPECT_TRUE(log.Contains(c.error, engine::LogLevel::Error));
    }
    engine::LogCapture log;
    // The price queries turn a tier that was not found into 9999 coins, so callers get a value and
    // not an empty optional.
    EXPECT_EQ(items->GetCarPartPrice(Car::Viper, CarPart::Tire, 0), 9999);
    EXPECT_EQ(items->GetCarPartCurrency(Car::Viper, CarPart::Tire, 0), Currency::Coin);
}

// Creating a manager overwrites Instance. Destroying the later one leaves Instance null: it does
// not go back to the fixture's first manager, although that one still exists.
TEST_F(ItemDataManagerTest, TheLastCreatedManagerServes) {
    ItemDataManager* later = engine::GameObject::Create("Later")->AddComponent<ItemDataManager>();
    EXPECT_EQ(ItemDataManager::Instance, later);
    world.DestroyImmediate(&later->gameObject());
    EXPECT_EQ(ItemDataManager::Instance, nullptr);
}

class CarPartInfoTest : public ::testing::Test {
protected:
    CarPartInfoTest() {
        info = engine::GameObject::Create("Info")->AddComponent<CarPartInfo>();
        info->carPartInfoAssetsArray = {engine::AssetRef<CarPartInfoAsset>(Camaro())};
        // The fallback for cars that have no asset of their own in the array.
        info->DEFAULT_CAR_PARTS_INFO.Set(Default());
    }
    engine::World world;
    CarPartInfo* info = nullptr;
};

TEST_F(CarPartInfoTest, DisplayDataOfEveryKindOfEntry) {
    struct InfoCase {
        Car car;
        int part;
        int index;
        const char* name;  // nullptr: none
        CarPartManufacturerID maker;
    };
    // A made-up name is the part name and index + 1, so blank engine 1 becomes "Engine 2". Past
    // the end the parts differ: engine 5 gives "[Model not found]", spoiler 5 gives "Spoiler 6",
    // exhaust 2 gives no entry. The Viper reads the default asset, which has a tire but no
    // spoilers, hence "Spoiler 1".
    const InfoCase cases[] = {
        {Car::Camaro, 0, 2, "E2", CarPartManufacturerID::Vintage},
        {Car::Camaro, 0, 1, "Engine 2", CarPartManufacturerID::Basic},  // blank entry
        {Car::Camaro, 0, 5, "[Model not found]", CarPartManufacturerID::None},
        {Car::Camaro, 2, 1, "S1", CarPartManufacturerID::Vintage},
        {Car::Camaro, 2, 5, "Spoiler 6", CarPartManufacturerID::Basic},
        {Car::Camaro, 4, 1, "Tire 2", CarPartManufacturerID::Basic},  // blank entry
        {Car::Camaro, 1, 0, "Paintjob 1", CarPartManufacturerID::Basic},
        {Car::Camaro, 7, 3, "Accessories 4", CarPartManufacturerID::Basic},
        {Car::Camaro, 3, 0, "X0", CarPartManufacturerID::Vintage},
        {Car::Camaro, 3, 1, nullptr, {}},  // blank exhaust: nothing to show
        {Car::Camaro, 3, 2, nullptr, {}},
        {Car::Camaro, 9, 0, "[Model not found]", CarPartManufacturerID::None},
        {Car::Viper, 4, 0, "Stock tire", CarPartManufacturerID::Vintage},  // from the default asset
        {Car::Viper, 2, 0, "Spoiler 1", CarPartManufacturerID::Basic},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.part) + " " + std::to_string(c.index));
        const std::optional<CarPartInfoContainer> entry =
            info->GetCarPartInfoContainer(c.car, static_cast<CarPart>(c.part), c.index);
        if (!c.name) {
            EXPECT_EQ(entry, std::nullopt);
            continue;
        }
        // Stops the test here, since reading through an empty optional below would be undefined.
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->modelName, c.name);
        EXPECT_EQ(entry->CarPartManufacturerID, c.maker);
    }
    const CarPartInfoContainer stand_in = CarPartInfo::GetDefaultPartInfo(CarPart::HoodOrnament, 0);
    EXPECT_EQ(stand_in.UniqueID_DONT_MODIFY_DIRECTLY, -1);
    EXPECT_EQ(stand_in.carPartTier, CarPartTier::COINS_200);
    EXPECT_FALSE(stand_in.template_);
    EXPECT_EQ(CarPartInfo::GetManufacturerName(CarPartManufacturerID::CoolItalian), "");
}

TEST_F(CarPartInfoTest, AssetsByCar) {
    EXPECT_EQ(info->GetCarPartInfoAssetByCar(Car::Camaro)->car, Car::Camaro);
    // Compares pointers: an unlisted car gets the default asset itself, not a copy.
    EXPECT_EQ(info->GetCarPartInfoAssetByCar(Car::Bugatti), info->DEFAULT_CAR_PARTS_INFO.Get());
    EXPECT_EQ(CarPartInfo::Instance, info);
}

TEST(CarPartStorageTest, BuildersAndCarCodes) {
    CarPartStorageSO storage;
    // Keys and values pair up by position. The second 40 would pair with Vette but is dropped in
    // favour of the first, and 43 has no partner because there are four keys and three values.
    storage.KeysCars = {40, 41, 40, 43};
    storage.ValuesCars = {Car::Camaro, Car::Charger, Car::Vette};
    storage.parseChars = "xyzw";
    engine::LogCapture log;
    const std::map<int, Car> cars = storage.GetCarData();
    EXPECT_EQ(cars, (std::map<int, Car>{{40, Car::Camaro}, {41, Car::Charger}}));
    EXPECT_TRUE(log.Contains("item id 40 is listed twice", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("item id 43 has no value", engine::LogLevel::Error));

    // The character is found by the key's position: 41 is at position 1, so "y". Item 43 still
    // gets "w" although it has no car, and an unknown id gives "q".
    EXPECT_EQ(storage.GetCharAccordingToCar(41), "y");
    EXPECT_EQ(storage.GetCharAccordingToCar(43), "w");
    EXPECT_EQ(storage.GetCharAccordingToCar(99), "q");
    // The reverse lookup keeps the order of the text and skips characters it does not know, here
    // "?".
    EXPECT_EQ(storage.GetCarListAccordinToString("yx?w"), (std::vector<int>{41, 40, 43}));
}

}  // namespace
