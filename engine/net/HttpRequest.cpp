#include "engine/net/HttpRequest.h"

#include <curl/curl.h>

namespace engine {

HttpRequest::HttpRequest(HttpMethod method, std::string url, std::string body, std::size_t maxReplyBytes)
    : method_(method),
      url_(std::move(url)),
      body_(std::move(body)),
      maxReplyBytes_(maxReplyBytes),
      errorBuffer_(std::make_unique<char[]>(CURL_ERROR_SIZE)) {
    errorBuffer_[0] = '\0';
}

HttpRequest::~HttpRequest() {
    // The client releases its handles before it lets go of a request.
    if (headers_) curl_slist_free_all(headers_);
}

std::size_t HttpRequest::Receive(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<HttpRequest*>(self);
    const std::size_t bytes = size * count;
    if (bytes > request.maxReplyBytes_ - request.text_.size()) {
        request.tooLarge_ = true;
        return 0;  // anything short of `bytes` makes curl end the transfer
    }
    request.text_.append(data, bytes);
    return bytes;
}

void HttpRequest::Finish(bool succeeded, long status, std::string error) {
    done_ = true;
    succeeded_ = succeeded;
    status_ = status;
    error_ = succeeded ? std::string() : std::move(error);
    if (!succeeded) {
        text_.clear();
        text_.shrink_to_fit();
    }
}

}  // namespace engine
