#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackHttpServer.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::test::LoopbackHttpServer;
using engine::test::PumpUntil;

HttpClient::Settings Quick() {
    HttpClient::Settings settings;
    settings.connectTimeoutMs = 300;
    settings.totalTimeoutMs = 300;
    return settings;
}

bool Finish(HttpClient& client, const std::shared_ptr<HttpRequest>& request) {
    return PumpUntil([&] { client.Poll(); }, [&] { return request->IsDone(); });
}

TEST(HttpClientTest, PostsTheBodyFormEscapedAndReturnsTheReply) {
    LoopbackHttpServer server(R"({"code":100})");
    HttpClient client;
    auto request = client.Post(server.Url("/release/loginPost"), R"({"platformID":"玩家 1/2"})");
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(Finish(client, request));

    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->Text(), R"({"code":100})");
    EXPECT_EQ(client.PendingCount(), 0u);
    const std::string received = server.Request();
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
};

class HttpClientFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HttpClientFailure, EndsInFailureWithNoReplyText) {
    const FailureCase& c = GetParam();
    std::optional<LoopbackHttpServer> server;
    std::string url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::RefusingPort()) + "/release/x";
    if (c.mode) {
        server.emplace(c.reply, c.status, *c.mode);
        url = server->Url("/release/x");
    }
    HttpClient::Settings settings = Quick();
    settings.maxReplyBytes = 64;
    HttpClient client(settings);
    auto request = client.Post(url, "{}");
    ASSERT_TRUE(Finish(client, request));

    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->Text(), "");
    EXPECT_FALSE(request->Error().empty());
    EXPECT_EQ(client.PendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpClientFailure,
    ::testing::Values(FailureCase{"Refused", std::nullopt, 0, ""},
                      FailureCase{"NeverAnswers", LoopbackHttpServer::Mode::Silent, 200, ""},
                      FailureCase{"ServerError", LoopbackHttpServer::Mode::Answer, 500, R"({"code":100})"},
                      FailureCase{"NotFound", LoopbackHttpServer::Mode::Answer, 404, "missing"},
                      FailureCase{"ReplyOverTheBound", LoopbackHttpServer::Mode::Answer, 200, std::string(65, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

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
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        auto request = client.Get(url);
        ASSERT_TRUE(Finish(client, request)) << url;
        EXPECT_FALSE(request->Succeeded()) << url;
        EXPECT_EQ(request->Text(), "") << url;
    }
}

TEST(HttpClientTest, ARequestStillPendingWhenTheClientGoesEndsInFailure) {
    LoopbackHttpServer server("late", 200, LoopbackHttpServer::Mode::Held);
    std::shared_ptr<HttpRequest> request;
    {
        HttpClient client;
        request = client.Post(server.Url("/release/x"), "{}");
        ASSERT_TRUE(PumpUntil([&] { client.Poll(); }, [&] { return server.HasRequest(); }));
    }
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Succeeded());
    server.Release();
}

TEST(HttpClientTest, SeveralRequestsRunSideBySide) {
    LoopbackHttpServer slow("slow", 200, LoopbackHttpServer::Mode::Held);
    LoopbackHttpServer fast("fast");
    HttpClient client;
    auto first = client.Post(slow.Url("/a"), "1");
    auto second = client.Post(fast.Url("/b"), "2");
    ASSERT_TRUE(Finish(client, second));
    EXPECT_EQ(second->Text(), "fast");
    EXPECT_FALSE(first->IsDone());
    slow.Release();
    ASSERT_TRUE(Finish(client, first));
    EXPECT_EQ(first->Text(), "slow");
}

}  // namespace
