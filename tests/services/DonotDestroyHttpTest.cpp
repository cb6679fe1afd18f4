// The HTTP transport of the host-services object, against servers the test
// runs on 127.0.0.1.
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "engine/net/LoopbackHttpServer.h"
#include "engine/runtime/LogCapture.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneTestSupport.h"
#include "services/DonotDestroy.h"
#include "services/HostTestSupport.h"

namespace {

using Common::DonotDestroy;
using engine::test::LoopbackHttpServer;
using engine::test::PumpUntil;
using hosttest::HostFixture;

// What a callback leaves behind for the test to check. `called` alone could not show a callback
// that ran twice, so `calls` counts the runs. The callbacks write through a reference or a raw
// pointer, so an Outcome must outlive the request it records.
struct Outcome {
    bool called = false;
    bool ok = false;
    std::string text;
    int calls = 0;
    bool requesterAlive = false;
};

class DonotDestroyHttpTest : public ::testing::Test, public HostFixture {
protected:
    // The returned callback holds `outcome` by reference. It is called from a later frame, or from
    // inside the request call itself when the services object is inactive.
    DonotDestroy::HttpCallback Record(Outcome& outcome) {
        return [&outcome](bool ok, const std::string& text) {
            outcome.called = true;
            outcome.ok = ok;
            outcome.text = text;
            ++outcome.calls;
        };
    }
    // Ticks the world between checks, because the transport is polled from the frames of the
    // services object. It waits for the callback and not for success, so it serves failing
    // requests too.
    bool RunUntil(const Outcome& outcome) {
        return PumpUntil([&] { Frames(1); }, [&] { return outcome.called; });
    }
    // Needs MakeServices() first, since `services` is null until then. The 300 ms limits keep the
    // case with the silent server short.
    void UseShortTimeOuts() {
        engine::HttpClient::Settings settings;
        settings.connectTimeoutMs = 300;
        settings.totalTimeoutMs = 300;
        services->Http().SetSettings(settings);
    }
};

/// A component of an ordinary scene that asks for a login when it first
/// runs; its callback holds it only weakly, as every caller's must.
class Requester final : public engine::Behaviour {
public:
    std::string url;
    // Not owned: it points at a local of the test, which outlives this component and its scene.
    Outcome* outcome = nullptr;
    std::string reply;

protected:
    void Start() override {
        // The pointer is copied into a local so that the callback can capture it by value. Reading
        // the member through `this` would touch a destroyed component once the scene is gone.
        Outcome* out = outcome;
        // The quotes, the space and the slash in this body are there for the encoding check at the
        // end of the test that uses this class.
        DonotDestroy::Instance->HttpPost(url, R"({"platformName":"huawei","platformID":"a b/c"})",
                                         [self = engine::Ref<Requester>(this), out](bool ok, const std::string& text) {
                                             out->called = true;
                                             out->ok = ok;
                                             out->text = text;
                                             // A weak reference turns false once its component is
                                             // destroyed, so this records whether the requester
                                             // was still there when the reply came.
                                             out->requesterAlive = static_cast<bool>(self);
                                             ++out->calls;
                                             if (Requester* requester = self.Get()) requester->reply = text;
                                         });
    }
};

TEST_F(DonotDestroyHttpTest, APostCompletesAfterTheSceneThatMadeItIsGone) {
    // A held server takes the request but keeps its answer back until Release(), which leaves the
    // request open while the scenes change.
    LoopbackHttpServer server(R"({"code":100,"dbData":{"beta":0}})", 200, LoopbackHttpServer::Mode::Held);
    Outcome outcome;
    auto source = std::make_unique<engine::test::CodeSceneSource>();
    source->buildList = {"First", "Base"};
    source->builders["First"] = [&](engine::World& w, engine::Scene s) {
        // Requester::Start() uses DonotDestroy::Instance without a check, so the services object
        // has to be awake before the requester first runs.
        w.CreateDormant("HostServices", s, nullptr, true)->AddComponent<DonotDestroy>();
        auto* requester = w.CreateDormant("LoginScreen", s, nullptr, true)->AddComponent<Requester>();
        // Both fields are filled while the object is still dormant, because Start() reads them on
        // its first run.
        requester->url = server.Url("/release/loginPost");
        requester->outcome = &outcome;
    };
    source->builders["Base"] = [](engine::World& w, engine::Scene s) { w.CreateDormant("Menu", s, nullptr, true); };
    world->Scenes().SetSource(std::move(source));
    ASSERT_TRUE(world->Scenes().LoadScene("First"));
    // The scene may change only after the request has reached the server; otherwise the test would
    // not cover a reply that arrives after its scene has gone.
    ASSERT_TRUE(PumpUntil([&] { Frames(1); }, [&] { return server.HasRequest(); }));

    ASSERT_TRUE(world->Scenes().LoadScene("Base"));
    Frames(2);
    // These checks establish the situation under test: the scene and the requester are gone, the
    // services object has survived, and the callback has not run yet.
    ASSERT_FALSE(world->Scenes().GetSceneByName("First").IsValid());
    ASSERT_EQ(world->FindObjectOfType<Requester>(), nullptr);
    ASSERT_NE(DonotDestroy::Instance, nullptr);
    EXPECT_FALSE(outcome.called);
    server.Release();
    ASSERT_TRUE(RunUntil(outcome));

    EXPECT_TRUE(outcome.ok);
    EXPECT_FALSE(outcome.requesterAlive);
    EXPECT_EQ(outcome.text, R"({"code":100,"dbData":{"beta":0}})");
    // The whole body is percent-encoded with lower-case hex digits, braces and quotes included. In
    // the value "a b/c" the space becomes %20, not a plus sign, and the slash becomes %2f.
    EXPECT_EQ(server.Body(), "%7b%22platformName%22%3a%22huawei%22%2c%22platformID%22%3a%22a%20b%2fc%22%7d");
    // The extra frames give a second delivery the chance to show up in `calls`.
    Frames(3);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(DonotDestroy::Instance->Http().PendingCount(), 0u);
}

struct FailureCase {
    const char* name;
    std::optional<LoopbackHttpServer::Mode> mode;  // none: nothing listens
    // Read only when `mode` is set, so the 0 of the refused case is never used.
    int status;
    const char* cause;  // what the logged line says went wrong
};

// Takes its helpers from the plain fixture and adds the parameter. Being a separate class, it
// keeps the TEST_F cases from running once per failure.
class DonotDestroyHttpFailure : public DonotDestroyHttpTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DonotDestroyHttpFailure, EndsInFalseAndAnEmptyTextAfterLoggingWhy) {
    MakeServices();
    UseShortTimeOuts();
    // Declared outside the branch so that a started server lives until the test ends. It stays
    // empty for the refused case.
    std::optional<LoopbackHttpServer> server;
    // The default address is a port that refuses connections; a case with a mode replaces it with
    // the address of a real server.
    std::string url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::RefusingPort()) + "/release/loginPost";
    if (GetParam().mode) {
        server.emplace(R"({"code":100})", GetParam().status, *GetParam().mode);
        url = server->Url("/release/loginPost");
    }
    // The capture has to exist before the request is made, or the warning could be logged unseen.
    engine::LogCapture log;
    Outcome outcome;
    services->HttpPost(url, "{}", Record(outcome));
    ASSERT_TRUE(RunUntil(outcome));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text, "");
    EXPECT_TRUE(log.Contains("HTTP POST " + url + " failed: ", engine::LogLevel::Warning));
    // The cause is matched apart from the prefix, as a fragment: "HTTP status 500" for the error
    // status, but just "connect" or "timed out" where the rest of the wording is left open.
    EXPECT_TRUE(log.Contains(GetParam().cause, engine::LogLevel::Warning));
    Frames(3);
    EXPECT_EQ(outcome.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DonotDestroyHttpFailure,
    ::testing::Values(FailureCase{"Refused", std::nullopt, 0, "connect"},
                      FailureCase{"NeverAnswers", LoopbackHttpServer::Mode::Silent, 200, "timed out"},
                      FailureCase{"ErrorStatus", LoopbackHttpServer::Mode::Answer, 500, "HTTP status 500"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DonotDestroyHttpTest, ARequestCompletesWhileTheGameIsPaused) {
    MakeServices();
    Frames(1);
    // With a scale of zero, scaled game time stands still, so a transport that measured its
    // progress by it would never finish.
    engine::Time::SetTimeScale(0.0f);
    LoopbackHttpServer server(R"({"code":100})");
    Outcome outcome;
    services->HttpPost(server.Url("/release/uploadGameData"), "{}", Record(outcome));
    ASSERT_TRUE(RunUntil(outcome));
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.text, R"({"code":100})");
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(DonotDestroyHttpTest, ACallbackMayStartTheNextRequest) {
    MakeServices();
    LoopbackHttpServer upload(R"({"code":100})");
    LoopbackHttpServer rank(R"({"code":100,"rank":[]})");
    Outcome second;
    services->HttpPost(upload.Url("/release/uploadEndlessRank"), "{}", [&](bool ok, const std::string&) {
        // A failed ASSERT returns from the lambda, so the second request starts only after the
        // first has succeeded. Waiting for `second` alone therefore covers both.
        ASSERT_TRUE(ok);
        services->HttpPost(rank.Url("/release/endlessRank"), "{}", Record(second));
    });
    ASSERT_TRUE(RunUntil(second));
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(second.text, R"({"code":100,"rank":[]})");
}

TEST_F(DonotDestroyHttpTest, AGetFailureIsLoggedAsAnError) {
    MakeServices();
    UseShortTimeOuts();
    LoopbackHttpServer server("missing", 404);
    engine::LogCapture log;
    Outcome outcome;
    services->HttpGet(server.Url("/x"), Record(outcome));
    ASSERT_TRUE(RunUntil(outcome));
    EXPECT_FALSE(outcome.ok);
    // A failed GET is logged at Error level, while a failed POST is a Warning. The line is made of
    // the method, the full address and the cause.
    EXPECT_TRUE(log.Contains("HTTP GET " + server.Url("/x") + " failed: HTTP status 404", engine::LogLevel::Error));
}

TEST_F(DonotDestroyHttpTest, AnInactiveServicesObjectFailsTheRequestAtOnce) {
    MakeServices();
    services->gameObject().SetActive(false);
    engine::LogCapture log;
    Outcome outcome;
    services->HttpPost("http://127.0.0.1:1/release/x", "{}", Record(outcome));
    // No frame is run before these checks, so the warning and the callback must both come from
    // inside HttpPost(). Nothing may be left pending, because an inactive object has no frames in
    // which to poll it.
    EXPECT_TRUE(log.Contains("failed: the host-services object is inactive", engine::LogLevel::Warning));
    EXPECT_TRUE(outcome.called);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(services->Http().PendingCount(), 0u);
}

}  // namespace
