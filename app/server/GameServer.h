#pragma once

#include <memory>
#include <string>
#include <thread>

#include "app/server/ServerOptions.h"
#include "app/server/ServerStore.h"

namespace httplib {
class Server;
}

namespace server {

/// The game's own server: the six POST requests under /release/ over HTTP,
/// answered from a ServerStore. A bad request gets HTTP 400 with a code
/// other than 100 and changes nothing. Bind, then either Listen (blocking)
/// or Start (on a thread of its own, for tests).
class GameServer {
public:
    explicit GameServer(ServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    /// Opens the database and binds the port; false with the reason.
    bool Bind(std::string& error);
    /// Serves until Stop; false when it could not.
    bool Listen();
    /// Serves on a thread of its own.
    void Start();
    /// Ends the serving (from any thread) and joins the thread Start made.
    void Stop();

    int Port() const { return port_; }
    std::string Url() const;
    ServerStore& Store() { return store_; }

    /// The answer to one request: status and JSON body. Public so that tests
    /// can exercise the routes without the network, as the server does.
    struct Reply {
        int status = 200;
        std::string body;
    };
    Reply Handle(const std::string& path, const std::string& body);

private:
    Reply Login(const std::string& body);
    Reply UploadGameData(const std::string& body);
    Reply EndlessRank(const std::string& body);
    Reply UploadEndlessRank(const std::string& body);
    Reply DailyRank(const std::string& body);
    Reply UploadDailyRank(const std::string& body);

    ServerOptions options_;
    ServerStore store_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace server
