/*
 * Runs a small HTTP exchange on a background thread so that a test can drive a client against a
 * real socket. The constructor binds the port before it starts the thread, so Url() is usable at
 * once. The thread goes through Serve(): accept, read the request, publish it, wait if the mode
 * asks for it, reply, close. The test thread and Serve() share the flags, the request and the
 * connection descriptor under one mutex, and wake_ signals a change of the flags. PumpUntil()
 * drives a polled client on the test's own thread meanwhile.
 */
#pragma once

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace engine::test {

/// A one-connection HTTP server on 127.0.0.1, run by a thread of the test.
/// It reads one request, then answers with the given status and body, or
/// holds its answer until Release(), or (Silent) never answers at all.
class LoopbackHttpServer {
public:
    enum class Mode { Answer, Held, Silent };

    explicit LoopbackHttpServer(std::string reply, int status = 200, Mode mode = Mode::Answer)
        : reply_(std::move(reply)), status_(status), mode_(mode) {
        // Loopback requests must not be sent to a proxy the environment may name.
        setenv("no_proxy", "127.0.0.1", 1);
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so tests running side by side do not collide.
        // getsockname() then tells which one it was.
        address.sin_port = 0;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener_, 4) == 0) {
            socklen_t length = sizeof address;
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
            port_ = ntohs(address.sin_port);
        }
        // Started last, because Serve() reads listener_ and the other members without waiting for
        // the constructor.
        thread_ = std::thread([this] { Serve(); });
    }

    ~LoopbackHttpServer() {
        {
            // Both flags are set because a held server waits for released_ and a silent one for
            // stopping_. Shutting the connection down ends a recv() that still waits for the
            // client.
            std::lock_guard lock(mutex_);
            stopping_ = true;
            released_ = true;
            if (connection_ >= 0) shutdown(connection_, SHUT_RDWR);
        }
        // Wakes a thread that still sits in accept() because no client came. The descriptor is
        // closed after the join, so its number cannot be reused while the thread may still use it.
        shutdown(listener_, SHUT_RDWR);
        wake_.notify_all();
        thread_.join();
        close(listener_);
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    /// A held server answers now.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        wake_.notify_all();
    }

    /// The whole request as received, once it has been read; "" before.
    std::string Request() const {
        std::lock_guard lock(mutex_);
        return request_;
    }
    // Stays false if the client closed without sending a byte, since the stored request is then
    // empty too.
    bool HasRequest() const { return !Request().empty(); }
    // Returns what follows the blank line that ends the headers: "POST /
    // HTTP/1.1\r\nContent-Length: 2\r\n\r\nhi" gives "hi". It is empty before a request is stored.
    std::string Body() const {
        const std::string all = Request();
        const std::size_t end = all.find("\r\n\r\n");
        return end == std::string::npos ? std::string() : all.substr(end + 4);
    }

    /// A port on 127.0.0.1 that nothing listens on.
    static int RefusingPort() {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        close(s);
        return ntohs(address.sin_port);
    }

private:
    void Serve() {
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) return;
        {
            std::lock_guard lock(mutex_);
            connection_ = connection;
            // The destructor may have run between accept() and this lock, when connection_ was
            // still -1 and it had nothing to shut down. The check here makes the following recv()
            // return at once.
            if (stopping_) shutdown(connection_, SHUT_RDWR);
        }
        const std::string request = ReadRequest(connection);
        bool answer = false;
        {
            std::unique_lock lock(mutex_);
            // Published before any wait, so a test can inspect the request while the answer is
            // still held back.
            request_ = request;
            if (mode_ == Mode::Silent) {
                wake_.wait(lock, [this] { return stopping_; });
            } else if (mode_ == Mode::Held) {
                wake_.wait(lock, [this] { return released_; });
            }
            // Read under the lock after the wait, because the destructor also ends a held wait and
            // no answer is due then.
            answer = !stopping_;
        }
        if (answer) {
            const std::string reply = "HTTP/1.1 " + std::to_string(status_) +
                                      " Status\r\nContent-Length: " + std::to_string(reply_.size()) +
                                      "\r\nConnection: close\r\n\r\n" + reply_;
            // Without MSG_NOSIGNAL, a client that has already hung up would raise SIGPIPE and end
            // the test process.
            send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
        {
            std::lock_guard lock(mutex_);
            // Cleared under the lock before close(), so the destructor cannot shut down a
            // descriptor number that has since been given to another socket.
            connection_ = -1;
        }
        close(connection);
    }

    // Collects bytes until the headers and the announced body are complete, since one recv() may
    // bring just a part. On a close or an error it returns what has arrived so far.
    static std::string ReadRequest(int connection) {
        std::string data;
        char buffer[4096];
        std::size_t wanted = std::string::npos;
        while (wanted == std::string::npos || data.size() < wanted) {
            const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            data.append(buffer, static_cast<std::size_t>(n));
            const std::size_t headerEnd = data.find("\r\n\r\n");
            if (wanted == std::string::npos && headerEnd != std::string::npos) {
                std::size_t length = 0;
                const std::size_t field = data.find("Content-Length: ");
                if (field != std::string::npos && field < headerEnd) length = std::stoul(data.substr(field + 16));
                // If the blank line starts at byte 40 and the length is 5, the request is complete
                // at 40 + 4 + 5 = 49 bytes. Without a length field it ends with the headers.
                wanted = headerEnd + 4 + length;
            }
        }
        return data;
    }

    std::string reply_;
    int status_;
    Mode mode_;
    int listener_ = -1;
    int port_ = 0;
    int connection_ = -1;
    bool stopping_ = false;
    bool released_ = false;
    std::string request_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

/// Calls `step` until `done` holds or a generous bound of real time passes;
/// false when it never held. Not a timing check: only a guard against hanging.
template <class Step, class Done>
bool PumpUntil(Step step, Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before the first step, so nothing is called if it already holds.
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace engine::test
