#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace engine::test {

/// A TCP port on 127.0.0.1 that takes connections without ever accepting
/// them. Full() fills its queue, so that further connects stay pending.
class TcpListener {
public:
    TcpListener() {
        socket_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(socket_, 0) == 0 &&
            getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~TcpListener() {
        if (filler_ >= 0) close(filler_);
        close(socket_);
    }
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    /// One connection that nobody accepts takes the only place in the queue.
    void Fill() {
        filler_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }

private:
    int socket_ = -1;
    int filler_ = -1;
    int port_ = 0;
};

}  // namespace engine::test
