#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Whether a TCP connection to an address can be opened: the connect runs
/// without blocking and Poll, called once a frame, reports how it went. It
/// stands in for an ICMP ping, which needs privileges a game does not have.
/// Addresses are numeric ("1.2.3.4:53", "[::1]:53"), so no name lookup
/// ever blocks the frame. Main thread only.
class TcpProbe {
public:
    enum class State { Idle, Pending, Connected, Failed };

    TcpProbe() = default;
    ~TcpProbe();
    TcpProbe(const TcpProbe&) = delete;
    TcpProbe& operator=(const TcpProbe&) = delete;

    /// Starts a connect to `address`; a malformed one fails at once (why in Error()).
    State Start(std::string_view address);
    /// Advances a pending connect without waiting; the state it is in now.
    State Poll();
    /// Gives up a pending connect and closes the socket.
    void Cancel();
    State GetState() const { return state_; }
    const std::string& Error() const { return error_; }

    /// The platform's reachability of `address`, as far as the desktop tells
    /// it: a loopback address always, any other while some network interface
    /// other than the loopback one is up.
    static bool Reachable(std::string_view address);

private:
    State Fail(std::string why);
    void Close();

    int socket_ = -1;
    State state_ = State::Idle;
    std::string error_;
};

}  // namespace engine
