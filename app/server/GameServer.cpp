/*
 * Answers the game's login, save and ranking requests as JSON over HTTP. Bind must come first: it
 * opens the store, registers the routes and takes the port; Listen or Start then runs the loop. A
 * request goes from its route to Handle, which picks a method by name; that method has
 * RequestReader check the body, asks the store and wraps the result with Ok, Bad or Failed. The
 * routes share one store, and the library serves requests from several worker threads, so Handle
 * can run more than once at the same time.
 */
#include "app/server/GameServer.h"

#include <chrono>
#include <cstdio>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <utility>

namespace server {

namespace {

using nlohmann::ordered_json;

constexpr int kSuccess = 100;
constexpr int kBadRequest = 400;
constexpr int kFailed = 500;

// Puts the code first and copies the members after it, so an empty object gives {"code":100}. The
// HTTP status is 200 all the same. A member named "code" would overwrite the success code.
GameServer::Reply Ok(const ordered_json& members) {
    ordered_json body{{"code", kSuccess}};
    for (const auto& [key, value] : members.items()) body[key] = value;
    return {200, body.dump()};
}

GameServer::Reply Bad(const std::string& why) {
    return {kBadRequest, ordered_json{{"code", kBadRequest}, {"msg", why}}.dump()};
}

GameServer::Reply Failed() {
    return {kFailed, ordered_json{{"code", kFailed}, {"msg", "the request could not be stored"}}.dump()};
}

}  // namespace

GameServer::GameServer(ServerOptions options) : options_(std::move(options)) {}

GameServer::~GameServer() { Stop(); }

std::string GameServer::Url() const {
    const bool v6 = options_.bind.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + options_.bind + "]" : options_.bind) + ":" + std::to_string(port_);
}

bool GameServer::Bind(std::string& error) {
    // Decided before the store is opened, so a refused address leaves the database untouched.
    if (!ServerOptions::IsLoopback(options_.bind) && !options_.allowRemote) {
        error = "refusing to listen on " + options_.bind + " without --allow-remote";
        return false;
    }
    if (!store_.Open(options_.db, error)) return false;
    if (options_.fakeBoard > 0 && !store_.AddFakeBoard(options_.fakeBoard)) {
        error = "cannot add the made-up board";
        return false;
    }
    http_ = std::make_unique<httplib::Server>();
    http_->set_payload_max_length(RequestReader::kMaxWireBytes);
    http_->set_read_timeout(10, 0);
    http_->set_write_timeout(10, 0);
    // An idle client connection holds a worker; stopping waits for it at most this long.
    http_->set_keep_alive_timeout(1);
    for (const char* path :
         {"loginPost", "uploadGameData", "endlessRank", "uploadEndlessRank", "dailyRank", "uploadDailyRank"}) {
        http_->Post(std::string("/release/") + path,
                    [this, name = std::string(path)](const httplib::Request& req, httplib::Response& res) {
                        const Reply reply = Handle(name, req.body);
                        res.status = reply.status;
                        res.set_content(reply.body, "application/json");
                    });
    }
    // Whatever the library refuses by itself (an oversize body, an unknown path) still answers in JSON.
    http_->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        // The library also calls this handler for error replies made by Handle. Those have a body
        // already and must go out unchanged.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const bool tooLarge = res.status == 413;
        // The status is changed before the body is built, so an oversize request carries 400 in
        // both places.
        if (tooLarge) res.status = kBadRequest;
        res.set_content(
            ordered_json{{"code", res.status}, {"msg", tooLarge ? "the body is larger than 1 MiB" : "no such request"}}
                .dump(),
            "application/json");
        return httplib::Server::HandlerResponse::Handled;
    }));
    // Port 0 lets the system choose a free port, and port_ then holds the real one. Both branches
    // give -1 on failure, which the test below turns into an error and a port_ of 0.
    if (options_.port == 0) {
        port_ = http_->bind_to_any_port(options_.bind);
    } else {
        port_ = http_->bind_to_port(options_.bind, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        error = "cannot listen on " + options_.bind + ":" + std::to_string(options_.port);
        port_ = 0;
        return false;
    }
    return true;
}

