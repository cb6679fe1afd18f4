// Pictures of the online screens in the windowed game under a private X
// server: the retry dialog when the server is down, and the endless board
// opened by clicks from the main menu.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/net/FormEncoding.h"
#include "support/GameProcess.h"
#include "support/TestGameServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::GameProcess;
using test_support::TestGameServer;

// The login fails because the port was in use a moment ago and is now closed. The report must then
// show one retry dialog and no scene after Startup, so the failed login holds the game back from
// the menu.
TEST(ServerScreenshot, TheRetryDialogWhenTheServerIsDown) {
    std::string why;
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    TestGameServer server;
    ASSERT_TRUE(server.Running());
    // The address is taken while the server is up, so the game is sent to a port that really
    // belonged to it.
    const std::string url = server.Url();
    server.Stop();  // the port now refuses
    GameProcess game("retry");
    const fs::path shot = fs::path(SIDESTUNT_TEST_OUTPUT_DIR) / "server-retry-dialog.png";
    const int code =
        game.RunWindowed("--fixed-step --frames 90 --server " + url + " --data-dir " + game.Path("data").string() +
                         " --screenshot " + shot.string() + " --report " + game.Path("r.json").string());
    // The missing window is asked about before the exit code is asserted, so a machine that cannot
    // open one skips the test instead of failing it.
    if (game.FoundNoWindow(code, why)) GTEST_SKIP() << why;
    ASSERT_EQ(code, 0) << game.Output();
    const json r = GameProcess::ReadJson(game.Path("r.json"));
    EXPECT_EQ(r["server"]["login"], "failed");
    EXPECT_EQ(r["dialogs"], json::array({"LoginRetryDialog"}));
    EXPECT_EQ(r["scenes"], json::array({"Startup"}));
    EXPECT_TRUE(fs::exists(shot));
}

// Three steps build on each other: a headless win creates the profile and its device id, a direct
// post gives that id an endless score, and the windowed run on the same data folder opens the
// board.
TEST(ServerScreenshot, TheEndlessBoardFromTheMainMenu) {
    std::string why;
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    TestGameServer server(0, 100);
    ASSERT_TRUE(server.Running());
    GameProcess game("board");
    const fs::path data = game.Path("data");
    // A player who has won the first level lands in the main menu on the next start.
    ASSERT_EQ(game.Run("--headless --frames 20000 --level 0 --input 0:gas --server " + server.Url() + " --data-dir " +
                       data.string()),
              0)
        << game.Err();
    // The id can be read only after the first run, which starts from an empty folder and leaves
    // the file behind.
    const std::string device = GameProcess::Read(data / "device-id").substr(0, 32);
    // The score is posted under the game's own device id, so the board has an entry for this
    // player. The name mixes markup with a Chinese character, which puts both into the picture.
    // Any status but 200 ends the test before the windowed run.
    ASSERT_EQ(
        server
            .Post("uploadEndlessRank",
                  json{{"platformName", "huawei"}, {"platformID", device}, {"score", 5050}, {"playerName", "<b>我</b>"}}
                      .dump())
            .status,
        200);
    const fs::path shot = fs::path(SIDESTUNT_TEST_OUTPUT_DIR) / "server-endless-board.png";
    // The board button is clicked half a second after the endless entry, which gives the first
    // click time to take effect.
    const int code =
        game.RunWindowed("--fixed-step --frames 150 --input \"1.5:click=Side_Endless;2:click=BtnRank\" --server " +
                         server.Url() + " --data-dir " + data.string() + " --screenshot " + shot.string() +
                         " --report " + game.Path("r.json").string());
    if (game.FoundNoWindow(code, why)) GTEST_SKIP() << why;
    ASSERT_EQ(code, 0) << game.Output();
    const json r = GameProcess::ReadJson(game.Path("r.json"));
    EXPECT_EQ(r["server"]["login"], "success");
    EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
