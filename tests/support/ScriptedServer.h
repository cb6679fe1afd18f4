#pragma once

// A stand-in game server on 127.0.0.1 whose answers a test scripts per
// request path: status, body and a delay. It records every body it got,
// decoded. Unscripted paths answer {"code":100}.
#include <chrono>
#include <cstdlib>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/server/RequestReader.h"

namespace test_support {

class ScriptedServer {
public:
    struct Answer {
        int status = 200;
        std::string body = R"({"code":100})";
        int delayMs = 0;
    };
    struct Received {
        std::string path;
        std::string body;  ///< decoded
    };

    ScriptedServer() {
        setenv("no_proxy", "127.0.0.1", 1);
        // One request a connection: stopping never waits for an idle keep-alive connection.
        http_.set_keep_alive_max_count(1);
        http_.Post(R"(/release/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string path = req.matches[1];
            Answer answer;
            {
                std::lock_guard lock(mutex_);
                received_.push_back({path, server::RequestReader::PercentDecode(req.body).value_or("")});
                if (const auto it = answers_.find(path); it != answers_.end()) answer = it->second;
            }
            if (answer.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
            res.status = answer.status;
            res.set_content(answer.body, "application/json");
        });
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        // A stop before the loop runs would be lost.
        while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ScriptedServer() {
        http_.stop();
        thread_.join();
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Script(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    std::vector<Received> Received_() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    /// The bodies received on `path`, in order.
    std::vector<std::string> Bodies(const std::string& path) const {
        std::vector<std::string> out;
        for (const auto& r : Received_())
            if (r.path == path) out.push_back(r.body);
        return out;
    }

private:
    httplib::Server http_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<Received> received_;
};

}  // namespace test_support