// Without a Bind that got as far as creating the HTTP server this returns false at once; otherwise
// it blocks the calling thread.
bool GameServer::Listen() { return http_ && http_->listen_after_bind(); }

void GameServer::Start() {
    // A second call while the thread is unjoined does nothing; assigning over a running
    // std::thread would end the process.
    if (!http_ || thread_.joinable()) return;
    // The socket listens since Bind, so early connections wait in its queue; but a stop before
    // the loop runs would be lost, so return only once it runs.
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void GameServer::Stop() {
    // The loop has to be told to end before the join, or the join would wait forever. A repeated
    // call finds nothing to join, so the destructor may follow an explicit Stop.
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
}

// Takes the bare name, without the /release/ prefix that Bind adds to the routes.
GameServer::Reply GameServer::Handle(const std::string& path, const std::string& body) {
    if (path == "loginPost") return Login(body);
    if (path == "uploadGameData") return UploadGameData(body);
    if (path == "endlessRank") return EndlessRank(body);
    if (path == "uploadEndlessRank") return UploadEndlessRank(body);
    if (path == "dailyRank") return DailyRank(body);
    if (path == "uploadDailyRank") return UploadDailyRank(body);
    return {404, ordered_json{{"code", 404}, {"msg", "no such request"}}.dump()};
}

GameServer::Reply GameServer::Login(const std::string& body) {
    std::string error;
    const auto who = RequestReader::Login(body, error);
    if (!who) return Bad(error);
    const ServerStore::Save save = store_.LoadSave(*who);
    ordered_json data;
    data["beta"] = options_.beta;
    data["dataVersion"] = save.dataVersion;
    // The save is stored as text but sent as nested JSON. Parsing with exceptions off marks bad
    // text as discarded, and the next line then sends an empty object, so the login still
    // succeeds.
    data["gameData"] = ordered_json::parse(save.gameData, nullptr, false);
    if (data["gameData"].is_discarded()) data["gameData"] = ordered_json::object();
    ordered_json reply;
    reply["dbData"] = std::move(data);
    return Ok(reply);
}

GameServer::Reply GameServer::UploadGameData(const std::string& body) {
    std::string error;
    const auto upload = RequestReader::UploadGameData(body, error);
    if (!upload) return Bad(error);
    // Success carries no data beyond the code; a write the store reports as failed becomes a 500
    // reply.
    return store_.StoreSave(*upload) ? Ok(ordered_json::object()) : Failed();
}

GameServer::Reply GameServer::EndlessRank(const std::string& body) {
    std::string error;
    const auto who = RequestReader::EndlessRank(body, error);
    if (!who) return Bad(error);
    const ServerStore::EndlessBoard board = store_.Board(*who);
    ordered_json reply;
    reply["selfRank"] = board.selfRank;
    // Set up front so that an empty board still sends [] instead of leaving "top" out. An entry is
    // a pair in fixed order, such as ["Ann",120].
    reply["top"] = ordered_json::array();
    for (const auto& [name, score] : board.top) reply["top"].push_back(ordered_json::array({name, score}));
    return Ok(reply);
}

GameServer::Reply GameServer::UploadEndlessRank(const std::string& body) {
    std::string error;
    const auto score = RequestReader::UploadEndlessRank(body, error);
    if (!score) return Bad(error);
    return store_.StoreEndlessScore(*score) ? Ok(ordered_json::object()) : Failed();
}

GameServer::Reply GameServer::DailyRank(const std::string& body) {
    std::string error;
    const auto request = RequestReader::DailyRankRequest(body, error);
    if (!request) return Bad(error);
    ordered_json reply;
    // As with the endless board, no places found still gives an empty array.
    reply["rank"] = ordered_json::array();
    for (const ServerStore::DailyPlace& p : store_.DailyPlaces(*request))
        reply["rank"].push_back({{"win", p.win}, {"fail", p.fail}, {"selfRank", p.selfRank}});
    return Ok(reply);
}

GameServer::Reply GameServer::UploadDailyRank(const std::string& body) {
    std::string error;
    const auto result = RequestReader::UploadDailyRank(body, error);
    if (!result) return Bad(error);
    return store_.StoreDailyResult(*result) ? Ok(ordered_json::object()) : Failed();
}

}  // namespace server
