/*
 * Checks a server base address and rebuilds it without trailing slashes. Check cuts the text into
 * scheme, authority and path, splits the authority into host and port, and stops at the first
 * broken rule with its message in error, which stays untouched on success. Only plain http
 * consults IsLoopbackHost.
 */
#include "services/ServerUrl.h"

#include <cctype>

namespace Common {

namespace {

// Empty text fails, so callers need no separate test before converting. The cast keeps negative
// char values out of std::isdigit, where they are undefined.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

bool ServerUrl::IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]") return true;
    if (!host.starts_with("127.")) return false;
    int parts = 0;
    std::size_t start = 0;
    while (start <= host.size()) {
        // Without a further dot the part runs to the end and start becomes size + 1, ending the
        // loop. A trailing dot leaves start at size, so one more pass sees an empty part and
        // refuses it.
        const std::size_t dot = std::min(host.find('.', start), host.size());
        const std::string_view part = host.substr(start, dot - start);
        // Digits and length are tested before std::stoi, so it can neither throw nor overflow: 255
        // passes, 256 and 0001 do not.
        if (!AllDigits(part) || part.size() > 3 || std::stoi(std::string(part)) > 255) return false;
        ++parts;
        start = dot + 1;
    }
    return parts == 4;
}

std::optional<std::string> ServerUrl::Check(std::string_view url, std::string& error) {
    const std::size_t colon = url.find("://");
    const std::string_view scheme = colon == std::string_view::npos ? "" : url.substr(0, colon);
    if (scheme != "http" && scheme != "https") {
        error = "the server address must start with http:// or https://";
        return std::nullopt;
    }
    // Skipping three characters is valid here, since a missing "://" gave an empty scheme, refused
    // above.
    std::string_view rest = url.substr(colon + 3);
    const std::size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? "" : rest.substr(slash);
    if (authority.empty() || authority.find('@') != std::string_view::npos ||
        rest.find_first_of("?# \t") != std::string_view::npos) {
        error = "the server address needs a host and no user, query or fragment";
        return std::nullopt;
    }
    std::string_view host = authority;
    std::string_view port;
    // A bracketed host contains colons itself, so the port is looked for only after the bracket.
    // The brackets stay in host, as IsLoopbackHost compares with them.
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            error = "the server address has a broken IPv6 host";
            return std::nullopt;
        }
        host = authority.substr(0, close + 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') {
                error = "the server address has a broken port";
                return std::nullopt;
            }
            port = authority.substr(close + 2);
        }
    } else if (const std::size_t p = authority.find(':'); p != std::string_view::npos) {
        host = authority.substr(0, p);
        port = authority.substr(p + 1);
    }
    if (host.empty() || (authority.find(':') != std::string_view::npos && !AllDigits(port)) ||
        (!port.empty() && (port.size() > 5 || std::stoi(std::string(port)) > 65535))) {
        error = "the server address has a bad host or port";
        return std::nullopt;
    }
    if (scheme == "http" && !IsLoopbackHost(host)) {
        error = "plain http is only for a server on this machine (localhost, 127.x.x.x); use https";
        return std::nullopt;
    }
    while (path.ends_with('/')) path.remove_suffix(1);
    return std::string(scheme) + "://" + std::string(authority) + std::string(path);
}

}  // namespace Common
