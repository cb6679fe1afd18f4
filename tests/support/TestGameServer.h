#pragma once

// The game server run in-process for a test: 127.0.0.1, a free port and a
// database in a temporary folder of its own, removed at the end. Post sends
// a body as the game does (form-escaped JSON text).
#include <cstdlib>
#include <filesystem>
#include <httplib.h>
#include <memory>
#include <string>

#include "app/server/GameServer.h"
#include "engine/net/FormEncoding.h"

namespace test_support {

class TestGameServer {
public:
    struct Reply {
        int status = 0;  ///< 0 when no answer came
        std::string body;
    };

    explicit TestGameServer(int beta = 0, int fakeBoard = 0) {
        // Loopback requests must not go to a proxy the environment may name.
        setenv("no_proxy", "127.0.0.1", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "sidestunt-server-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        server::ServerOptions options;
        options.port = 0;
        options.db = (folder_ / "server.db").string();
        options.beta = beta;
        options.fakeBoard = fakeBoard;
        server_ = std::make_unique<server::GameServer>(options);
        if (server_->Bind(error_)) server_->Start();
    }
    ~TestGameServer() {
        server_.reset();
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    TestGameServer(const TestGameServer&) = delete;
    TestGameServer& operator=(const TestGameServer&) = delete;

    bool Running() const { return server_->Port() > 0; }
    const std::string& Error() const { return error_; }
    /// "http://127.0.0.1:PORT"
    std::string Url() const { return server_->Url(); }
    server::ServerStore& Store() { return server_->Store(); }
    /// Stops answering: the port then refuses.
    void Stop() { server_->Stop(); }

    /// Posts `json` form-escaped, as the game does.
    Reply Post(const std::string& path, const std::string& json) {
        return PostRaw(path, engine::FormEncoding::Escape(json));
    }
    Reply PostRaw(const std::string& path, const std::string& wireBody) {
        httplib::Client client("127.0.0.1", server_->Port());
        client.set_read_timeout(10, 0);
        auto result = client.Post(("/release/" + path).c_str(), wireBody, "application/x-www-form-urlencoded");
        if (!result) return {};
        return {result->status, result->body};
    }

private:
    std::filesystem::path folder_;
    std::string error_;
    std::unique_ptr<server::GameServer> server_;
};

}  // namespace test_support
