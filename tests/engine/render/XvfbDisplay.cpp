#include "XvfbDisplay.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine::test {
namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";

}  // namespace

XvfbDisplay::~XvfbDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

XvfbDisplay::Status XvfbDisplay::Ensure(std::string& why) {
    static XvfbDisplay display;
    static Status status = Status::Failed;
    static std::string reason;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const char* existing = std::getenv("DISPLAY");
        status = existing && *existing ? Status::Ready : display.Start(reason);
    }
    why = reason;
    return status;
}

XvfbDisplay::Status XvfbDisplay::Start(std::string& why) {
    if (access(kXvfb, X_OK) != 0) {
        why = "no Xvfb at /usr/bin/Xvfb";
        return Status::NoXvfb;
    }
    // The server picks a free display itself and writes its number when it
    // is ready, so test programs starting theirs at the same time never share one.
    int fds[2];
    if (pipe(fds) != 0) {
        why = "no pipe for Xvfb";
        return Status::Failed;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        why = "cannot fork Xvfb";
        return Status::Failed;
    }
    if (pid == 0) {
        // The server goes with this process, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        if (FILE* devnull = std::fopen("/dev/null", "w")) {
            dup2(fileno(devnull), 1);
            dup2(fileno(devnull), 2);
        }
        const std::string fd = std::to_string(fds[1]);
        execl(kXvfb, kXvfb, "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24", "+extension",
              "GLX", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    // Waiting for the server is set-up, not a measurement: up to 20 s for a loaded machine.
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    const auto end = number.find('\n');
    if (end == std::string::npos || end == 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        why = "Xvfb did not report a display";
        return Status::Failed;
    }
    pid_ = pid;
    setenv("DISPLAY", (":" + number.substr(0, end)).c_str(), 1);
    return Status::Ready;
}

}  // namespace engine::test
