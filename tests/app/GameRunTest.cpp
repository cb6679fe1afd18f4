#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

class GameRunTest : public ::testing::Test {
protected:
    GameRunTest() {
        dir = fs::temp_directory_path() / ("sidestunt-run-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    ~GameRunTest() override { fs::remove_all(dir); }

    int Run(const std::string& args) {
        const std::string command = std::string(SIDESTUNT_EXE) + " " + args + " >" + (dir / "out.txt").string() +
                                    " 2>" + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
};

TEST_F(GameRunTest, HeadlessRunWritesItsReport) {
    const fs::path report = dir / "r.json";
    ASSERT_EQ(Run("--headless --frames 120 --data-dir " + (dir / "data").string() + " --report " + report.string()), 0)
        << Read(dir / "err.txt");
    const auto j = nlohmann::json::parse(Read(report));
    EXPECT_EQ(j["frames"], 120);
    EXPECT_DOUBLE_EQ(j["gameTime"].get<double>(), 2.0);
    // A first start with an empty data folder goes from the base scene straight into level "0".
    EXPECT_EQ(j["scenes"], nlohmann::json::array({"Base", "0"}));
    EXPECT_EQ(j["firstStart"], true);
    EXPECT_EQ(j["level"], "0");
    EXPECT_TRUE(fs::is_directory(dir / "data"));
}

TEST_F(GameRunTest, LevelZeroWithGasWinsAndTheSaveKeepsTheBetterTime) {
    const std::string data = " --headless --frames 1800 --level 0 --data-dir " + (dir / "data").string();
    const fs::path first = dir / "first.json", second = dir / "second.json";
    ASSERT_EQ(Run(data + " --input 0:gas --report " + first.string()), 0) << Read(dir / "err.txt");
    const auto a = nlohmann::json::parse(Read(first))["levelState"];
    EXPECT_EQ(a["state"], "GameOver");
    EXPECT_EQ(a["result"], "Victory");
    EXPECT_GE(a["stars"].get<int>(), 1);
    EXPECT_GT(a["time"].get<double>(), 0.0);
    EXPECT_EQ(a["newRecord"], true);
    EXPECT_NEAR(a["record"].get<double>(), a["time"].get<double>(), 1e-3);

    // A new process reads the record back from the data folder; coasting for two seconds is slower.
    ASSERT_EQ(Run(data + " --input \"0:gas;0.5:none;2.5:gas\" --report " + second.string()), 0)
        << Read(dir / "err.txt");
    const auto b = nlohmann::json::parse(Read(second))["levelState"];
    EXPECT_EQ(b["result"], "Victory");
    EXPECT_GT(b["time"].get<double>(), a["time"].get<double>());
    EXPECT_EQ(b["newRecord"], false);
    EXPECT_NEAR(b["record"].get<double>(), a["time"].get<double>(), 1e-3);
}

TEST_F(GameRunTest, BadOptionExitsWithStatusTwoAndAMessage) {
    EXPECT_EQ(Run("--headless --frames soon"), 2);
    EXPECT_NE(Read(dir / "err.txt").find("--frames"), std::string::npos);
    EXPECT_NE(Read(dir / "err.txt").find("usage:"), std::string::npos);
}

}  // namespace
