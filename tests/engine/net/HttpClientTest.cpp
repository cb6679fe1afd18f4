/*
 * Drives HttpClient against small servers on the loopback interface and checks how requests
 * succeed, fail and overlap. Post and Get only hand back a shared request object; the transfer
 * moves on when Poll is called, so each test pumps the client until the request is done and then
 * reads status, text and error. Held servers keep a reply back until Release, which lets a test
 * fix the order of events without relying on timing.
 */
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackHttpServer.h"
#include "engine/net/TlsLoopbackServer.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::test::LoopbackHttpServer;
using engine::test::PumpUntil;

// Short limits, so that a server that stays silent ends its test after about 300 ms.
HttpClient::Settings Quick() {
    HttpClient::Settings settings;
    settings.connectTimeoutMs = 300;
    settings.totalTimeoutMs = 300;
    return settings;
}

// Returns false when the pump gives up before the request is done. Callers assert on it, because
// the checks that follow only make sense for a finished request.
bool Finish(HttpClient& client, const std::shared_ptr<HttpRequest>& request) {
    return PumpUntil([&] { client.Poll(); }, [&] { return request->IsDone(); });
}

TEST(HttpClientTest, PostsTheBodyFormEscapedAndReturnsTheReply) {
    LoopbackHttpServer server(R"({"code":100})");
    HttpClient client;
    auto request = client.Post(server.Url("/release/loginPost"), R"({"platformID":"玩家 1/2"})");
    // Nothing has been polled yet, so the request cannot have finished.
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(Finish(client, request));

    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->Text(), R"({"code":100})");
    EXPECT_EQ(client.PendingCount(), 0u);
    const std::string received = server.Request();
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(received.rfind("POST /release/loginPost HTTP/1.1\r\n", 0), 0u) << received;
    EXPECT_NE(received.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_EQ(server.Body(), "%7b%22platformID%22%3a%22%e7%8e%a9%e5%ae%b6%201%2f2%22%7d");
}

TEST(HttpClientTest, GetsWithoutABody) {
    LoopbackHttpServer server("pong");
    HttpClient client;
    auto request = client.Get(server.Url("/ping"));
    ASSERT_TRUE(Finish(client, request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Text(), "pong");
    EXPECT_EQ(server.Request().rfind("GET /ping HTTP/1.1\r\n", 0), 0u);
}

struct FailureCase {
    const char* name;
    std::optional<LoopbackHttpServer::Mode> mode;  // none: nobody listens on the port
    int status;
    std::string reply;
    std::string errorNames;  // what the error text must say about the cause
};

class HttpClientFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HttpClientFailure, EndsInFailureWithNoReplyText) {
    const FailureCase& c = GetParam();
    std::optional<LoopbackHttpServer> server;
    std::string url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::RefusingPort()) + "/release/x";
    // Without a mode no server is started and the URL keeps the refusing port, so the connection
    // itself fails.
    if (c.mode) {
        server.emplace(c.reply, c.status, *c.mode);
        url = server->Url("/release/x");
    }
    HttpClient::Settings settings = Quick();
    // One byte less than the 65-byte reply of the last case, so that reply has to be cut off.
    settings.maxReplyBytes = 64;
    HttpClient client(settings);
    auto request = client.Post(url, "{}");
    ASSERT_TRUE(Finish(client, request));

    EXPECT_FALSE(request->Succeeded());
    // The ServerError case sends a body that looks like a valid success reply. It must not show up
    // here, or a caller reading only the text would take the failure for success.
    EXPECT_EQ(request->Text(), "");
    EXPECT_NE(request->Error().find(c.errorNames), std::string::npos) << request->Error();
    EXPECT_EQ(client.PendingCount(), 0u);
}

