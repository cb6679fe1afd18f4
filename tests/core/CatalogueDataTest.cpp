// The packaged level table and item catalogue hold together: every number
// the game derives from them points at something that exists.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/GameClasses.h"
#include "core/CarDataManager.h"
#include "core/CarExtensionMethods.h"
#include "core/CarPartInfoAsset.h"
#include "core/CarPartMethods.h"
#include "core/CarPartStorageSO.h"
#include "core/ItemDataManager.h"
#include "core/LevelDataBaker.h"
#include "core/LevelDataManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonFile.h"
#include "engine/scene/World.h"
#include "garage/GarageUI.h"
#include "support/TestSession.h"

namespace {

// Scene files are opened straight from this folder, so the level tests need no session or asset
// database.
const std::filesystem::path Root = SIDESTUNT_RESOURCE_DIR;

// Members are initialised before the constructor body runs, so the world already exists when the
// component is created, and the nullptr default cannot overwrite the pointer afterwards.
class LevelTableTest : public ::testing::Test {
protected:
    LevelTableTest() { levels = engine::GameObject::Create("Levels")->AddComponent<LevelDataManager>(); }
    const std::vector<LevelData>& Table() const { return levels->CurrentLevels; }

    engine::World world;
    LevelDataManager* levels = nullptr;
};

TEST_F(LevelTableTest, PositionsIndexesAndColumns) {
    // Without a minimum size an empty table would pass, because the loop below would check
    // nothing.
    ASSERT_GE(Table().size(), 12u);
    std::set<int> indexes;
    std::set<std::string> codes;
    for (std::size_t gon = 0; gon < Table().size(); ++gon) {
        const LevelData& level = Table()[gon];
        SCOPED_TRACE("GON " + std::to_string(gon));
        EXPECT_EQ(level.GlobalOrderNumber, static_cast<int>(gon));
        // The second member of insert's result is false when the value was already in the set, so
        // a duplicate is reported at the later of its two rows.
        EXPECT_TRUE(indexes.insert(level.Index).second) << "Index " << level.Index << " twice";
        EXPECT_TRUE(codes.insert(level.LevelCode).second) << "code " << level.LevelCode << " twice";
        // The first row anchors the column rule at 0. It has no predecessor, and without the
        // continue the unsigned gon - 1 would wrap round to a huge index.
        if (gon == 0) {
            EXPECT_EQ(level.Index, 0);
            EXPECT_EQ(level.ColumnNumber, 0);
            EXPECT_FALSE(level.IsBonusLevel);
            continue;
        }
        const LevelData& previous = Table()[gon - 1];
        // Columns open one after another: each new column starts with its main level.
        EXPECT_GE(level.ColumnNumber, previous.ColumnNumber);
        // Together with the check above, a column may stay or grow by one: 0, 0, 1, 1, 2 passes,
        // while 0, 2 fails. Starting from 0, no column number can be skipped.
        EXPECT_LE(level.ColumnNumber, previous.ColumnNumber + 1);
        if (level.ColumnNumber != previous.ColumnNumber) {
            EXPECT_FALSE(level.IsBonusLevel);
        }
    }
}

TEST_F(LevelTableTest, EveryLevelHasItsSceneAndPlausibleValues) {
    std::set<int> scenes;
    std::set<Theme> themes;
    std::set<Difficulty> difficulties;
    for (const LevelData& level : Table()) {
        SCOPED_TRACE("Index " + std::to_string(level.Index));
        // Indexes from this bound up need an entry in the remap table, whose keys are the indexes
        // written as decimal text. The opposite direction is covered by the remap test below.
        if (level.Index >= LevelDataManager::FirstRemappedIndex) {
            EXPECT_TRUE(levels->m_ChangedIndexMap.contains(std::to_string(level.Index)));
        }
        const int scene = levels->GetRealIndex(level.Index);
        ASSERT_GE(scene, 0);
        // Two levels resolving to the same scene would fail here, for example when a new remap
        // entry points at a scene already in use.
        EXPECT_TRUE(scenes.insert(scene).second) << "scene " << scene << " serves two levels";
        std::string error;
        const std::optional<nlohmann::json> file =
            engine::JsonFile::Load(Root / "scenes" / (std::to_string(scene) + ".json"), error);
        // This has to be an ASSERT, since the loop below dereferences the optional.
        ASSERT_TRUE(file) << error;
        std::set<std::string> names;
        // An object without a name yields the empty string, which does no harm because the set is
        // only asked for Ground and Goal. A file without an objects member makes at() throw, which
        // also fails the test.
        for (const nlohmann::json& object : file->at("objects")) names.insert(object.value("name", ""));
        EXPECT_TRUE(names.contains("Ground") && names.contains("Goal")) << "scene " << scene;

        themes.insert(level.Theme);
        difficulties.insert(level.Difficulty);
        EXPECT_GE(static_cast<int>(level.Theme), 0);
        EXPECT_LE(static_cast<int>(level.Theme), static_cast<int>(Theme::Spanish_Countryside));
        EXPECT_GE(static_cast<int>(level.Difficulty), 0);
        EXPECT_LE(static_cast<int>(level.Difficulty), static_cast<int>(Difficulty::Extreme));
        EXPECT_GT(level.TargetTime, 10.0f);
        EXPECT_GT(level.NumberOfCoins, 0);
        EXPECT_GE(level.NumberOfSecretCollectibles, 0);
        EXPECT_GT(level.GemReward, 0);
        EXPECT_GT(level.LevelVersion, 0);
        EXPECT_GE(static_cast<int>(level.RecommendedCar), 0);
        // The comparison is strict because NumberOfCars is a count: the last usable car is one
        // below it.
        EXPECT_LT(static_cast<int>(level.RecommendedCar), CarDataManager::NumberOfCars);
    }
    // The sets hold distinct values, so a theme or difficulty that loses its only level lowers the
    // count and fails here, even though each remaining row is valid.
    EXPECT_EQ(themes.size(), 13u) << "every theme has a level";
    EXPECT_EQ(difficulties.size(), 8u) << "every difficulty has a level";
}

TEST_F(LevelTableTest, TheRemapTableNamesOnlyRemappedLevels) {
    for (const auto& [index, scene] : levels->m_ChangedIndexMap.items()) {
        // A key that doesn't start with a number makes std::stoi throw, which fails the test as
        // well.
        EXPECT_GE(std::stoi(index), LevelDataManager::FirstRemappedIndex) << index;
        EXPECT_TRUE(scene.is_number_integer()) << index;
    }
}

/// The packaged catalogue, its part assets and the managers built from them.
class ItemCatalogueTest : public ::testing::Test {
protected:
    // The root stays inactive while the storage and the part assets are assigned, so both managers
    // have their inputs when SetActive(true) brings them up. Failed loads are recorded with EXPECT
    // because ASSERT returns from the function, which a constructor doesn't allow; the tests check
    // the pointers again before using them.
    ItemCatalogueTest() {
        std::string error;
        storage = assets.Load<CarPartStorageSO>("settings/CarPartStorage", error);
        EXPECT_TRUE(storage) << error;
        for (int car = 0; car < CarDataManager::NumberOfCars; ++car) {
            const std::string path = "settings/carparts/" + CarExtensionMethods::GetEnumName(static_cast<Car>(car));
            auto asset = assets.Load<CarPartInfoAsset>(path, error);
            EXPECT_TRUE(asset) << path << ": " << error;
            // The entry is added even when the load failed, so that the position in the list stays
            // equal to the car's number. PartAssetsMatchThePartIds indexes the list that way.
            partAssets.emplace_back(asset);
        }
        engine::GameObject* root = engine::GameObject::Create("Catalogue");
        root->SetActive(false);
        cars = root->AddComponent<CarDataManager>();
        cars->CarPartStorageSO.Set(storage);
        items = root->AddComponent<ItemDataManager>();
        items->Cars = partAssets;
        root->SetActive(true);
    }

