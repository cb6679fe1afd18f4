/*
 * Opens a non-blocking TCP connect to a numeric address and learns its outcome later, without
 * sending any data over it. Start parses the text, makes the socket and usually leaves the connect
 * pending; Poll then asks the kernel, with a zero time-out, whether it has ended. The socket stays
 * open only while the probe is pending: success, failure and cancelling all close it. Reachable
 * shares the parser but connects to nothing, judging by the address and the list of network
 * interfaces.
 */
#include "engine/net/TcpProbe.h"

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine {
namespace {

// "host:port", "[v6]:port"; the host numeric.
bool ParseAddress(std::string_view text, sockaddr_storage& out, socklen_t& length) {
    std::string_view host = text;
    std::string_view port;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        // The colon must follow the bracket directly: "[::1]:53" gives host "::1" and port "53",
        // while "[::1]" alone is refused.
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') return false;
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        const std::size_t colon = text.rfind(':');
        // Without brackets just one colon is allowed, so a bare "::1" is refused instead of being
        // split at its last colon.
        if (colon == std::string_view::npos || text.find(':') != colon) return false;
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    unsigned number = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
    // The whole port must be a number from 1 to 65535: an empty one, "53x", "0" and "65536" all
    // fail.
    if (ec != std::errc() || end != port.data() + port.size() || number == 0 || number > 65535) return false;
    // inet_pton needs a terminated string, which a view into the text does not give.
    const std::string name(host);
    out = {};
    if (auto* v4 = reinterpret_cast<sockaddr_in*>(&out); inet_pton(AF_INET, name.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<std::uint16_t>(number));
        length = sizeof(sockaddr_in);
        return true;
    }
    if (auto* v6 = reinterpret_cast<sockaddr_in6*>(&out); inet_pton(AF_INET6, name.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<std::uint16_t>(number));
        length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

}  // namespace

TcpProbe::~TcpProbe() { Close(); }

void TcpProbe::Close() {
    if (socket_ >= 0) close(socket_);
    socket_ = -1;
}

// Callers build `why` before this runs, so the close cannot disturb the errno they put into it.
TcpProbe::State TcpProbe::Fail(std::string why) {
    Close();
    error_ = std::move(why);
    return state_ = State::Failed;
}

TcpProbe::State TcpProbe::Start(std::string_view address) {
    Close();
    error_.clear();
    sockaddr_storage target{};
    socklen_t length = 0;
    if (!ParseAddress(address, target, length))
        return Fail("\"" + std::string(address) + "\" is not a numeric address with a port");
    socket_ = socket(target.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) return Fail(std::string("socket: ") + std::strerror(errno));
    if (connect(socket_, reinterpret_cast<const sockaddr*>(&target), length) == 0) {
        Close();
        return state_ = State::Connected;
    }
    // EINPROGRESS is the normal answer of a non-blocking socket: the handshake goes on and Poll
    // picks up the result.
    if (errno != EINPROGRESS) return Fail(std::string("connect: ") + std::strerror(errno));
    return state_ = State::Pending;
}

TcpProbe::State TcpProbe::Poll() {
    if (state_ != State::Pending) return state_;
    pollfd p{socket_, POLLOUT, 0};
    const int ready = poll(&p, 1, 0);
    // A signal only interrupted the question, so the connect stays pending for the next Poll.
    if (ready < 0) return errno == EINTR ? state_ : Fail(std::string("poll: ") + std::strerror(errno));
    if (ready == 0) return state_;
    // Being ready says the connect ended, not how; SO_ERROR holds the outcome, 0 for success.
    int result = 0;
    socklen_t size = sizeof result;
    if (getsockopt(socket_, SOL_SOCKET, SO_ERROR, &result, &size) != 0) result = errno;
    if (result != 0) return Fail(std::string("connect: ") + std::strerror(result));
    Close();
    return state_ = State::Connected;
}

void TcpProbe::Cancel() {
    Close();
    state_ = State::Idle;
}

bool TcpProbe::Reachable(std::string_view address) {
    sockaddr_storage target{};
    socklen_t length = 0;
    if (!ParseAddress(address, target, length)) return false;
    // Any IPv4 address whose first byte is 127 is loopback; ntohl brings that byte to the top
    // before the shift.
    if (target.ss_family == AF_INET &&
        (ntohl(reinterpret_cast<const sockaddr_in&>(target).sin_addr.s_addr) >> 24) == 127)
        return true;
    if (target.ss_family == AF_INET6 && IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6&>(target).sin6_addr))
        return true;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (const ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // An entry may carry no address, and one of another family proves no IP connectivity.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP)) continue;
        up = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return up;
}

}  // namespace engine
