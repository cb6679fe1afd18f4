#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

/// Asynchronous HTTP over libcurl's multi interface. Requests start when
/// made and advance only inside Poll, which never waits on the network; the
/// owner calls it once a frame. Every request ends: with the reply, or in
/// failure on an error status, a network error, a time-out or a reply over
/// the size bound. Certificates are always verified; only http and https
/// are spoken and redirects are not followed. Main thread only.
class HttpClient {
public:
    struct Settings {
        /// Time allowed to reach the server (DNS, TCP and TLS).
        int connectTimeoutMs = 10000;
        /// Time allowed for the whole exchange.
        int totalTimeoutMs = 30000;
        /// Replies longer than this fail instead of filling memory.
        std::size_t maxReplyBytes = std::size_t{4} << 20;
    };

    HttpClient();
    explicit HttpClient(const Settings& settings);
    /// Ends the requests still pending, in failure.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Applies to requests made from now on.
    void SetSettings(const Settings& settings) { settings_ = settings; }
    const Settings& GetSettings() const { return settings_; }

    /// POSTs `text` form-escaped (FormEncoding) as application/x-www-form-urlencoded.
    std::shared_ptr<HttpRequest> Post(const std::string& url, std::string_view text);
    std::shared_ptr<HttpRequest> Get(const std::string& url);

    /// Advances every pending request without blocking and finishes those that ended.
    void Poll();
    std::size_t PendingCount() const { return pending_.size(); }

private:
    std::shared_ptr<HttpRequest> Start(HttpMethod method, const std::string& url, std::string body);
    bool Configure(HttpRequest& request);
    void Complete(std::size_t index, int result);
    void Release(HttpRequest& request);

    Settings settings_;
    void* multi_ = nullptr;
    std::vector<std::shared_ptr<HttpRequest>> pending_;
};

}  // namespace engine
