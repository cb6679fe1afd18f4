/*
 * Turns the command-line arguments into a ServerOptions, starting from the defaults and
 * overwriting a field for each option met. The first bad option or value ends the parse with a
 * message in `error` and no result. Whether the bind address is permitted is decided after all
 * arguments are read, since that depends on two options together.
 */
#include "app/server/ServerOptions.h"

#include <arpa/inet.h>
#include <charconv>

namespace server {

namespace {

// The whole text must be a number: "80x" stops short of the end, and an empty text or "+80"
// doesn't parse at all. `out` may already be written when the range test fails, so use it only on
// true.
bool ParseInt(const std::string& text, int minimum, int maximum, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= minimum && out <= maximum;
}

}  // namespace

const char* ServerOptions::Usage() {
    return "usage: sidestunt_server [--port N] [--db FILE] [--beta 0|1] [--bind ADDR --allow-remote]\n"
           "                        [--fake-board N]\n"
           "Listens on 127.0.0.1 unless --bind names another address, which also needs --allow-remote:\n"
           "a player's id is the only credential, so anyone who can reach the server can act as anyone.\n";
}

bool ServerOptions::IsLoopback(const std::string& address) {
    if (address == "localhost" || address == "::1") return true;
    in_addr ip{};
    // Other host names, and other spellings of the IPv6 loopback, don't parse as IPv4 and so count
    // as remote.
    if (inet_pton(AF_INET, address.c_str(), &ip) != 1) return false;
    return (ntohl(ip.s_addr) >> 24) == 127;
}

std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    ServerOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value so that the loop doesn't read it as an option. Call it once per
        // option.
        const auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a later bad argument still makes the whole parse
            // fail.
            o.help = true;
        } else if (a == "--allow-remote") {
            o.allowRemote = true;
        } else if (a == "--port") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (!ParseInt(*v, 0, 65535, o.port)) {
                error = "--port needs a number from 0 to 65535, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--beta") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (*v != "0" && *v != "1") {
                error = "--beta needs 0 or 1, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.beta = *v == "1" ? 1 : 0;
        } else if (a == "--fake-board") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (!ParseInt(*v, 0, 10000, o.fakeBoard)) {
                error = "--fake-board needs a number from 0 to 10000, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--db" || a == "--bind") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            (a == "--db" ? o.db : o.bind) = *v;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    // Placed after the loop so that --bind and --allow-remote work in either order.
    if (!IsLoopback(o.bind) && !o.allowRemote) {
        error = "--bind " + o.bind +
                " reaches beyond this machine; add --allow-remote to do it anyway (ids are the only credential)";
        return std::nullopt;
    }
    return o;
}

}  // namespace server
