// Pictures of the cup results, drawn under a private X server and kept in the
// test output folder (cups/*.png) for people to look at: the first round's
// panel while the totals count, and the panel after the cup's last round.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/graphics/Texture2D.h"
#include "engine/render/PngFile.h"
#include "support/GameProcess.h"

namespace {

using test_support::GameProcess;

std::string Drive(int seconds) {
    std::string script = "0:gas";
    for (int t = 4; t < seconds; t += 2) script += ";" + std::to_string(t) + ":click=btn_continue";
    return script;
}

class CupScreenshotRunTest : public ::testing::Test {
protected:
    /// The frames at which the rounds of cup 0 end with `input`, from a headless run.
    nlohmann::json Rounds(const std::string& input, int frames) {
        const auto report = game.Path("rounds.json");
        EXPECT_EQ(game.Run("--headless --cup 0 --input \"" + input + "\" --frames " + std::to_string(frames) +
                           " --data-dir " + game.Path("headless").string() + " --report " + report.string()),
                  0)
            << game.Err();
        return GameProcess::ReadJson(report)["cup"]["finishedRounds"];
    }
    /// The same run in a window, drawn at `frames`.
    bool Take(const std::string& name, const std::string& input, long frames, nlohmann::json& report) {
        namespace fs = std::filesystem;
        std::string why;
        if (!GameProcess::EnsureDisplay(why)) {
            skip = why;
            return false;
        }
        const fs::path dir = fs::path(SIDESTUNT_TEST_OUTPUT_DIR) / "cups";
        fs::create_directories(dir);
        const fs::path png = dir / (name + ".png"), json = game.Path(name + ".json");
        const int code =
            game.RunWindowed("--cup 0 --input \"" + input + "\" --fixed-step --frames " + std::to_string(frames) +
                             " --width 960 --height 540 --data-dir " + game.Path(name).string() + " --screenshot " +
                             png.string() + " --report " + json.string());
        if (game.FoundNoWindow(code, why)) {
            skip = why;
            return false;
        }
        EXPECT_EQ(code, 0) << game.Err();
        engine::Texture2D image;
        std::string error;
        EXPECT_TRUE(engine::PngFile::Read(png.string(), image, error)) << error;
        report = GameProcess::ReadJson(json);
        return code == 0 && image.Width() == 960;
    }
    GameProcess game{"cupshots"};
    std::string skip;
};

TEST_F(CupScreenshotRunTest, TheResultsWhileCountingAndAtTheEndOfTheCup) {
    const std::string input = Drive(200);
    const nlohmann::json rounds = Rounds(input, 12000);
    ASSERT_EQ(rounds.size(), 3u);
    nlohmann::json counting, final;
    // 2.5 s into the first round's results the totals count; 4 s into the last the standings stand.
    if (!Take("cup-results-counting", "0:gas", rounds[0]["frame"].get<long>() + 150, counting)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    EXPECT_EQ(counting["cup"]["round"], 1);
    // The presses stop once the third round runs: nothing leaves the last results.
    const std::string toLastRound = Drive(rounds[1]["frame"].get<int>() / 60 + 6);
    ASSERT_TRUE(Take("cup-results-final", toLastRound, rounds[2]["frame"].get<long>() + 240, final));
    EXPECT_EQ(final["cup"]["round"], 3);
    EXPECT_EQ(final["cup"]["finishedRounds"].size(), 3u);
}

}  // namespace
