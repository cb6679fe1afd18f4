/*
 * Runs HTTP requests through one curl multi handle without blocking the caller. Start creates and
 * configures a request and puts it in pending_, Poll advances the transfers, and Complete takes
 * finished ones out and reports their outcome. Progress depends on Poll being called repeatedly.
 * pending_ holds shared ownership, so a request stays alive during its transfer even if the caller
 * drops it.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <curl/curl.h>

#include "engine/net/FormEncoding.h"

namespace engine {

namespace {

bool GlobalInit() {
    // Once per process, before the first handle; thread-safe as a static's initialiser.
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

}  // namespace

HttpClient::HttpClient() : HttpClient(Settings{}) {}

HttpClient::HttpClient(const Settings& settings) : settings_(settings) {
    // A null multi_ is tolerated: Start then finishes requests as failed.
    if (GlobalInit()) multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    for (auto& request : pending_) {
        // Handles must leave the multi handle before it is cleaned up below. Finish then tells
        // callers still holding the request that no reply will come.
        Release(*request);
        request->Finish(false, 0, "request abandoned");
    }
    pending_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, std::string_view text) {
    // The whole text is escaped, including '=' and '&': "a=1" is sent as "a%3d1".
    return Start(HttpMethod::Post, url, FormEncoding::Escape(text));
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url) { return Start(HttpMethod::Get, url, {}); }

// Returns a request object on failure too, already finished with the reason, so callers handle
// setup errors like transfer errors.
std::shared_ptr<HttpRequest> HttpClient::Start(HttpMethod method, const std::string& url, std::string body) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(method, url, std::move(body), settings_.maxReplyBytes));
    if (!multi_) {
        request->Finish(false, 0, "HTTP is not available");
        return request;
    }
    request->easy_ = curl_easy_init();
    if (!request->easy_ || !Configure(*request) ||
        curl_multi_add_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->easy_)) != CURLM_OK) {
        // Copied into a string before the handle and its error text are given up.
        const std::string why =
            request->errorBuffer_[0] ? request->errorBuffer_.get() : "the request could not be set up";
        if (request->easy_) curl_easy_cleanup(static_cast<CURL*>(request->easy_));
        request->easy_ = nullptr;
        request->Finish(false, 0, why);
        return request;
    }
    pending_.push_back(request);
    return request;
}

bool HttpClient::Configure(HttpRequest& request) {
    CURL* easy = static_cast<CURL*>(request.easy_);
    // At least 1 ms, because curl reads 0 as its default connect limit, or as no limit for the
    // total time. The type is long because curl_easy_setopt is variadic and does not convert
    // arguments.
    const long connectMs = std::max(1, settings_.connectTimeoutMs);
    const long totalMs = std::max(1, settings_.totalTimeoutMs);
    // curl keeps just the pointer, so the buffer has to outlive the handle. From here on the first
    // failing option skips the remaining setopt calls.
    bool ok = curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request.errorBuffer_.get()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_URL, request.url_.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // Redirects are not followed; a 3xx reply is handed back as the result.
    ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    // Time-outs must not raise signals in a process that has other threads.
    ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, totalMs) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxReplyBytes)) ==
                   CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::Receive) == CURLE_OK;
    // A raw pointer to the request, kept valid by the entry in pending_.
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request) == CURLE_OK;
    if (request.method_ == HttpMethod::Post) {
        request.headers_ = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        // No "Expect: 100-continue" round trip for larger bodies.
        if (request.headers_) request.headers_ = curl_slist_append(request.headers_, "Expect:");
        ok = ok && request.headers_;
        ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request.headers_) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body_.size())) ==
                       CURLE_OK;
        // curl does not copy this body, so body_ must stay unchanged until the transfer ends. The
        // explicit size above means its length is not found by searching for a terminator.
        ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body_.c_str()) == CURLE_OK;
    } else {
        ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    }
    return ok;
}

void HttpClient::Poll() {
    if (pending_.empty() || !multi_) return;
    CURLM* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    // One perform call can finish several transfers, so the queue is drained. The result is passed
    // by value because the message is invalid once Complete removes the handle.
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        const auto it = std::find_if(pending_.begin(), pending_.end(),
                                     [&](const auto& r) { return r->easy_ == message->easy_handle; });
        if (it != pending_.end()) Complete(static_cast<std::size_t>(it - pending_.begin()), message->data.result);
    }
}

void HttpClient::Complete(std::size_t index, int result) {
    // This copy keeps the request alive while its slot is overwritten by the last entry. Removal
    // is constant time but does not preserve order.
    std::shared_ptr<HttpRequest> request = pending_[index];
    pending_[index] = std::move(pending_.back());
    pending_.pop_back();

    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(request->easy_), CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    const auto code = static_cast<CURLcode>(result);
    // Checked first so that an oversized reply reports the limit, not the generic curl error.
    if (request->tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        error = "reply larger than " + std::to_string(request->maxReplyBytes_) + " bytes";
    } else if (code != CURLE_OK) {
        error = request->errorBuffer_[0] ? std::string(request->errorBuffer_.get()) : curl_easy_strerror(code);
    } else if (status < 200 || status >= 400) {
        error = "HTTP status " + std::to_string(status);
    }
    // Status and error text are read before this, since the handle is destroyed here.
    Release(*request);
    const bool succeeded = error.empty();
    request->Finish(succeeded, status, std::move(error));
}

void HttpClient::Release(HttpRequest& request) {
    // A cleared easy_ makes a second call do nothing.
    if (!request.easy_) return;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request.easy_));
    curl_easy_cleanup(static_cast<CURL*>(request.easy_));
    request.easy_ = nullptr;
    // Freed after the handle, which refers to the list without copying it.
    if (request.headers_) curl_slist_free_all(request.headers_);
    request.headers_ = nullptr;
}

}  // namespace engine
