// The game server in-process on 127.0.0.1: what each request answers, what a
// bad request leaves (nothing), and the bind rule.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/server/RequestReader.h"
#include "app/server/ServerOptions.h"
#include "support/TestGameServer.h"

namespace {

using nlohmann::json;
using test_support::TestGameServer;

// Runs the game server inside the test process, posts JSON to its endpoints and checks the status,
// the reply's code and, for refused requests, a dump of the store. The fixture gives each test its
// own server, and small helpers build the request bodies and parse the replies. Code 100 marks
// success throughout. The last two groups call the options parser, the bind check and the field
// readers directly, without going through a request.
json Who(const std::string& id) { return {{"platformName", "huawei"}, {"platformID", id}}; }

// A complete save in the shape the server accepts. The coins are the one value that varies, so a
// test can tell from the returned copy which upload was kept.
json GameData(int coins) {
    return {{"EventId", 3},
            {"EventUserDataIndex0", 0},
            {"EventUserDataIndex1", 1},
            {"EventUserDataIndex2", 2},
            {"HasUnlockCupTutorialShowed", true},
            {"HasUnlockEventTutorialShowed", false},
            {"HasUnlockEndlessTutorialShowed", false},
            {"HasUpgradeTutorialShowed", true},
            {"HasReviveTutorialShowed", false},
            {"LatestOpenedEventIndex", 4},
            {"CurrentGlobalOrderNumber", 5},
            {"ColumnsUnlocked", 2},
            {"snapShot",
             {{"Coins", coins},
              {"Gems", 7},
              {"TimeStamp", "01/02/2027 10:00:00"},
              {"PlayerData", json::object()},
              {"PlayerName", "玩家"}}}};
}

// Version and coins are passed separately, so a test can send an older version with different
// contents and see which of them the server keeps.
json Upload(const std::string& id, int version, int coins) {
    return {{"dataVersion", version},
            {"platformName", "huawei"},
            {"platformID", id},
            {"clearOrder", 0},
            {"gameData", GameData(coins)}};
}

// Parsing with exceptions turned off yields a discarded value for text that is not JSON, which
// is_object() reports as false, so a malformed reply can be reported along with its text.
json Reply(const TestGameServer::Reply& r) { return json::parse(r.body, nullptr, false); }

class GameServerTest : public ::testing::Test {
protected:
    // The check sits in SetUp because ASSERT macros can't be used in a constructor; a fatal
    // failure here also skips the test body.
    void SetUp() override { ASSERT_TRUE(server.Running()) << server.Error(); }
    TestGameServer server;
};

TEST_F(GameServerTest, TheLoginAnswersTheHighestVersionUploadedUnderTheId) {
    // An id the server has never seen is no error: it gets code 100, version 0 and an empty save.
    // The body is indented here and compact elsewhere, and both forms must parse.
    const json unknown = Reply(server.Post("loginPost", Who("dev-1").dump(2)));
    EXPECT_EQ(unknown["code"], 100);
    EXPECT_EQ(unknown["dbData"]["beta"], 0);
    EXPECT_EQ(unknown["dbData"]["dataVersion"], 0);
    EXPECT_EQ(unknown["dbData"]["gameData"], json::object());

    // Two uploads in flight may arrive out of order: the older one does not put its copy back.
    for (const auto& [version, coins] : std::vector<std::pair<int, int>>{{3, 30}, {5, 50}, {4, 40}}) {
        // Version 4 arrives after 5 and is still answered with 200 and code 100, so its sender is
        // not told that the copy was passed over. The login below then returns version 5 with 50
        // coins.
        const auto r = server.Post("uploadGameData", Upload("dev-1", version, coins).dump());
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(Reply(r)["code"], 100);
    }
    const json known = Reply(server.Post("loginPost", Who("dev-1").dump(2)));
    EXPECT_EQ(known["dbData"]["dataVersion"], 5);
    EXPECT_EQ(known["dbData"]["gameData"], GameData(50));
    // A second id still gets version 0, so saves are kept apart by id.
    EXPECT_EQ(Reply(server.Post("loginPost", Who("dev-2").dump()))["dbData"]["dataVersion"], 0);
}

TEST_F(GameServerTest, ABadRequestGets400AndChangesNothing) {
    // The store is given a save and a score first, so the dump has contents that a badly handled
    // request could alter.
    ASSERT_EQ(server.Post("uploadGameData", Upload("dev-1", 2, 20).dump()).status, 200);
    ASSERT_EQ(
        server.Post("uploadEndlessRank", R"({"platformName":"huawei","platformID":"dev-1","score":9,"playerName":"a"})")
            .status,
        200);
    const std::string before = server.Store().Dump();

    // The broken uploads carry version 9 against the stored 2, so one that got through would
    // replace the save and show up in the dump.
    json extra = Upload("dev-1", 9, 90);
    extra["more"] = 1;
    json missing = Upload("dev-1", 9, 90);
    missing.erase("clearOrder");
    json wrongType = Upload("dev-1", 9, 90);
    wrongType["dataVersion"] = "9";
    json innerMissing = Upload("dev-1", 9, 90);
    // Removes a member two levels down, which a check of the outer object alone would miss.
    innerMissing["gameData"]["snapShot"].erase("Coins");
    const std::string huge =
        "{\"platformName\":\"huawei\",\"platformID\":\"dev-1\",\"pad\":\"" + std::string(2u << 20, 'x') + "\"}";
    // escaped tells how the body is sent: true lets Post encode it, false sends it through PostRaw
    // as it stands, for cases where the bytes on the wire are themselves what is wrong.
    struct Case {
        const char* name;
        const char* path;
        std::string body;
        bool escaped = true;
    };
    // Several cases sit just outside a rule: an id of 65 characters, a name of 33, February 30 in
    // a match id, a win flag of 2. Others are well-formed JSON with the wrong number of members or
    // a value of the wrong type.
    const Case cases[] = {
        {"2 MiB", "loginPost", huge},
        {"2 MiB on the wire", "uploadGameData", std::string(7u << 20, 'a'), false},
        {"not JSON", "uploadGameData", "{\"dataVersion\":"},
        {"not an object", "loginPost", "[1,2]"},
        {"broken escaping", "loginPost", "%7b%2", false},
        {"a member extra", "uploadGameData", extra.dump()},
        {"a member missing", "uploadGameData", missing.dump()},
        {"a wrong type", "uploadGameData", wrongType.dump()},
        {"a snapshot member missing", "uploadGameData", innerMissing.dump()},
        {"a bad id", "uploadGameData", Upload("dev 1/../x", 9, 90).dump()},
        {"a long id", "loginPost", Who(std::string(65, 'a')).dump()},
        {"an empty id", "loginPost", Who("").dump()},
        {"a negative score", "uploadEndlessRank",
         R"({"platformName":"huawei","platformID":"dev-1","score":-5,"playerName":"a"})"},
        {"a fractional score", "uploadEndlessRank",
         R"({"platformName":"huawei","platformID":"dev-1","score":5.5,"playerName":"a"})"},
        {"a name of 33 characters", "uploadEndlessRank",
         json{{"platformName", "huawei"}, {"platformID", "dev-1"}, {"score", 99}, {"playerName", std::string(33, 'n')}}
             .dump()},
        {"two match ids", "dailyRank",
         R"({"platformName":"huawei","platformID":"dev-1","matchId":["20270201@7","20270201@8"]})"},
        {"a bad date", "uploadDailyRank",
         R"({"time":12.5,"win":1,"matchId":"20270230@7","platformName":"huawei","platformID":"dev-1"})"},
        {"a win of 2", "uploadDailyRank",
         R"({"time":12.5,"win":2,"matchId":"20270201@7","platformName":"huawei","platformID":"dev-1"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = c.escaped ? server.Post(c.path, c.body) : server.PostRaw(c.path, c.body);
        EXPECT_EQ(r.status, 400);
        const json body = Reply(r);
        ASSERT_TRUE(body.is_object()) << r.body;
        EXPECT_NE(body["code"], 100);
        // Compared with the one dump taken before the loop, so a change made by any earlier case
        // would keep failing here too.
        EXPECT_EQ(server.Store().Dump(), before);
    }
}

TEST_F(GameServerTest, TheEndlessBoardKeepsEachPlayersBestAndNamesAsGiven) {
    // Captures the fixture's server and returns the raw reply, so the caller can assert on the
    // status of each upload.
    const auto upload = [&](const std::string& id, int score, const std::string& name) {
        return server.Post(
            "uploadEndlessRank",
            json{{"platformName", "huawei"}, {"platformID", id}, {"score", score}, {"playerName", name}}.dump());
    };
    // Markup in a name must come back character for character: the server neither strips nor
    // escapes it.
    const std::string tagged = "<color=red>红</color><b>x";
    ASSERT_EQ(upload("a", 500, "甲").status, 200);
    ASSERT_EQ(upload("b", 900, tagged).status, 200);
    ASSERT_EQ(upload("c", 700, "丙").status, 200);
    ASSERT_EQ(upload("a", 100, "甲二").status, 200);  // lower than a's best: the score stays, the name follows

    const json board = Reply(server.Post("endlessRank", Who("a").dump(2)));
    EXPECT_EQ(board["code"], 100);
    // The kept scores are 900, 700 and 500, so player a is third; had the later 100 replaced the
    // 500, the place would be the same but the row below would differ.
    EXPECT_EQ(board["selfRank"], 3);
    EXPECT_EQ(board["top"], json::parse(R"([["<color=red>红</color><b>x",900],["丙",700],["甲二",500]])"));
    // A player without a score gets -1 as the place, not an error.
    EXPECT_EQ(Reply(server.Post("endlessRank", Who("nobody").dump()))["selfRank"], -1);
}

TEST(GameServerBoard, AReplyCarriesAtMost200Rows) {
    // The first argument is the beta setting, the second fills the board with 250 made-up rows, 50
    // more than a reply may hold.
    TestGameServer server(0, 250);
    ASSERT_TRUE(server.Running()) << server.Error();
    const json board = json::parse(server.Post("endlessRank", Who("a").dump()).body);
    ASSERT_EQ(board["top"].size(), 200u);
    EXPECT_EQ(board["top"][0], json::parse(R"(["玩家-1",25000])"));
    // Scores fall by 100 a row from 25000, so the 200th is 25000 - 199 * 100 = 5100. The cut
    // therefore keeps the top of the board.
    EXPECT_EQ(board["top"][199], json::parse(R"(["玩家-200",5100])"));
}

TEST_F(GameServerTest, DailyPlacesCountWinnersAndLosersPerMatch) {
    // Returns just the status, since the stored result is checked later through dailyRank.
    const auto race = [&](const std::string& id, const char* match, double time, int win) {
        json body{{"time", time}, {"win", win}, {"matchId", match}, {"platformName", "huawei"}, {"platformID", id}};
        return server.Post("uploadDailyRank", body.dump(2)).status;
    };
    ASSERT_EQ(race("a", "20270201@7", 30.0, 0), 200);
    ASSERT_EQ(race("a", "20270201@7", 41.5, 1), 200);  // a win counts above any loss
    ASSERT_EQ(race("b", "20270201@7", 35.0, 1), 200);
    ASSERT_EQ(race("c", "20270201@7", 20.0, 0), 200);
    ASSERT_EQ(race("a", "20270201@9", 50.0, 0), 200);

    const json reply = Reply(server.Post(
        "dailyRank",
        R"({"platformName":"huawei","platformID":"a","matchId":["20270201@7","20270201@8","20270201@9"]})"));
    EXPECT_EQ(reply["code"], 100);
    // Answers come in the order of the requested ids. In match 7, a and b won and c lost; b's 35.0
    // beats a's 41.5, so a is second, and c's faster 20.0 doesn't count against winners. Nobody
    // raced match 8, so it is all zeros. In match 9, a is the sole loser and still takes place 1.
    EXPECT_EQ(reply["rank"], json::parse(R"([{"win":2,"fail":1,"selfRank":2},{"win":0,"fail":0,"selfRank":0},
                                             {"win":0,"fail":1,"selfRank":1}])"));
}

TEST_F(GameServerTest, TheClosedBetaFlagIsTheServersSetting) {
    // A second server beside the fixture's, whose own flag is 0, as the login test shows.
    TestGameServer beta(1);
    ASSERT_TRUE(beta.Running());
    EXPECT_EQ(Reply(beta.Post("loginPost", Who("x").dump()))["dbData"]["beta"], 1);
}

TEST(ServerOptions, AWideBindIsRefusedUnlessAllowed) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // Loopback addresses pass on their own, while the wildcard addresses and a LAN address need
    // --allow-remote. The last three are values out of range: 70000 is above the highest port,
    // 65535.
    const Case cases[] = {
        {{}, true},
        {{"--bind", "127.0.0.5"}, true},
        {{"--bind", "localhost"}, true},
        {{"--bind", "0.0.0.0"}, false},
        {{"--bind", "192.168.1.10"}, false},
        {{"--bind", "::"}, false},
        {{"--bind", "0.0.0.0", "--allow-remote"}, true},
        {{"--port", "70000"}, false},
        {{"--beta", "2"}, false},
        {{"--fake-board", "-1"}, false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto o = server::ServerOptions::Parse(c.args, error);
        EXPECT_EQ(o.has_value(), c.ok) << (c.args.empty() ? "" : c.args[0] + " " + c.args.back()) << ": " << error;
    }
    // Filling the options by hand bypasses Parse, so this shows that Bind enforces the rule itself
    // and names the flag that lifts it.
    server::ServerOptions wide;
    wide.bind = "0.0.0.0";
    server::GameServer refused(wide);
    std::string error;
    EXPECT_FALSE(refused.Bind(error));
    EXPECT_NE(error.find("--allow-remote"), std::string::npos);
}

TEST(RequestReader, MatchIdsAndNames) {
    using server::RequestReader;
    // A match id is an eight-digit date that exists, an @ and a number of one to six digits.
    // February 29 passes for 2028, a leap year, and fails for 2027.
    EXPECT_TRUE(RequestReader::IsMatchId("20270201@7"));
    EXPECT_TRUE(RequestReader::IsMatchId("20280229@123456"));
    EXPECT_FALSE(RequestReader::IsMatchId("20270229@7"));
    EXPECT_FALSE(RequestReader::IsMatchId("2027021@7"));
    EXPECT_FALSE(RequestReader::IsMatchId("20270201@"));
    EXPECT_FALSE(RequestReader::IsMatchId("20270201@1234567"));
    EXPECT_FALSE(RequestReader::IsMatchId("20270201#7"));
    // Counts characters, not bytes: the two Chinese characters take three bytes each, so the
    // string is 8 bytes but 4 code points.
    EXPECT_EQ(RequestReader::CodePoints("玩家ab"), 4u);
    // The byte 0xff can't occur in UTF-8, so there is no count to give.
    EXPECT_EQ(RequestReader::CodePoints("\xff"), std::nullopt);
    // A plus sign stays a plus, unlike in ordinary form decoding, where it would become a space.
    EXPECT_EQ(RequestReader::PercentDecode("%7b%22a%22%3a1%7d+x"), std::string("{\"a\":1}+x"));
    EXPECT_EQ(RequestReader::PercentDecode("%zz"), std::nullopt);
}

}  // namespace
