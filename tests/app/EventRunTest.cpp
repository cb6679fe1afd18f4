// A day of events in the built game, driven by clicks from the start: a player
// with the first twenty columns open opens the events page, races the first
// card against its ghost and comes back to the page with the next card open;
// against the game server the race reaches the daily board.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "support/GameProcess.h"
#include "support/MenuSave.h"
#include "support/TestGameServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::GameProcess;

// Day 2 of the events: the first card is level 12, a loop level won with the gas alone.
constexpr const char* kClock = "2023-05-03T12:00:00";
constexpr const char* kClicks = "0:gas;1:click=Side_Events;2:click=BtnRace0;4:click=BtnPlay;44:click=Btn_Continue";

class EventRun : public ::testing::TestWithParam<bool> {};

TEST_P(EventRun, TheFirstCardIsWonByClicksAndOpensTheSecond) {
    const bool online = GetParam();
    std::optional<test_support::TestGameServer> server;
    if (online) {
        server.emplace();
        ASSERT_TRUE(server->Running()) << server->Error();
    }
    GameProcess game(online ? "event-run-online" : "event-run");
    test_support::MenuSave save;
    save.columnsUnlocked = 20;
    save.WriteTo(game.Path("data"));
    const fs::path report = game.Path("report.json");
    const std::string serverOption = online ? " --server " + server->Url() : "";
    ASSERT_EQ(game.Run("--headless --data-dir " + game.Path("data").string() + " --clock " + kClock +
                       " --frames 2880 --input \"" + kClicks + "\" --report " + report.string() + serverOption),
              0)
        << game.Output();
    EXPECT_EQ(game.Err().find("--input: no"), std::string::npos) << game.Err();
    const json r = GameProcess::ReadJson(report);
    ASSERT_TRUE(r.contains("event")) << r.dump();
    const json& e = r["event"];
    EXPECT_EQ(e["eventId"], 2);
    EXPECT_EQ(e["levels"], json::array({12, 67, 70}));
    EXPECT_EQ(e["raceOn"], false);
    EXPECT_EQ(e["matchId"], "20230503@13");
    ASSERT_EQ(e["cards"].size(), 3u);
    const json& first = e["cards"][0];
    EXPECT_EQ(first["attempts"], 1);
    EXPECT_EQ(first["hasWon"], true) << r.dump();
    EXPECT_GT(first["bestTime"].get<double>(), 1.0);
    EXPECT_LT(first["bestTime"].get<double>(), first["ghostTime"].get<double>());
    EXPECT_EQ(e["cards"][1]["clickable"], true);
    EXPECT_EQ(e["cards"][2]["clickable"], false);
    EXPECT_EQ(r["menu"]["section"], "EVENTS");
    EXPECT_EQ(r["menu"]["open"], true);
    if (online) {
        EXPECT_EQ(e["cards"][0]["rank"], "第1名") << r.dump();
        EXPECT_EQ(r["server"]["failures"], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Events, EventRun, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Online" : "Offline"; });

}  // namespace
