#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/wait.h>

// The kill-zone level: the start road runs under a deck, through a
// checkpoint as tall as both, and ends over a pit with a kill zone; the goal
// lies on the deck, where the checkpoint puts a revived car.
namespace {

namespace fs = std::filesystem;

class DeathRunTest : public ::testing::Test {
protected:
    DeathRunTest() {
        dir = fs::temp_directory_path() / ("sidestunt-death-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    ~DeathRunTest() override { fs::remove_all(dir); }

    /// Plays the kill-zone level with `input` for `frames` frames; the report.
    nlohmann::json Play(const std::string& input, int frames) {
        const fs::path report = dir / "r.json";
        const std::string command = std::string(SIDESTUNT_EXE) + " --headless --level KillZoneTest --input \"" + input +
                                    "\" --frames " + std::to_string(frames) + " --data-dir " + (dir / "data").string() +
                                    " --report " + report.string() + " >" + (dir / "out.txt").string() + " 2>" +
                                    (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(dir / "err.txt");
        return nlohmann::json::parse(Read(report), nullptr, false);
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
};

TEST_F(DeathRunTest, DrivingIntoTheKillZoneEndsTheRunInDefeat) {
    const auto j = Play("0:gas", 900);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["level"], "KillZoneTest");
    ASSERT_EQ(j["results"].size(), 1u);
    EXPECT_EQ(j["results"][0]["result"], "Defeat");
    EXPECT_EQ(j["levelState"]["state"], "GameOver");
    EXPECT_EQ(j["car"]["deaths"], 1);
    EXPECT_EQ(j["car"]["respawns"], 0);
    EXPECT_LT(j["car"]["position"][1].get<double>(), -5.0) << "it lies in the pit";
}

TEST_F(DeathRunTest, TheRevivedCarStartsAtTheCheckpointAndWins) {
    // A first revive on a new device goes through the spotlight over the revive button.
    const auto j = Play("0:gas;7:click=Unmask", 1200);
    ASSERT_FALSE(j.is_discarded());
    ASSERT_EQ(j["results"].size(), 2u) << j.dump();
    EXPECT_EQ(j["results"][0]["result"], "Defeat");
    EXPECT_EQ(j["results"][1]["result"], "Victory");
    EXPECT_EQ(j["levelState"]["result"], "Victory");
    EXPECT_EQ(j["car"]["deaths"], 1);
    EXPECT_EQ(j["car"]["respawns"], 1);
    EXPECT_GT(j["car"]["position"][0].get<double>(), 130.0) << "past the goal";
    EXPECT_GT(j["car"]["position"][1].get<double>(), 5.0) << "on the deck the checkpoint stands on";
    EXPECT_GT(j["results"][1]["time"].get<double>(), j["results"][0]["time"].get<double>())
        << "the clock goes on from the death";
}

}  // namespace
