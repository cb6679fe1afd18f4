// The part shop and the upgrades in the built game, driven by clicks from the
// main menu: a paint job and a spoiler bought, an upgrade paid with coins and
// its ceremony run to the end, then the level plays the car as fitted; and a
// garage test drive plays its car and leaves the saved car.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "core/Car.h"
#include "support/GameProcess.h"
#include "support/MenuSave.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameProcess;

nlohmann::json RunGame(GameProcess& game, const std::string& args) { return game.RunHeadlessReport(args); }

TEST(PartShopRun, UpgradesFitPaintAndSpoilerAnEngineIsBoughtThenPlayed) {
    GameProcess game("part-shop");
    test_support::MenuSave save;
    save.coins = 50000;
    save.gems = 500;
    save.WriteTo(game.Path("data"));
    // Four upgrades by advert, the fifth with coins (it fits the second paint job and spoiler), then
    // an engine bought in the part shop.
    std::string script = "1:click=BtnStart";
    for (int i = 0; i < 5; ++i) {
        const int at = 2 + 3 * i;
        script += ";" + std::to_string(at) + ":click=BtnUpgrade;" + std::to_string(at) +
                  ".5:click=" + (i < 4 ? "BtnUpgradeAdvert" : "BtnUpgradeCoins");
    }
    // The engine view opens on the fitted engine, the second; three steps on is the fifth.
    script +=
        ";18.5:click=TabEngine;19:click=BtnNextPart;19.3:click=BtnNextPart;19.6:click=BtnNextPart;"
        "20.5:click=BtnBuyPart;21:click=BtnConfirmPartPurchase;"
        "21.5:click=BtnCustomizeDone;22:click=BtnPlay";
    const nlohmann::json r = RunGame(game, "--frames 1500 --input \"" + script + "\"");
    ASSERT_TRUE(r.contains("garage")) << r.dump();
    const nlohmann::json& g = r["garage"];
    EXPECT_EQ(g["upgradesGranted"], 5);
    EXPECT_EQ(g["upgradeLevel"], 6);
    EXPECT_EQ(g["paintJob"], 1) << g.dump();
    EXPECT_EQ(g["parts"]["Spoiler"], 1) << g.dump();
    EXPECT_EQ(g["parts"]["Engine"], 4) << g.dump();
    EXPECT_EQ(g["view"], "OVERVIEW");
    EXPECT_EQ(g["open"], false);
    EXPECT_TRUE(g["coins"].get<int>() < 50000 - 1140 || g["gems"].get<int>() < 500)
        << "the engine's price beside the fifth level's";
    EXPECT_EQ(r["level"], "0") << r.dump();
    ASSERT_TRUE(r.contains("car")) << r.dump();
    EXPECT_EQ(r["car"]["model"], static_cast<int>(Car::Charger));
    EXPECT_EQ(r["profile"]["xp"].get<int>() >= 5 * 200, true) << "the ceremonies' experience";
    EXPECT_GT(r["car"]["tuning"]["topSpeed"].get<double>(), 0) << r["car"].dump();
}

TEST(PartShopRun, AGarageTestDrivePlaysItsCarAndKeepsTheSavedCar) {
    GameProcess game("garage-test-drive");
    test_support::MenuSave save;
    save.WriteTo(game.Path("data"));
    const nlohmann::json r = RunGame(game,
                                     "--frames 420 --input \"1:click=BtnStart;2:click=BtnNextCar;"
                                     "3:click=BtnTestDrive\"");
    EXPECT_EQ(r["level"], "0") << r.dump();
    ASSERT_TRUE(r.contains("car")) << r.dump();
    EXPECT_EQ(r["car"]["model"], static_cast<int>(Car::Impala));
    EXPECT_EQ(r["garage"]["savedCar"], "Charger") << "the saved car stays";
    ASSERT_TRUE(r.contains("testDrive")) << r.dump();
    EXPECT_EQ(r["testDrive"]["on"], true);
    EXPECT_EQ(r["testDrive"]["car"], "Impala");
}

}  // namespace
