#pragma once

#include <functional>
#include <string>

/// The HTTP transport of the host-services object, which sits above the game
/// core: what the profile's country-code lookup sends its request through. The
/// host-services object fills the slot while it is the single instance.
class IHttpTransport {
public:
    using Callback = std::function<void(bool ok, const std::string& reply)>;

    /// The host-services object, or none.
    static inline IHttpTransport* Instance = nullptr;

    /// GETs `url`, allowing `timeoutMs` for the whole exchange; the callback gets
    /// (true, body) or, after the failure was logged, (false, "").
    virtual void HttpGet(const std::string& url, int timeoutMs, Callback callback) = 0;

protected:
    ~IHttpTransport() = default;
};