    // The session must stay the first member: the two references below are initialised from it,
    // and the assets and managers held further down are released before it.
    app::GameSession session{test_support::TestSession{}};
    engine::World& world = session.World();
    engine::AssetDatabase& assets = *session.Assets();
    std::shared_ptr<CarPartStorageSO> storage;
    std::vector<engine::AssetRef<CarPartInfoAsset>> partAssets;
    CarDataManager* cars = nullptr;
    ItemDataManager* items = nullptr;
};

TEST_F(ItemCatalogueTest, IdsAreUniqueAndEveryCarHasOne) {
    ASSERT_TRUE(storage);
    EXPECT_EQ(storage->KeysCars.size(), storage->ValuesCars.size());
    EXPECT_EQ(storage->KeysParts.size(), storage->ValuesParts.size());
    EXPECT_EQ(storage->KeysItems.size(), storage->ValuesItems.size());
    std::set<int> ids;
    for (const int id : storage->KeysCars) EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice";
    // Cars and parts go into one set, so an id shared by a car and a part fails just like one used
    // twice within a kind.
    for (const int id : storage->KeysParts) EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice";
    std::set<int> priced;
    for (const int id : storage->KeysItems) EXPECT_TRUE(priced.insert(id).second) << "price of " << id << " twice";
    // Each price must belong to a known car or part. The reverse isn't required here, as stock
    // parts have ids but no price.
    for (const int id : priced) EXPECT_TRUE(ids.contains(id)) << "price of the unknown item " << id;

    std::set<Car> listed(storage->ValuesCars.begin(), storage->ValuesCars.end());
    // The set drops repeated cars, so a smaller size than the list means that some car is listed
    // under two ids.
    EXPECT_EQ(listed.size(), storage->ValuesCars.size()) << "a car has two ids";
    for (int car = 0; car < CarDataManager::NumberOfCars; ++car) {
        EXPECT_TRUE(listed.contains(static_cast<Car>(car))) << CarExtensionMethods::GetEnumName(static_cast<Car>(car));
    }
    // Every real car was found above, so an equal count also rules out extra entries such as
    // Car::None.
    EXPECT_EQ(listed.size(), static_cast<std::size_t>(CarDataManager::NumberOfCars));

    EXPECT_FALSE(storage->DefaultItems.empty());
    for (const int id : storage->DefaultItems) EXPECT_TRUE(ids.contains(id)) << "default item " << id;
    EXPECT_NE(std::find(storage->DefaultItems.begin(), storage->DefaultItems.end(), cars->GetCarItemID(Car::Charger)),
              storage->DefaultItems.end())
        << "the start car is owned";

    const std::set<char> letters(storage->parseChars.begin(), storage->parseChars.end());
    // 62 characters, all different and all alphanumeric, are exactly the 26 capitals, 26 small
    // letters and 10 digits. The cast below is needed because isalnum is undefined for negative
    // char values.
    EXPECT_EQ(storage->parseChars.size(), 62u);
    EXPECT_EQ(letters.size(), 62u);
    for (const char c : letters) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
}

TEST_F(ItemCatalogueTest, EveryBuyableItemIsPricedByTheRulesOfItsKind) {
    ASSERT_TRUE(storage);
    const std::map<int, ItemData> prices = storage->GetItemData();
    // The stored price and currency must agree with what the static rules compute, so a change to
    // either side has to be made on both.
    for (const auto& [id, car] : cars->carIDs) {
        SCOPED_TRACE(CarExtensionMethods::GetEnumName(car));
        const auto it = prices.find(id);
        ASSERT_NE(it, prices.end());
        EXPECT_EQ(it->second.Type, ItemType::Car);
        EXPECT_EQ(it->second.Price, CarDataManager::GetCarPrice(car));
        EXPECT_EQ(it->second.Currency, CarDataManager::GetCarPurchaseCurrency(car));
    }
    for (const auto& [id, part] : cars->carPartIDs) {
        SCOPED_TRACE(CarExtensionMethods::GetEnumName(part.Car) + " " + CarPartMethods::GetEnumName(part.CarPart) +
                     " " + std::to_string(part.Index));
        const auto it = prices.find(id);
        // Index 0 is the part a car comes with. It must have no price entry at all, not merely a
        // price of zero.
        if (part.Index == 0) {
            EXPECT_EQ(it, prices.end()) << "stock parts are never bought";
            continue;
        }
        ASSERT_NE(it, prices.end());
        EXPECT_EQ(it->second.Type, ItemType::CarPart);
        EXPECT_EQ(it->second.Price, items->GetCarPartPrice(part.Car, part.CarPart, part.Index));
        EXPECT_EQ(it->second.Currency, items->GetCarPartCurrency(part.Car, part.CarPart, part.Index));
        EXPECT_NE(it->second.Currency, Currency::Key);
    }
}

TEST_F(ItemCatalogueTest, PartAssetsMatchThePartIds) {
    for (int value = 0; value < CarDataManager::NumberOfCars; ++value) {
        const Car car = static_cast<Car>(value);
        const CarPartInfoAsset* asset = partAssets[static_cast<std::size_t>(value)].Get();
        ASSERT_NE(asset, nullptr);
        SCOPED_TRACE(CarExtensionMethods::GetEnumName(car));
        EXPECT_EQ(asset->car, car);
        EXPECT_EQ(asset->UniqueID_DONT_MODIFY_DIRECTLY, cars->GetCarItemID(car));
        for (int category = 0; category < 8; ++category) {
            const CarPart part = static_cast<CarPart>(category);
            const std::vector<CarPartInfoContainer>& entries = *asset->GetCategory(part);
            const auto sorted = cars->carPartIDsSorted.find(car);
            // The && keeps sorted->second from being read when the car has no parts listed.
            const bool listed = sorted != cars->carPartIDsSorted.end() && sorted->second.contains(part);
            // A category without entries must be absent from the sorted ids, and a listed one must
            // have entries. Stopping on a mismatch also protects the at() call below.
            ASSERT_EQ(listed, !entries.empty()) << CarPartMethods::GetEnumName(part);
            if (listed) {
                EXPECT_EQ(entries.size(), sorted->second.at(part).size()) << CarPartMethods::GetEnumName(part);
            }
            for (std::size_t index = 0; index < entries.size(); ++index) {
                // An entry's position in the asset is its part index, so reordering entries
                // without moving their ids breaks this match.
                EXPECT_EQ(entries[index].UniqueID_DONT_MODIFY_DIRECTLY,
                          cars->GetCarPartID(car, part, static_cast<int>(index)));
                EXPECT_FALSE(entries[index].IsEmpty());
            }
        }
    }
    for (const Car car : GarageUI::CarTypes) {
        // Index 0 is the stock engine, so more than one entry means that the garage has at least
        // one engine to sell for the car.
        EXPECT_GT(cars->GetNumberOfCarParts(car, CarPart::Engine), 1) << CarExtensionMethods::GetEnumName(car);
    }
}

}  // namespace
