// The packaged cups hold together: every round is a racing level whose scene
// seats the player and three computer drivers, each with its own id, and a cup
// meets the same three drivers in every round.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/CupDataHandlerSO.h"
#include "core/LevelDataManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonFile.h"
#include "engine/scene/GameObject.h"
#include "support/TestSession.h"

namespace {

// Follows each cup from its settings down to the files on disk. A round's level index leads to a
// level record and a scene number, the scene's JSON yields its car spots, and the driver files
// named there yield ids that are compared within a round and across the cup. Problems in the files
// are recorded as test failures while the walk goes on where it can, so one run can report
// several.
const std::filesystem::path Root = SIDESTUNT_RESOURCE_DIR;

// A failed load is recorded and read as an empty object, so callers that ask for values with
// defaults find nothing instead of stopping.
nlohmann::json Load(const std::filesystem::path& path) {
    std::string error;
    const std::optional<nlohmann::json> file = engine::JsonFile::Load(path, error);
    EXPECT_TRUE(file) << path << ": " << error;
    return file ? *file : nlohmann::json::object();
}

struct Seats {
    // Stays -1 when no spot is marked as the player's. The test then catches it as a negative id.
    int player = -1;
    std::vector<int> opponents;
};

/// The driver ids a level scene's car spots hand to their cars.
Seats SeatsOf(int scene) {
    Seats seats;
    const nlohmann::json doc = Load(Root / "scenes" / (std::to_string(scene) + ".json"));
    for (const nlohmann::json& object : doc.value("objects", nlohmann::json::array())) {
        for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
            if (component.value("type", "") != "CarSpot") continue;
            const nlohmann::json fields = component.value("fields", nlohmann::json::object());
            // A spot without a driver is reported and left out, so the count of opponents falls
            // short as well.
            if (!fields.contains("driverData")) {
                ADD_FAILURE() << "scene " << scene << ": " << object.value("name", "") << " names no driver";
                continue;
            }
            // The field holds a path relative to the resource folder, without its extension.
            const nlohmann::json driver = Load(Root / (fields["driverData"].get<std::string>() + ".json"));
            EXPECT_EQ(driver.value("type", ""), "DriverDataSO");
            const int id = driver["fields"].value("DriverID", -1);
            if (fields.value("IsPlayerCar", false)) {
                seats.player = id;
            } else {
                seats.opponents.push_back(id);
            }
        }
    }
    return seats;
}

TEST(CupContent, EveryRoundIsARaceAgainstTheCupsThreeDrivers) {
    app::GameSession session{test_support::TestSession{}};
    LevelDataManager* levels = engine::GameObject::Create("Levels")->AddComponent<LevelDataManager>();
    std::string error;
    auto cups = session.Assets()->Load<CupDataHandlerSO>("settings/CupDataHandler", error);
    ASSERT_TRUE(cups) << error;
    ASSERT_GE(cups->CupsAmount(), 3);
    std::set<int> cupIds;
    for (int c = 0; c < cups->CupsAmount(); ++c) {
        const CupDataSO* cup = cups->GetCupData(c);
        ASSERT_NE(cup, nullptr) << c;
        SCOPED_TRACE(cup->CupName);
        // insert reports false in `second` when the id was already there, which means two cups
        // share it.
        EXPECT_TRUE(cupIds.insert(cup->CupID).second) << "cup id " << cup->CupID << " twice";
        EXPECT_FALSE(cup->CupName.empty());
        EXPECT_GE(cup->levelIDsInCup.size(), 3u);
        std::set<int> cupDrivers;
        int player = -1;
        for (std::size_t r = 0; r < cup->levelIDsInCup.size(); ++r) {
            const int index = cup->levelIDsInCup[r];
            SCOPED_TRACE("round " + std::to_string(r + 1) + ", level " + std::to_string(index));
            // Level data is looked up by global order number, not by the index stored in the cup,
            // so the index is converted first and the record's own index is checked against it.
            const int gon = levels->GetGlobalOrderNumber(index);
            const LevelData* level = levels->GetLevelData(gon);
            ASSERT_NE(level, nullptr);
            EXPECT_EQ(level->Index, index);
            EXPECT_TRUE(level->IsRacingLevel);
            const Seats seats = SeatsOf(levels->GetRealIndex(index));
            ASSERT_EQ(seats.opponents.size(), 3u) << "three computer drivers";
            // A set drops duplicates: if the player had an opponent's id, three opponents and the
            // player would give 3 instead of 4.
            std::set<int> round(seats.opponents.begin(), seats.opponents.end());
            round.insert(seats.player);
            EXPECT_EQ(round.size(), 4u) << "four different ids";
            // The set is ordered, so its first element is the smallest id, and a missing id of -1
            // would show up here.
            EXPECT_GE(*round.begin(), 0);
            // The first round is the reference for the others. Comparing sets lets the opponents
            // swap spots between rounds, while the player's id is held apart and must stay the
            // same.
            if (r == 0) {
                cupDrivers = round;
                player = seats.player;
            }
            EXPECT_EQ(round, cupDrivers) << "the same drivers in every round";
            EXPECT_EQ(seats.player, player);
        }
    }
}

}  // namespace
