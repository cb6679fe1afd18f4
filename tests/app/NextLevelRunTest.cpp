// The results screen in the built game: a won level offers "next", which
// leaves the level for the menu with the next level chosen and saved, and
// the next run plays that level.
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

class NextLevelRunTest : public ::testing::Test {
protected:
    NextLevelRunTest() {
        dir = fs::temp_directory_path() / ("sidestunt-next-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    ~NextLevelRunTest() override { fs::remove_all(dir); }

    int Run(const std::string& args, const std::string& data = "data") {
        const std::string command = std::string(SIDESTUNT_EXE) + " --headless --data-dir " + (dir / data).string() +
                                    " " + args + " >" + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    nlohmann::json Report(const fs::path& p) { return nlohmann::json::parse(Read(p)); }
    fs::path dir;
};

TEST_F(NextLevelRunTest, NextButtonOfTheResultsLeadsToTheNextLevel) {
    // Level 0 is won with the gas held at about 20 s; the results show their
    // buttons 3.2 s after they open.
    const fs::path first = dir / "first.json";
    ASSERT_EQ(Run("--level 0 --input \"0:gas;21:click=btn_continue;26:click=btn_continue\" --frames 1800 --report " +
                  first.string()),
              0)
        << Read(dir / "err.txt");
    const auto a = Report(first);
    ASSERT_EQ(a["results"].size(), 1u) << a.dump();
    EXPECT_EQ(a["results"][0]["result"], "Victory");
    EXPECT_GE(a["results"][0]["stars"].get<int>(), 1);
    // The first click came before the buttons and pressed nothing; the second left the level.
    EXPECT_NE(Read(dir / "err.txt").find("no button \"btn_continue\""), std::string::npos);
    EXPECT_EQ(a["scenes"], nlohmann::json::array({"Base"})) << "back in the menu";

    // The main menu's play button comes with the menus; a new run plays the chosen level.
    const fs::path second = dir / "second.json";
    ASSERT_EQ(Run("--level 1 --input 0:gas --frames 2400 --report " + second.string()), 0) << Read(dir / "err.txt");
    const auto b = Report(second);
    ASSERT_EQ(b["results"].size(), 1u) << b.dump();
    EXPECT_EQ(b["level"], "1");
    EXPECT_EQ(b["results"][0]["result"], "Victory");
}

TEST_F(NextLevelRunTest, NextThenStartThenPlayPlaysTheNextLevelInTheSameRun) {
    // Gas held all along. Level 0 is won at about 20 s and its results offer "next" from
    // about 24 s; the menu is open at once, the garage one frame after the start button.
    // Level 1 is won at about 47 s.
    const fs::path report = dir / "run.json";
    ASSERT_EQ(Run("--level 0 --input \"0:gas;26:click=btn_continue;27:click=BtnStart;28:click=BtnPlay\" "
                  "--frames 3300 --report " +
                  report.string()),
              0)
        << Read(dir / "err.txt");
    EXPECT_EQ(Read(dir / "err.txt").find("no button"), std::string::npos) << Read(dir / "err.txt");
    const auto r = Report(report);
    ASSERT_EQ(r["results"].size(), 2u) << r.dump();
    EXPECT_EQ(r["results"][0]["result"], "Victory");
    EXPECT_EQ(r["results"][1]["result"], "Victory");
    // The second result is the level the run ends in: level 1, with level 0 unloaded.
    EXPECT_EQ(r["results"][1], r["levelState"]);
    EXPECT_EQ(r["level"], "1");
    EXPECT_EQ(r["scenes"], nlohmann::json::array({"Base", "1"}));
}

TEST_F(NextLevelRunTest, CrashPastACheckpointOffersTheReviveAndReviveContinues) {
    // A player past the first start: level 0 won, back to the menu.
    ASSERT_EQ(Run("--level 0 --input \"0:gas;25:click=btn_menu\" --frames 1560", "primed"), 0) << Read(dir / "err.txt");
    // Level 2: the gas carries the car over its first checkpoint, a back flip held from
    // one of these moments lands it on its roof. Which one does depends on the car's tuning.
    std::string crash;
    for (const char* flipAt : {"7", "10", "12", "9", "8", "11", "6"}) {
        fs::remove_all(dir / "probe");
        fs::copy(dir / "primed", dir / "probe", fs::copy_options::recursive);
        const std::string input = std::string("0:gas;") + flipAt + ":gas+flipb";
        const fs::path probe = dir / "probe.json";
        ASSERT_EQ(Run("--level 2 --frames 1500 --input \"" + input + "\" --report " + probe.string(), "probe"), 0);
        const auto dialogs = Report(probe)["dialogs"];
        if (dialogs.size() == 2 && dialogs[0] == "ReviveDialog1" && dialogs[1] == "TutorialDialog") {
            crash = input;
            break;
        }
    }
    ASSERT_FALSE(crash.empty()) << "no back flip crashed the car past the checkpoint";
    // The offer is still up at 25 s: the first ever shows the spotlight on the free revive,
    // a later one the free revive button itself.
    struct Case {
        const char* label;
        const char* data;
        const char* press;
    };
    fs::copy(dir / "primed", dir / "first", fs::copy_options::recursive);
    const Case cases[] = {{"first revive", "first", "Unmask"}, {"later revive", "probe", "Btn_FreeRevive"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path report = dir / (std::string(c.press) + ".json");
        ASSERT_EQ(Run("--level 2 --frames 1800 --input \"" + crash + ";24.9:none;25:click=" + c.press +
                          ";25.1:gas\" --report " + report.string(),
                      c.data),
                  0)
            << Read(dir / "err.txt");
        EXPECT_EQ(Read(dir / "err.txt").find("no button"), std::string::npos) << Read(dir / "err.txt");
        const auto r = Report(report);
        ASSERT_GE(r["results"].size(), 1u) << r.dump();
        EXPECT_EQ(r["results"][0]["result"], "Defeat");
        // The same run goes on from the checkpoint: its clock passes the crash (to the goal, maybe).
        EXPECT_GT(r["levelState"]["time"].get<double>(), r["results"][0]["time"].get<double>() + 1) << r.dump();
        EXPECT_EQ(r["level"], "2");
    }
}

}  // namespace
