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

TEST_F(GameRunTest, BadOptionExitsWithStatusTwoAndAMessage) {
    EXPECT_EQ(Run("--headless --frames soon"), 2);
    EXPECT_NE(Read(dir / "err.txt").find("--frames"), std::string::npos);
    EXPECT_NE(Read(dir / "err.txt").find("usage:"), std::string::npos);
}

}  // namespace
