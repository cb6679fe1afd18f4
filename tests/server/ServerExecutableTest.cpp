// The server executable itself: it prints its address, answers there and
// ends cleanly on SIGTERM.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/net/FormEncoding.h"

namespace {

// Launches the real server as a child process with its standard output on a pipe, reads the port
// from the line it prints, logs in there over HTTP, then sends SIGTERM and expects exit status 0
// and a database file left behind.
TEST(ServerExecutable, PrintsItsAddressAnswersThereAndStopsOnSigterm) {
    setenv("no_proxy", "127.0.0.1", 1);
    // mkdtemp replaces the six X characters in place, so the path has to be a writable string.
    std::string folder = (std::filesystem::temp_directory_path() / "sidestunt-exe-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string db = folder + "/server.db";

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        // Port 0 lets the system pick a free one, which is why the port must be read back from the
        // output.
        execl(SIDESTUNT_SERVER_EXE, SIDESTUNT_SERVER_EXE, "--port", "0", "--db", db.c_str(), "--beta", "1",
              static_cast<char*>(nullptr));
        // Reached just when execl fails; _exit ends the child without running the test program's
        // exit handlers.
        _exit(127);
    }
    // While the parent held its own write end open, fgets would wait forever if the child died
    // without printing.
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[256] = {};
    const bool printed = std::fgets(line, sizeof line, lines) != nullptr;
    std::fclose(lines);
    int port = 0;
    const bool parsed = printed && std::sscanf(line, "listening on http://127.0.0.1:%d", &port) == 1;
    // Not an ASSERT, so a wrong line still leads on to stopping and reaping the child.
    EXPECT_TRUE(parsed) << line;
    if (parsed) {
        httplib::Client client("127.0.0.1", port);
        const auto reply = client.Post("/release/loginPost",
                                       engine::FormEncoding::Escape(R"({"platformName":"huawei","platformID":"p1"})"),
                                       "application/x-www-form-urlencoded");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(nlohmann::json::parse(reply->body),
                  nlohmann::json::parse(R"({"code":100,"dbData":{"beta":1,"dataVersion":0,"gameData":{}}})"));
    }
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(std::filesystem::exists(db));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace
