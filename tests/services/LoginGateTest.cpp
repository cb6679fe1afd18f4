// The login gate against a scripted server: what the stored id, the device
// id and the reply make of the flags, the stored id and the gate.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/OptionsHelper.h"
#include "engine/io/DeviceIdentity.h"
#include "engine/net/LoopbackHttpServer.h"
#include "engine/ui/UiAutomation.h"
#include "services/NetChecker.h"
#include "services/OnlineTestSupport.h"
#include "support/ScriptedServer.h"

namespace {

using Common::NetChecker;
using onlinetest::OnlineFixture;
using test_support::ScriptedServer;

// Builds a successful reply, always with code 100 and an empty gameData. Without a version the key
// is left out altogether rather than sent as null. LoginReply(0, 5) gives
// {"code":100,"dbData":{"beta":0,"dataVersion":5,"gameData":{}}}.
std::string LoginReply(int beta, std::optional<int> version) {
    nlohmann::json db{{"beta", beta}, {"gameData", nlohmann::json::object()}};
    if (version) db["dataVersion"] = *version;
    return nlohmann::json{{"code", 100}, {"dbData", db}}.dump();
}

class LoginGateTest : public ::testing::Test, public OnlineFixture {
protected:
    /// Logs in once; true when it ended (gate open or retry offered).
    bool Login(const std::string& url) {
        // The pointer is taken anew at each login, because NewSession() destroys the world that
        // the previous gate lived in.
        gate = &MakeGate(url);
        // Waiting for either end keeps a failed login from looking like one still under way; the
        // caller then checks which of the two it was.
        return RunUntil([&] { return gate->loginSuccess || Open("LoginRetryDialog"); });
    }
    // Owned by the world of the current session, so it must not be used between NewSession() and
    // the next login.
    NetChecker* gate = nullptr;
};

TEST_F(LoginGateTest, TheStoredIdTheDeviceIdAndTheReplyDecide) {
    // The device id is known only at run time, so the table writes "device" and the loop puts the
    // real id in its place, both in the stored id and in the expected one.
    const std::string device = engine::DeviceIdentity::UniqueIdentifier();
    // Refused means that nothing listens, NoVersion is a success without dbData.dataVersion, and
    // Code7 is a well-formed reply with a code other than 100. None of the three may change the
    // stored id or ask for an upload or a restore.
    enum class Reply { Answer, Refused, NoVersion, Code7 };
    struct Case {
        const char* name;
        std::string stored;  // "device" stands for the device id
        int localVersion;
        Reply reply;
        int serverVersion;
        // what follows
        bool gateOpen;
        bool retry;
        std::string storedAfter;
        bool upload, restore;
    };
    // A stored id equal to the device id opens the gate even without a usable reply; an empty or
    // different id needs one, or the retry dialog appears. Versions are compared only when the ids
    // match: server 5 against local 7 uploads, 9 against 7 restores. After a switch of id the
    // server's copy is taken even at 3 against 7.
    const Case cases[] = {
        {"first start", "", 0, Reply::Answer, 0, true, false, "device", false, false},
        {"first start, server down", "", 0, Reply::Refused, 0, false, true, "", false, false},
        {"same id, server down: offline", "device", 7, Reply::Refused, 0, true, false, "device", false, false},
        {"same id, code 7: offline", "device", 7, Reply::Code7, 0, true, false, "device", false, false},
        {"switched id: the server's copy even when older", "someone-else", 7, Reply::Answer, 3, true, false, "device",
         false, true},
        {"switched id, server down: retry, the old id stays", "someone-else", 7, Reply::Refused, 0, false, true,
         "someone-else", false, false},
        {"server 5 against 7: upload", "device", 7, Reply::Answer, 5, true, false, "device", true, false},
        {"server 9 against 7: restore", "device", 7, Reply::Answer, 9, true, false, "device", false, true},
        {"server 7 against 7: neither", "device", 7, Reply::Answer, 7, true, false, "device", false, false},
        {"no dbData.dataVersion, same id: offline", "device", 7, Reply::NoVersion, 0, true, false, "device", false,
         false},
        {"no dbData.dataVersion, first start: retry", "", 0, Reply::NoVersion, 0, false, true, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewSession();
        // The id and the version are stored after the new session begins and before the gate
        // exists, since they are the starting state the login works from.
        OptionsHelper::SetLoginUserId(c.stored == "device" ? device : c.stored);
        OptionsHelper::SetDataVersion(c.localVersion);
        ScriptedServer server;
        if (c.reply == Reply::Answer) server.Script("loginPost", {200, LoginReply(0, c.serverVersion)});
        if (c.reply == Reply::NoVersion) server.Script("loginPost", {200, LoginReply(0, std::nullopt)});
        if (c.reply == Reply::Code7) server.Script("loginPost", {200, R"({"code":7})"});
        // The refused case bypasses the scripted server and uses a port where the connection
        // fails.
        const std::string url =
            c.reply == Reply::Refused
                ? "http://127.0.0.1:" + std::to_string(engine::test::LoopbackHttpServer::RefusingPort())
                : server.Url();
        ASSERT_TRUE(Login(url));
        EXPECT_EQ(gate->loginSuccess, c.gateOpen);
        EXPECT_EQ(Open("LoginRetryDialog"), c.retry);
        EXPECT_EQ(OptionsHelper::LoginUserId(), c.storedAfter == "device" ? device : c.storedAfter);
        EXPECT_EQ(gate->NeedDelayUpload, c.upload);
        EXPECT_EQ(gate->NeedDelayOverlap, c.restore);
        // A reply that could not be read whole applied nothing.
        if (c.reply != Reply::Answer) {
            EXPECT_FALSE(gate->NeedDelayCheckFirstEnterReleaseGame);
        }
        if (c.reply == Reply::Answer) {
            // One request per login, with no silent repeat. The bodies are compared as parsed
            // JSON, so the order of keys and the spacing do not matter.
            ASSERT_EQ(server.Bodies("loginPost").size(), 1u);
            EXPECT_EQ(nlohmann::json::parse(server.Bodies("loginPost")[0]),
                      nlohmann::json::parse(R"({"platformName":"huawei","platformID":")" + device + "\"}"));
        }
    }
}

TEST_F(LoginGateTest, TheRetryDialogLogsInAgain) {
    ScriptedServer server;
    server.Script("loginPost", {500, "oops"});
    ASSERT_TRUE(Login(server.Url()));
    ASSERT_TRUE(Open("LoginRetryDialog"));
    // The server must have its new answer before the click, because the click starts the next
    // login.
    server.Script("loginPost", {200, LoginReply(0, 0)});
    ASSERT_TRUE(engine::UiAutomation::Click("Btn_Retry"));
    ASSERT_TRUE(RunUntil([&] { return gate->loginSuccess; }));
    EXPECT_FALSE(Open("LoginRetryDialog"));
    // One body from the failed login and one from the retry, so the dialog sent exactly one more
    // request.
    EXPECT_EQ(server.Bodies("loginPost").size(), 2u);
    EXPECT_EQ(gate->GetStats().login, "success");
}

TEST_F(LoginGateTest, TheBetaNoticeOpensOnceAndTheFlagNeedsAReply) {
    {
        ScriptedServer server;
        server.Script("loginPost", {200, LoginReply(1, 0)});
        // Asked straight after the gate is made, before a frame has run that could handle the
        // reply. The flag stays false until the server has said otherwise.
        EXPECT_FALSE(MakeGate(server.Url()).IsBeta()) << "no reply yet";
        // The reference returned by MakeGate() went into the check above, so the gate is fetched
        // from its static instance.
        gate = NetChecker::Instance;
        ASSERT_TRUE(RunUntil([&] { return gate->loginSuccess; }));
        EXPECT_TRUE(gate->IsBeta());
        EXPECT_TRUE(Open("BetaDialog"));
        EXPECT_TRUE(OptionsHelper::HasPopBetaDialog());
        EXPECT_FALSE(gate->NeedDelayCheckFirstEnterReleaseGame);
    }
    // Read before the session is replaced and written back after it, so that the second start
    // knows the notice was shown, as on the same device.
    const bool popped = OptionsHelper::HasPopBetaDialog();
    NewSession();
    OptionsHelper::SetHasPopBetaDialog(popped);
    ScriptedServer again;
    again.Script("loginPost", {200, LoginReply(1, 0)});
    ASSERT_TRUE(Login(again.Url()));
    // The flag follows the reply on every start; it is only the notice that is held back by the
    // stored mark.
    EXPECT_TRUE(gate->IsBeta());
    EXPECT_FALSE(Open("BetaDialog")) << "once per device";

    NewSession();
    ScriptedServer released;
    released.Script("loginPost", {200, LoginReply(0, 0)});
    ASSERT_TRUE(Login(released.Url()));
    EXPECT_FALSE(gate->IsBeta());
    EXPECT_FALSE(Open("BetaDialog"));
    // The check for a first entry into the release game is asked for when the reply says beta 0,
    // and not when it says 1.
    EXPECT_TRUE(gate->NeedDelayCheckFirstEnterReleaseGame);
}

TEST_F(LoginGateTest, OfflineTheGateIsOpenAndNothingIsSent) {
    engine::GameObject* services = world->CreateObject("HostServices");
    // Set before the login component is added and before any frame runs, so the gate finds the
    // offline setting on its first run.
    services->AddComponent<Common::DonotDestroy>()->m_IgnoreAndroid = true;
    NetChecker* offline = services->AddComponent<NetChecker>();
    Frames(3);
    EXPECT_TRUE(offline->loginSuccess);
    EXPECT_FALSE(offline->IsBeta());
    offline->Upload(false);
    // Upload() counts its calls even when offline. The data version stays 0, so a call that sends
    // nothing does not pass for a newer save.
    EXPECT_EQ(offline->UploadCount(), 1);
    EXPECT_EQ(OptionsHelper::DataVersion(), 0);
    // The statistics keep this apart from a login confirmed by the server, which reads "success",
    // although the gate is open in both cases.
    EXPECT_EQ(offline->GetStats().login, "offline");
}

}  // namespace
