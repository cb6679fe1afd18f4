// The game executable against the game server run in-process: one profile
// across two data folders of one device, and a run's log without the id or a body.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"
#include "support/TestGameServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::GameProcess;
using test_support::TestGameServer;

// The win reaches the second folder through the server alone. Folder b starts with nothing but a
// copy of the device-id file, and its run is given no input, so a record found there cannot be its
// own.
TEST(ServerRunTest, AWinInOneDataFolderIsThereInTheOtherOfTheSameDevice) {
    TestGameServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    GameProcess game("server");
    const fs::path a = game.Path("a"), b = game.Path("b");
    const std::string common = " --headless --level 0 --server " + server.Url() + " --verbose";
    ASSERT_EQ(game.Run("--frames 3000 --input 0:gas --data-dir " + a.string() + common + " --report " +
                       game.Path("a.json").string()),
              0)
        << game.Err();
    const json ra = GameProcess::ReadJson(game.Path("a.json"));
    // This stops the test at once, because without a win there is no time for the second run to
    // compare with.
    ASSERT_EQ(ra["levelState"]["result"], "Victory");
    EXPECT_EQ(ra["server"]["login"], "success");
    EXPECT_GE(ra["server"]["uploads"].get<int>(), 1);
    EXPECT_EQ(ra["server"]["failures"], 0);

    // The run's log names neither the player's id nor anything of a body.
    const std::string device = GameProcess::Read(a / "device-id").substr(0, 32);
    // The length is checked before the searches below. An empty id would be "found" at position 0
    // of the log, and a shortened one could match unrelated text.
    ASSERT_EQ(device.size(), 32u);
    const std::string log = game.Output();
    EXPECT_NE(log.find("playerId:"), std::string::npos) << "the id is logged masked";
    EXPECT_EQ(log.find(device), std::string::npos);
    // "%7b" is a percent-encoded opening brace, so it catches a JSON body sent as a form field as
    // well as the plain key names.
    for (const char* fragment : {"platformID\"", "snapShot", "dbData", "%7b", "\"code\""})
        EXPECT_EQ(log.find(fragment), std::string::npos) << fragment;

    fs::create_directories(b);
    fs::copy_file(a / "device-id", b / "device-id");
    ASSERT_EQ(game.Run("--frames 3000 --data-dir " + b.string() + common + " --report " + game.Path("b.json").string()),
              0)
        << game.Err();
    const json rb = GameProcess::ReadJson(game.Path("b.json"));
    EXPECT_EQ(rb["server"]["login"], "success");
    EXPECT_EQ(rb["server"]["restored"], true);
    EXPECT_EQ(rb["server"]["dataVersion"], ra["server"]["dataVersion"]);
    // The record in b must be the finishing time of a, within a thousandth to allow for rounding
    // on the way.
    EXPECT_NEAR(rb["levelState"]["record"].get<double>(), ra["levelState"]["time"].get<double>(), 1e-3);
}

TEST(ServerRunTest, ABadServerAddressExitsWithStatusTwo) {
    GameProcess game("badserver");
    // Each address is bad in its own way: plain http to an outside host, another scheme, no host,
    // a port above 65535, and a user name before the host.
    for (const char* url :
         {"http://example.org", "ftp://127.0.0.1", "https://", "http://127.0.0.1:99999", "http://user@127.0.0.1"}) {
        EXPECT_EQ(game.Run(std::string("--headless --frames 1 --server ") + url), 2) << url;
        EXPECT_NE(game.Err().find("--server"), std::string::npos) << game.Err();
    }
}

}  // namespace
