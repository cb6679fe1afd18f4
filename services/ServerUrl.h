#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Common {

/// The game server's base address as the command line gives it: https, or
/// plain http to a loopback host only (a save and an id must not cross a
/// network in clear). No user part, query or fragment; no trailing slash.
class ServerUrl {
public:
    /// The address to use, or none with the reason.
    static std::optional<std::string> Check(std::string_view url, std::string& error);
    /// localhost, 127.0.0.0/8 or [::1].
    static bool IsLoopbackHost(std::string_view host);
};

}  // namespace Common
