// The garage in the built game: a player with 2500 coins buys Impala and
// plays with it; a car with a bought upgrade level drives with its bonuses,
// through the garage or straight into a level.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSession.h"
#include "core/Car.h"
#include "core/CarDataManager.h"
#include "core/CarUpgradeStorage.h"
#include "core/PlayfabDataManager.h"
#include "support/GameProcess.h"
#include "support/MenuSave.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameProcess;

nlohmann::json RunGame(GameProcess& game, const std::string& args) { return game.RunHeadlessReport(args); }

// Stores an upgrade level for a car in the save, through a session of its own; answers that level's bonuses.
CarUpgradeStorage::Bonuses StoreUpgradeLevel(const fs::path& folder, Car car, int level) {
    // A session with no window, sound, particles or physics is enough to edit the save.
    app::GameSession::Options options;
    options.resourceDir = SIDESTUNT_RESOURCE_DIR;
    options.dataDir = folder.string();
    options.display = app::GameSession::Display::Headless;
    options.audio = std::nullopt;
    options.particles = false;
    options.physics = false;
    app::GameSession session(options);
    // The data manager's instance is used right after this, so the scene first gets five frames to
    // come up.
    for (int i = 0; i < 5; ++i) session.World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
    // The assignment changes the level in memory; the save call after it is what lets a later
    // process find it.
    PlayfabDataManager::Instance->PlayerData.CarLevelData[car] = level;
    PlayfabDataManager::Instance->SavePlayfabdataLocally();
    for (int i = 0; i < 2; ++i) session.World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
    // Read while the session still lives, because its single instances are cleared when it ends.
    return CarDataManager::UpgradeStorage()->GetLevelBonusesForCarAtLevel(car, level);
}

TEST(GarageRun, BuyImpalaWithCoinsAndPlayWithIt) {
    GameProcess game("garage-buy");
    test_support::MenuSave save;
    save.coins = 2500;
    save.WriteTo(game.Path("data"));
    // Input times are in seconds and 540 frames make 9 s, so the level has about 3.5 s to load and
    // report after the last click.
    const nlohmann::json r = RunGame(game,
                                     "--frames 540 --input \"1:click=BtnStart;2.5:click=BtnNextCar;"
                                     "4.5:click=BtnBuyCar;5.5:click=BtnPlay\"");
    EXPECT_EQ(r["level"], "0") << r.dump();
    ASSERT_TRUE(r.contains("car")) << r.dump();
    // The car's own section gives the model as a number, while the garage section below uses its
    // name.
    EXPECT_EQ(r["car"]["model"], static_cast<int>(Car::Impala));
    ASSERT_TRUE(r.contains("garage")) << r.dump();
    const nlohmann::json& g = r["garage"];
    EXPECT_EQ(g["open"], false);
    EXPECT_EQ(g["savedCar"], "Impala");
    // The car costs exactly what the save holds, 2500 - 2500 = 0, so this also covers a purchase
    // with nothing to spare.
    EXPECT_EQ(g["coins"], 0) << "2500 coins fewer";
    EXPECT_NE(std::find(g["ownedCars"].begin(), g["ownedCars"].end(), "Impala"), g["ownedCars"].end());
}

TEST(GarageRun, TheGarageReportsTheCarShownAndItsPrice) {
    GameProcess game("garage-show");
    test_support::MenuSave save;
    save.gems = 5;
    save.WriteTo(game.Path("data"));
    // Two clicks on the next button go from Charger past Impala to Camaro. The run stops at 4 s
    // with the garage still open, so the report describes the car on show.
    const nlohmann::json r = RunGame(game,
                                     "--frames 240 --input \"1:click=BtnStart;2.5:click=BtnNextCar;"
                                     "3:click=BtnNextCar\"");
    ASSERT_TRUE(r.contains("garage")) << r.dump();
    const nlohmann::json& g = r["garage"];
    EXPECT_EQ(g["open"], true);
    EXPECT_EQ(g["state"], "SELECT_CAR");
    EXPECT_EQ(g["shownCar"], "Camaro");
    // Looking through the cars does not choose one: the saved car is still the one the player
    // started with.
    EXPECT_EQ(g["savedCar"], "Charger");
    // The price is above the 5 gems in the save, and it is shown all the same.
    EXPECT_EQ(g["price"], 25);
    EXPECT_EQ(g["currency"], "Gem");
    EXPECT_EQ(g["keyNotice"], false);
    EXPECT_EQ(g["upgradeLevel"], 1);
}

TEST(GarageRun, AnUpgradeLevelsBonusesDriveInEveryLevel) {
    // The untuned run gives the figures to compare with. It has a data folder of its own, so the
    // upgrade stored below cannot reach it.
    GameProcess plain("garage-plain");
    test_support::MenuSave().WriteTo(plain.Path("data"));
    const nlohmann::json base = RunGame(plain, "--frames 120 --level 0");
    ASSERT_TRUE(base.contains("car")) << base.dump();

    GameProcess tuned("garage-tuned");
    test_support::MenuSave().WriteTo(tuned.Path("data"));
    const CarUpgradeStorage::Bonuses b = StoreUpgradeLevel(tuned.Path("data"), Car::Charger, 3);
    // With a bonus of 0 the tuned car would equal the plain one and the comparison below would
    // prove nothing.
    ASSERT_GT(b[0], 0);
    // Two ways into the same level, straight from the command line and through the garage, must
    // apply the same stored upgrade.
    const nlohmann::json direct = RunGame(tuned, "--frames 120 --level 0");
    const nlohmann::json viaGarage = RunGame(tuned, "--frames 300 --input \"1:click=BtnStart;2.5:click=BtnPlay\"");
    const nlohmann::json& t0 = base["car"]["tuning"];
    for (const nlohmann::json* r : {&direct, &viaGarage}) {
        ASSERT_TRUE(r->contains("car")) << r->dump();
        EXPECT_EQ((*r)["car"]["model"], static_cast<int>(Car::Charger));
        const nlohmann::json& t = (*r)["car"]["tuning"];
        // A bonus is a fraction added to the base value: 0.1 would turn an engine force of 1000
        // into 1000 * (1 + 0.1) = 1100.
        EXPECT_NEAR(t["engineForce"].get<double>(), t0["engineForce"].get<double>() * (1 + b[0]), 0.01);
        EXPECT_NEAR(t["flipTorque"].get<double>(), t0["flipTorque"].get<double>() * (1 + b[1]), 0.01);
        // Top speed is only required not to fall, with no exact factor expected.
        EXPECT_GE(t["topSpeed"].get<double>(), t0["topSpeed"].get<double>());
    }
    EXPECT_EQ(viaGarage["garage"]["upgradeLevel"], 5) << "stored index 3 shows as level 5";
}

}  // namespace
