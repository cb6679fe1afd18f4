// The profile's country code over the wire: the game starts as a returning
// player with a test server on 127.0.0.1 standing in for the geolocation
// service, and the reply decides what is stored. Without an address nothing
// is sent; a stored empty code waits for the next start.
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

#include "core/CountryCodeLookup.h"
#include "core/LocalDataManager.h"
#include "core/OptionsHelper.h"
#include "core/PlayerDataManager.h"
#include "core/PlayfabDataManager.h"
#include "engine/io/PreferencesStore.h"
#include "engine/io/TempDataFolder.h"
#include "engine/net/LoopbackHttpServer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "services/DonotDestroy.h"
#include "support/TestSession.h"

namespace {

using engine::test::LoopbackHttpServer;

// Long enough for a loaded sanitizer build to answer from the same machine; the held reply still outlasts it.
constexpr int kTimeOutMs = 2000;

// The temporary folder is declared before the session and therefore outlives it, so anything the
// session writes while shutting down still finds the folder.
class CountryCodeLookupTest : public ::testing::Test {
protected:
    /// A start of the game as a returning player, past the profile's first frame.
    void Start(const std::string& url) {
        // The old session is destroyed before the new one is built, so that two games never run at
        // once. This is what lets a test call Start twice to play a restart.
        session.reset();
        // The address has to be in place before the session starts, because the profile asks
        // during its own start and doesn't look again when the address changes later.
        CountryCodeLookup::Configured = {url, kTimeOutMs};
        session = std::make_unique<app::GameSession>(test_support::TestSession{.scene = "Startup"});
        ASSERT_TRUE(session->Started()) << session->Error();
        LocalDataManager::Instance->SetIsFirstStart(false);
        Frames(20);
        ASSERT_NE(PlayfabDataManager::Instance, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    /// Runs frames until the server has had the request and the reply (or its failure) is in.
    bool Answered(const LoopbackHttpServer& server) {
        // Both conditions are needed. No pending request is also true before anything has been
        // sent, and a received request alone says nothing about the reply having been handled.
        return engine::test::PumpUntil(
            [&] { Frames(1); },
            [&] { return server.HasRequest() && Common::DonotDestroy::Instance->Http().PendingCount() == 0; });
    }
    std::string Flag() const { return PlayfabDataManager::Instance->Flag; }
    // This and Stored read the preferences, while Flag reads the running profile, so a code that
    // is shown but not stored, or the reverse, is noticed.
    bool Fetched() const { return engine::PreferencesStore::Current().HasKey(CountryCodeLookup::FetchedKey); }
    std::string Stored() const { return engine::PreferencesStore::Current().GetString(CountryCodeLookup::CodeKey); }

    engine::test::TempDataFolder data;
    std::unique_ptr<app::GameSession> session;
};

struct ReplyCase {
    // It becomes the last part of the generated test's name, so it must be unique and made of
    // letters and digits only.
    const char* name;
    std::string body;
    int status;
    LoopbackHttpServer::Mode mode;
    const char* code;  // stored and shown; "" for nothing stored
};

// Each row runs as its own test with a new folder and session, so a code stored by one row can't
// satisfy the next.
class CountryReply : public CountryCodeLookupTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(CountryReply, OnlyTwoLettersAreStored) {
    const ReplyCase& c = GetParam();
    LoopbackHttpServer server(c.body, c.status, c.mode);
    Start(server.Url("/json.gp"));
    ASSERT_TRUE(Answered(server));
    // The blank after the path ends the request target, so a longer path or an added query string
    // would not match.
    EXPECT_NE(server.Request().find("GET /json.gp "), std::string::npos) << server.Request();
    if (c.mode == LoopbackHttpServer::Mode::Held) {
        // The answer comes after the time-out, to a request that has given up.
        server.Release();
        // These frames give the late reply a chance to be processed; the row expects that it still
        // stores nothing.
        Frames(30);
    }
    EXPECT_EQ(Flag(), c.code);
    EXPECT_EQ(Stored(), c.code);
    // The conversion to std::string makes this a comparison of text; two char pointers would be
    // compared by address. The fetched mark may exist only together with a code.
    EXPECT_EQ(Fetched(), std::string(c.code) != "");
}

constexpr auto kAnswer = LoopbackHttpServer::Mode::Answer;

// The accepted rows all end as CN: a leading blank is dropped and small letters are raised. The
// ServerError row carries a valid body, so it is the status 500 alone that rejects it.
INSTANTIATE_TEST_SUITE_P(
    Table, CountryReply,
    ::testing::Values(
        ReplyCase{"Code", R"({"geoplugin_request":"1.2.3.4","geoplugin_countryCode":"CN"})", 200, kAnswer, "CN"},
        ReplyCase{"LeadingBlank", R"({"geoplugin_countryCode":" CN"})", 200, kAnswer, "CN"},
        ReplyCase{"LowerCase", R"({"geoplugin_countryCode":"cn"})", 200, kAnswer, "CN"},
        ReplyCase{"ThreeLetters", R"({"geoplugin_countryCode":"CHN"})", 200, kAnswer, ""},
        ReplyCase{"NotALetter", R"({"geoplugin_countryCode":"C1"})", 200, kAnswer, ""},
        ReplyCase{"Empty", R"({"geoplugin_countryCode":""})", 200, kAnswer, ""},
        ReplyCase{"MissingMember", R"({"geoplugin_countryName":"China"})", 200, kAnswer, ""},
        ReplyCase{"NotJson", R"(geoplugin_countryCode:CN)", 200, kAnswer, ""},
        ReplyCase{"ServerError", R"({"geoplugin_countryCode":"CN"})", 500, kAnswer, ""},
        ReplyCase{"PastTheTimeOut", R"({"geoplugin_countryCode":"CN"})", 200, LoopbackHttpServer::Mode::Held, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CountryCodeLookupTest, WithoutAnAddressNothingIsSent) {
    // The server listens although its address is never passed on, so HasRequest can show that
    // nothing was sent.
    LoopbackHttpServer server(R"({"geoplugin_countryCode":"CN"})");
    Start("");
    Frames(60);
    EXPECT_FALSE(server.HasRequest());
    EXPECT_EQ(Common::DonotDestroy::Instance->Http().PendingCount(), 0u);
    EXPECT_EQ(Flag(), "");
    EXPECT_FALSE(Fetched());
}

TEST_F(CountryCodeLookupTest, PlainHttpToAnotherHostIsRefused) {
    // The capture must exist before Start, since the refusal is logged while the game starts up.
    engine::LogCapture log;
    Start("http://geo.example.org/json.gp");
    Frames(10);
    EXPECT_TRUE(log.Contains("plain http is only for a service on this machine", engine::LogLevel::Error));
    EXPECT_EQ(Common::DonotDestroy::Instance->Http().PendingCount(), 0u);
    EXPECT_FALSE(Fetched());
}

TEST_F(CountryCodeLookupTest, AStoredEmptyCodeSendsNothingNowAndAsksAtTheNextStart) {
    LoopbackHttpServer server(R"({"geoplugin_countryCode":"DE"})");
    // This leaves a profile that is marked as fetched but has an empty code. Saving and then
    // resetting the store makes the next start read the values back as a real restart would.
    OptionsHelper::SetInt(CountryCodeLookup::FetchedKey, 1);
    OptionsHelper::SetString(CountryCodeLookup::CodeKey, "");
    engine::PreferencesStore::Current().Save();
    engine::PreferencesStore::Reset();
    Start(server.Url("/json.gp"));
    Frames(60);
    EXPECT_FALSE(server.HasRequest());
    EXPECT_EQ(Flag(), "");
    EXPECT_FALSE(Fetched()) << "the empty code counts as not fetched";

    // The first start removed the fetched mark without asking, so this one finds none and sends
    // the request. The same server can answer it because it has not been used yet.
    Start(server.Url("/json.gp"));
    ASSERT_TRUE(Answered(server));
    EXPECT_EQ(Flag(), "DE");
    EXPECT_EQ(Stored(), "DE");
}

TEST_F(CountryCodeLookupTest, AStoredCodeIsUsedWithoutAsking) {
    LoopbackHttpServer server(R"({"geoplugin_countryCode":"DE"})");
    Start(server.Url("/json.gp"));
    ASSERT_TRUE(Answered(server));
    EXPECT_EQ(Flag(), "DE");
    // The next start reads it back; the one-connection server would take no second request.
    LoopbackHttpServer second(R"({"geoplugin_countryCode":"FR"})");
    // The second server's address is configured, so an unwanted request would reach it and turn
    // the code into FR.
    Start(second.Url("/json.gp"));
    Frames(60);
    EXPECT_FALSE(second.HasRequest());
    EXPECT_EQ(Flag(), "DE");
}

TEST_F(CountryCodeLookupTest, APlacedPlayerDataManagerRunsTheSameLookup) {
    Start("");
    LoopbackHttpServer server(R"({"geoplugin_countryCode":"jp"})");
    // The address is set only after the session has started and before the component is added, so
    // the new manager is the only one to use it.
    CountryCodeLookup::Configured.url = server.Url("/json.gp");
    auto* manager = engine::GameObject::Create("PlayerData")->AddComponent<PlayerDataManager>();
    ASSERT_TRUE(Answered(server));
    EXPECT_EQ(manager->Flag, "JP");
    EXPECT_EQ(Stored(), "JP");
    EXPECT_EQ(Flag(), "") << "the profile asked at its own start, when no address was set";
}

struct UrlCase {
    const char* url;
    bool accepted;
};

// The host must match as a whole: 127.0.0.1.example.org begins like the loopback address but is
// refused. Even with https, user details, an empty host or a blank in the address are refused.
TEST(CountryCodeLookupUrl, HttpsOrPlainHttpToThisMachine) {
    for (const UrlCase& c : {UrlCase{"https://geo.example.org/json.gp?ip=", true},
                             UrlCase{"http://127.0.0.1:8080/json.gp", true}, UrlCase{"http://localhost/x", true},
                             UrlCase{"http://[::1]:9/x", true}, UrlCase{"http://geo.example.org/json.gp", false},
                             UrlCase{"http://127.0.0.1.example.org/x", false}, UrlCase{"ftp://127.0.0.1/x", false},
                             UrlCase{"https://user@geo.example.org/", false}, UrlCase{"https:///json", false},
                             UrlCase{"https://geo.example.org/a b", false}, UrlCase{"geo.example.org", false}}) {
        // A fresh string per row matters, because the text left by a refused address would make
        // the next accepted one fail the check that error is empty.
        std::string error;
        EXPECT_EQ(CountryCodeLookup::CheckUrl(c.url, error).has_value(), c.accepted) << c.url << ": " << error;
        EXPECT_EQ(error.empty(), c.accepted) << c.url;
    }
}

}  // namespace
