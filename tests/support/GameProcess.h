#pragma once

// The built game run as a child process, for tests that drive it from the
// command line: a fresh temporary folder of its own (removed again at the
// end), the game's stdout and stderr captured to files in it. Needs
// SIDESTUNT_EXE, the game's path, defined by the test target; windowed runs
// need engine/render/XvfbDisplay.cpp linked in.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/wait.h>
#include <system_error>

#include "engine/render/XvfbDisplay.h"

namespace test_support {

class GameProcess {
public:
    /// A new folder "sidestunt-<tag>-<random>" in the system's temporary folder.
    explicit GameProcess(const std::string& tag) {
        std::random_device random;
        // Never share a folder left behind by another run.
        do dir_ = std::filesystem::temp_directory_path() / ("sidestunt-" + tag + "-" + std::to_string(random()));
        while (!std::filesystem::create_directories(dir_));
    }
    ~GameProcess() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// `name` inside the folder.
    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }

    /// Runs the game with `args` (passed through the shell as they stand);
    /// its exit status, or -1 when it did not exit by itself.
    int Run(const std::string& args) const { return System(std::string(SIDESTUNT_EXE) + " " + args); }
    /// The same for a run that opens a GL window: software GL drivers keep
    /// allocations to the end of the process, which the leak checker would report.
    int RunWindowed(const std::string& args) const {
        return System("ASAN_OPTIONS=detect_leaks=0 " + std::string(SIDESTUNT_EXE) + " " + args);
    }

    /// A headless run on the folder's "data" with `args`, which must exit cleanly with every
    /// scripted step finding its target; its report.
    nlohmann::json RunHeadlessReport(const std::string& args) const {
        const std::filesystem::path report = Path("report.json");
        const int code =
            Run("--headless --data-dir " + Path("data").string() + " " + args + " --report " + report.string());
        EXPECT_EQ(code, 0) << Output();
        EXPECT_EQ(Err().find("--input: no"), std::string::npos) << Err();
        return ReadJson(report);
    }

    /// What the last run wrote to stdout, to stderr, and both (for failure messages).
    std::string Out() const { return Read(dir_ / "out.txt"); }
    std::string Err() const { return Read(dir_ / "err.txt"); }
    std::string Output() const { return Err() + Out(); }

    /// True, with the reason in `why`, when a windowed run that exited with
    /// `code` ended as the game does when it cannot open a GL window.
    bool FoundNoWindow(int code, std::string& why) const {
        const std::string err = Err();
        const auto at = err.find("no window");
        if (code != 2 || at == std::string::npos) return false;
        why = "the game found no GL window: " + err.substr(at);
        return true;
    }

    /// Before windowed runs: makes sure there is an X display, a private Xvfb
    /// when DISPLAY is unset. False, with the reason, when this machine has
    /// none to offer; a server that would not start shows in the run as FoundNoWindow.
    static bool EnsureDisplay(std::string& why) {
        return engine::test::XvfbDisplay::Ensure(why) != engine::test::XvfbDisplay::Status::NoXvfb;
    }

    /// A whole file; empty when it cannot be read.
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    /// A JSON file; discarded when missing or malformed.
    static nlohmann::json ReadJson(const std::filesystem::path& p) {
        return nlohmann::json::parse(Read(p), nullptr, false);
    }

private:
    int System(const std::string& command) const {
        const int status =
            std::system((command + " >" + (dir_ / "out.txt").string() + " 2>" + (dir_ / "err.txt").string()).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path dir_;
};

}  // namespace test_support
