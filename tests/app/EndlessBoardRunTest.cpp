// The endless board against a game server of the test's own: a run played by
// clicks from the main menu uploads its best, and the next start's endless
// page shows it on the board.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"
#include "support/MenuSave.h"
#include "support/TestGameServer.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameProcess;

// Seed 1 with the gas held, from the endless page: a death, the advert revive, a second death given up.
constexpr const char* kMenuClicks =
    "0:gas;1:click=Side_Endless;2:click=BtnEndlessStart;3:click=BtnPlay;29:click=Btn_FreeRevive;"
    "51:click=Btn_GiveUp";

TEST(EndlessBoardRunTest, TheRunsBestIsOnTheLocalServersBoardWhenTheNextStartOpensIt) {
    test_support::TestGameServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    GameProcess game("endless-board");
    const fs::path data = game.Path("data");
    test_support::MenuSave save;
    save.columnsUnlocked = 25;
    save.WriteTo(data);
    auto run = [&](const std::string& name, const char* clicks, int frames) {
        const fs::path report = game.Path(name + ".json");
        EXPECT_EQ(game.Run("--headless --seed 1 --frames " + std::to_string(frames) + " --server " + server.Url() +
                           " --data-dir " + data.string() + " --input \"" + clicks + "\" --report " + report.string()),
                  0)
            << game.Output();
        EXPECT_EQ(game.Err().find("--input: no"), std::string::npos) << game.Err();
        return GameProcess::ReadJson(report);
    };
    const nlohmann::json r = run("run", kMenuClicks, 3300);
    EXPECT_EQ(r["server"]["login"], "success") << r["server"].dump();
    ASSERT_TRUE(r.contains("endless")) << r.dump();
    const int points = r["endless"]["points"];
    EXPECT_GT(points, 100);
    EXPECT_EQ(r["endless"]["best"], points);

    // The next start: the endless page and its board.
    const nlohmann::json b = run("board", "1:click=Side_Endless;2:click=BtnRank", 400);
    const nlohmann::json& board = b["endlessBoard"];
    ASSERT_TRUE(board.is_object()) << b.dump();
    EXPECT_EQ(board["state"], "loaded") << board.dump();
    EXPECT_EQ(board["myRank"], "我的排名:1") << board.dump();
    ASSERT_EQ(board["rows"].size(), 1u) << board.dump();
    EXPECT_EQ(board["rows"][0]["rank"], "1");
    EXPECT_EQ(board["rows"][0]["score"], std::to_string(points)) << "the run's best, as the board shows it";
}

}  // namespace