// The last argument turns the case name into the test name, so the names may contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpClientFailure,
    ::testing::Values(FailureCase{"Refused", std::nullopt, 0, "", "connect"},
                      FailureCase{"NeverAnswers", LoopbackHttpServer::Mode::Silent, 200, "", "timed out"},
                      FailureCase{"ServerError", LoopbackHttpServer::Mode::Answer, 500, R"({"code":100})",
                                  "HTTP status 500"},
                      FailureCase{"NotFound", LoopbackHttpServer::Mode::Answer, 404, "missing", "HTTP status 404"},
                      FailureCase{"ReplyOverTheBound", LoopbackHttpServer::Mode::Answer, 200, std::string(65, 'x'),
                                  "reply larger than 64 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

/// A listener on 127.0.0.1 whose accept queue is already full, so a further
/// connection attempt is never answered: the connect phase hangs.
class UnreachableListener {
public:
    UnreachableListener() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still 0 here, so the system picks a free one, and getsockname reads it back
        // after binding.
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // A backlog of 0 keeps the queue as short as the system allows, so that a few fillers are
        // enough to fill it. Nothing ever calls accept, so the queue does not drain.
        listen(listener_, 0);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        for (int& filler : fillers_) {
            // Non-blocking, because connect on a blocking socket would hang this constructor as
            // soon as the queue is full.
            filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the fillers take the queue
    }
    ~UnreachableListener() {
        // The fillers must stay open for the object's whole lifetime, since they are what keeps
        // the queue full.
        for (const int filler : fillers_) close(filler);
        close(listener_);
    }
    // The object owns its descriptors, and a copy would close them a second time.
    UnreachableListener(const UnreachableListener&) = delete;
    UnreachableListener& operator=(const UnreachableListener&) = delete;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/release/loginPost"; }

private:
    int listener_ = -1;
    int port_ = 0;
    int fillers_[3] = {-1, -1, -1};
};

TEST(HttpClientTest, AServerThatNeverAcceptsEndsAtTheConnectTimeOut) {
    UnreachableListener server;
    HttpClient::Settings settings;
    settings.connectTimeoutMs = 300;
    settings.totalTimeoutMs = 10 * 60 * 1000;  // far beyond the pump's bound: only the connect limit can end it
    HttpClient client(settings);
    auto request = client.Post(server.Url(), "{}");
    ASSERT_TRUE(Finish(client, request));
    EXPECT_FALSE(request->Succeeded());
    // No reply line ever arrived, so there is no status to report.
    EXPECT_EQ(request->StatusCode(), 0);
    // curl words it "Connection timeout after" or "Connection timed out after" depending on where it stopped.
    std::string error = request->Error();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (char& ch : error) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(error.find("timeout") != std::string::npos || error.find("timed out") != std::string::npos)
        << request->Error();
}

TEST(HttpClientTest, AnErrorStatusIsNamedInTheError) {
    LoopbackHttpServer server("down", 503);
    HttpClient client;
    auto request = client.Post(server.Url("/release/x"), "{}");
    ASSERT_TRUE(Finish(client, request));
    EXPECT_EQ(request->StatusCode(), 503);
    EXPECT_NE(request->Error().find("503"), std::string::npos) << request->Error();
}

TEST(HttpClientTest, SpeaksOnlyHttpAndHttps) {
    HttpClient client;
    // Other schemes have to fail through the usual path: the request still becomes done and
    // carries no text. The file URL matters most, since a client that accepted it could hand local
    // files to its caller.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        auto request = client.Get(url);
        ASSERT_TRUE(Finish(client, request)) << url;
        EXPECT_FALSE(request->Succeeded()) << url;
        EXPECT_EQ(request->Text(), "") << url;
    }
}

TEST(HttpClientTest, AServerWithAnUntrustedCertificateIsRefused) {
    engine::test::TlsLoopbackServer server(R"({"code":100})");
    HttpClient client;
    auto request = client.Post(server.Url("/release/loginPost"), "{}");
    ASSERT_TRUE(Finish(client, request));
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->Text(), "");
    EXPECT_NE(request->Error().find("certificate"), std::string::npos) << request->Error();
    // Together these two show where it stopped: the client reached the server but broke off during
    // the handshake, so the body was never sent over the connection.
    EXPECT_TRUE(server.Connected());
    EXPECT_FALSE(server.HandshakeCompleted());
}

TEST(HttpClientTest, ARequestStillPendingWhenTheClientGoesEndsInFailure) {
    LoopbackHttpServer server("late", 200, LoopbackHttpServer::Mode::Held);
    std::shared_ptr<HttpRequest> request;
    {
        HttpClient client;
        request = client.Post(server.Url("/release/x"), "{}");
        // Waits until the server has the request, so the client is destroyed with a transfer truly
        // in flight. The shared pointer outside the block keeps the request readable afterwards.
        ASSERT_TRUE(PumpUntil([&] { client.Poll(); }, [&] { return server.HasRequest(); }));
    }
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Succeeded());
    // Released only after the checks, so the late reply cannot be what ended the request.
    server.Release();
}

TEST(HttpClientTest, SeveralRequestsRunSideBySide) {
    LoopbackHttpServer slow("slow", 200, LoopbackHttpServer::Mode::Held);
    LoopbackHttpServer fast("fast");
    HttpClient client;
    auto first = client.Post(slow.Url("/a"), "1");
    auto second = client.Post(fast.Url("/b"), "2");
    // The first reply is held back, so a client that worked through its requests one after another
    // would never finish the second and this would fail.
    ASSERT_TRUE(Finish(client, second));
    EXPECT_EQ(second->Text(), "fast");
    EXPECT_FALSE(first->IsDone());
    slow.Release();
    ASSERT_TRUE(Finish(client, first));
    EXPECT_EQ(first->Text(), "slow");
}

}  // namespace
