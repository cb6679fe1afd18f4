#pragma once

#include <optional>
#include <string>
#include <vector>

namespace server {

/// The command line of sidestunt_server.
struct ServerOptions {
    std::string bind = "127.0.0.1";
    /// 0 takes a free port.
    int port = 0;
    std::string db = "sidestunt-server.db";
    /// What the login reports as the closed-beta flag.
    int beta = 0;
    /// A bind address beyond the loopback is refused without this.
    bool allowRemote = false;
    /// Debug: made-up players added to the endless board at start.
    int fakeBoard = 0;
    bool help = false;

    /// Parses argv; on failure none and `error`. A wide bind without --allow-remote is a failure.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
    /// 127.0.0.0/8, ::1 or localhost.
    static bool IsLoopback(const std::string& address);
};

}  // namespace server
