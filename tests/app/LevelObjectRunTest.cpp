#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"

// Hidden keys and water in the campaign, played by the game executable from
// a fresh data folder.
namespace {

using test_support::GameProcess;

class LevelObjectRunTest : public ::testing::Test {
protected:
    nlohmann::json Play(int gon, const std::string& input, int frames, const std::string& data = "data") {
        const auto report = game.Path("r.json");
        const int code = game.Run("--headless --level " + std::to_string(gon) + " --input \"" + input + "\" --frames " +
                                  std::to_string(frames) + " --data-dir " + game.Path(data).string() + " --report " +
                                  report.string());
        EXPECT_EQ(code, 0) << game.Err();
        return GameProcess::ReadJson(report);
    }
    /// The found keys as the save file holds them (inside the profile snapshot).
    nlohmann::json StoredKeys() const {
        std::ifstream in(game.Path("data") / "data.dat", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto at = bytes.find("\"SecretCollectibles\"");
        if (at == std::string::npos) return nlohmann::json();
        const auto open = bytes.find('{', at);
        int depth = 0;
        for (auto i = open; i < bytes.size(); ++i) {
            depth += bytes[i] == '{' ? 1 : bytes[i] == '}' ? -1 : 0;
            if (depth == 0) return nlohmann::json::parse(bytes.substr(open, i - open + 1), nullptr, false);
        }
        return nlohmann::json();
    }
    GameProcess game{"levelobjects"};
};

TEST_F(LevelObjectRunTest, AKeyOnTheLineIsStoredUnderTheLevelsIndexOnce) {
    // The second level's key stands over its first long straight, past the loop.
    auto j = Play(1, "0:gas", 1100);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["levelState"]["keys"], 1);
    EXPECT_EQ(StoredKeys(), nlohmann::json::parse(R"({"1": [0]})"));

    j = Play(1, "0:gas", 1100);
    EXPECT_EQ(j["levelState"]["keys"], 0) << "a found key is not found again";
    EXPECT_EQ(StoredKeys(), nlohmann::json::parse(R"({"1": [0]})"));
}

TEST_F(LevelObjectRunTest, ACarThatFallsShortDrownsAndTheRevivedCarGoesOnToWin) {
    // Past the checkpoint, braking short of the second kicker drops the car into the water of its pit.
    const std::string drown = "0:gas;4.27:gas+flipb;5.67:gas;9:brake;10:none";
    auto j = Play(2, drown, 1200);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["levelState"]["result"], "Defeat");
    EXPECT_EQ(j["car"]["deaths"], 1);
    const double y = j["car"]["position"][1].get<double>();
    EXPECT_GT(y, -6.0) << "held in the water, above the pit's floor";
    EXPECT_LT(y, -3.0);

    // A first revive on a new device goes through the spotlight over the revive button.
    j = Play(2, drown + ";17:click=Unmask;18:gas", 2000, "fresh");
    ASSERT_EQ(j["results"].size(), 2u) << j.dump();
    EXPECT_EQ(j["results"][0]["result"], "Defeat");
    EXPECT_EQ(j["results"][1]["result"], "Victory");
    EXPECT_EQ(j["car"]["respawns"], 1);
}

}  // namespace
