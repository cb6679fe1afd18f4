#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/HttpMethod.h"

struct curl_slist;

namespace engine {

/// One HTTP exchange made by an HttpClient. It stays pending until a Poll of
/// its client sees it end; then it holds the reply text or why it failed.
/// Only the client changes it, on the main thread.
class HttpRequest {
public:
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    HttpMethod Method() const { return method_; }
    const std::string& Url() const { return url_; }
    /// The body as sent (already escaped).
    const std::string& Body() const { return body_; }

    bool IsDone() const { return done_; }
    /// Done, and the server answered with a status from 200 to 399.
    bool Succeeded() const { return done_ && succeeded_; }
    /// The reply's HTTP status; 0 while pending or when no reply came.
    long StatusCode() const { return status_; }
    /// The reply body; empty unless the request succeeded.
    const std::string& Text() const { return text_; }
    /// Why the request failed; empty unless it failed.
    const std::string& Error() const { return error_; }

private:
    friend class HttpClient;
    HttpRequest(HttpMethod method, std::string url, std::string body, std::size_t maxReplyBytes);

    static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* self);
    void Finish(bool succeeded, long status, std::string error);

    HttpMethod method_;
    std::string url_;
    std::string body_;
    std::string text_;
    std::string error_;
    long status_ = 0;
    bool done_ = false;
    bool succeeded_ = false;
    bool tooLarge_ = false;
    std::size_t maxReplyBytes_;
    void* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::unique_ptr<char[]> errorBuffer_;
};

}  // namespace engine
