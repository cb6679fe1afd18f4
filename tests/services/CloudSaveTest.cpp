// The cloud save through a whole start of the game against a scripted
// server: versions, a bad server copy, the one-time wipe.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSession.h"
#include "core/LocalDataManager.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "engine/io/DeviceIdentity.h"
#include "engine/io/PreferencesStore.h"
#include "engine/io/TempDataFolder.h"
#include "engine/net/LoopbackHttpServer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"
#include "services/NetChecker.h"
#include "services/OnlineTestSupport.h"
#include "support/ScriptedServer.h"
#include "support/TestSession.h"

namespace {

using Common::NetChecker;
using nlohmann::json;
using test_support::ScriptedServer;

// Starts the whole game again and again on one data folder while a scripted server plays the cloud
// side. A test first makes a local profile offline, then sets the local version, scripts the login
// reply and starts again; what counts is which copy wins, which version number is left and what
// gets uploaded. The folder carries state from one start to the next, while the session is torn
// down in between. One test skips the login and hands bad copies to the net checker directly.
class CloudSaveTest : public ::testing::Test {
protected:
    /// Starts the game from its first scene (a returning player) and runs until the menu is up.
    void Start(const std::string& url) {
        // The old session must be gone before its successor is built on the same data folder.
        session.reset();
        // A static setting, so it is written before the session is created and its net checker can
        // read it.
        NetChecker::Configured = {url, onlinetest::kTimeOutMs, onlinetest::kTimeOutMs};
        app::GameSession::Options o;
        o.resourceDir = SIDESTUNT_RESOURCE_DIR;
        o.dataDir = data.Path().string();
        o.audio = std::nullopt;
        o.particles = false;
        o.physics = false;
        session = std::make_unique<app::GameSession>(o);
        if (LocalDataManager::Instance) LocalDataManager::Instance->SetIsFirstStart(false);
        for (int i = 0; i < 30; ++i) Frame();
        // The result is not checked here: if the manager never appears, Start still returns, and a
        // test that goes on to use Instance has to allow for that.
        engine::test::PumpUntil([&] { Frame(); }, [] { return PlayfabDataManager::Instance != nullptr; });
        for (int i = 0; i < 10; ++i) Frame();
    }
    void Frame() { session->World().Tick(engine::FrameLoop::HeadlessFrameSeconds); }
    // A missing file gives an empty string, so a caller comparing contents should first make sure
    // there are some.
    std::string SaveBytes() const {
        std::ifstream in(data / "data.dat", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    /// A first, offline start leaves a profile with some coins.
    void MakeLocalProfile(int coins) {
        // An empty address means no server, so this start is offline.
        Start("");
        PlayfabDataManager::Instance->SetCoins(coins);
        // The frames run between setting the coins and ending the session, so saving left to a
        // later frame still takes place.
        for (int i = 0; i < 3; ++i) Frame();
        session.reset();
    }

    // Declared before the session and so destroyed after it; it also outlives each restart within
    // a test.
    engine::test::TempDataFolder data;
    std::unique_ptr<app::GameSession> session;
};

// A server save with the release mark hasEnteredReleaseGame in PlayerData, which protects it from
// the wipe. It has no ColumnsUnlocked member, which a test uses to see what a missing optional
// becomes.
json Copy(int coins) {
    return {{"EventId", 2},
            {"EventUserDataIndex0", 1},
            {"EventUserDataIndex1", 1},
            {"EventUserDataIndex2", 1},
            {"HasUnlockCupTutorialShowed", true},
            {"HasUnlockEventTutorialShowed", true},
            {"HasUnlockEndlessTutorialShowed", false},
            {"HasUpgradeTutorialShowed", true},
            {"HasReviveTutorialShowed", false},
            {"snapShot",
             {{"Coins", coins},
              {"Gems", 3},
              {"TimeStamp", "02/01/2027 10:00:00"},
              {"PlayerData", {{"hasEnteredReleaseGame", true}}},
              {"PlayerName", "远方"}}}};
}

// gameData may be any JSON value, so broken saves can be sent inside an otherwise valid login
// reply.
std::string Login(int version, const json& gameData) {
    return json{{"code", 100}, {"dbData", {{"beta", 0}, {"dataVersion", version}, {"gameData", gameData}}}}.dump();
}

TEST_F(CloudSaveTest, ANewerServerCopyReplacesTheLocalSaveAndTheMissingOptionalsAreZero) {
    MakeLocalProfile(10);
    // Set to 4 so that the 0 expected later shows the restore overwriting it, and not a value that
    // was zero all along.
    OptionsHelper::SetColumnsUnlocked(4);
    ScriptedServer server;
    // Version 9 is ahead of the local one, so the server's copy is taken.
    server.Script("loginPost", {200, Login(9, Copy(777))});
    OptionsHelper::SetLoginUserId(engine::DeviceIdentity::UniqueIdentifier());
    Start(server.Url());
    ASSERT_NE(PlayfabDataManager::Instance, nullptr);
    EXPECT_EQ(PlayfabDataManager::Instance->Coins(), 777);
    EXPECT_EQ(OptionsHelper::DataVersion(), 9);
    EXPECT_EQ(OptionsHelper::EventId(), 2);
    EXPECT_EQ(OptionsHelper::ColumnsUnlocked(), 0);
    EXPECT_TRUE(NetChecker::Instance->GetStats().restored);
    EXPECT_FALSE(NetChecker::Instance->GetStats().wiped) << "the copy carries the release mark";
}

TEST_F(CloudSaveTest, ABadServerCopyLeavesTheSaveByteIdentical) {
    // Each bad copy starts from a good one and breaks a single thing, so a refusal can be put down
    // to that one fault.
    json missing = Copy(1);
    missing.erase("EventId");
    json wrongType = Copy(1);
    wrongType["snapShot"]["Coins"] = "many";
    json snapshotMember = Copy(1);
    snapshotMember["snapShot"].erase("PlayerName");
    json huge = Copy(1);
    huge["snapShot"]["PlayerName"] = std::string(2u << 20, 'x');
    struct Case {
        const char* name;
        json gameData;
    };
    // The not-JSON case passes a string, so gameData holds text where an object belongs, and the
    // text itself doesn't parse either.
    const Case cases[] = {{"a member missing", missing},
                          {"a wrong type", wrongType},
                          {"a snapshot member missing", snapshotMember},
                          {"not JSON", "{\"EventId\": 2, "},
                          {"2 MiB", huge}};
    MakeLocalProfile(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, because the refusal in the previous one left the version at 9.
        OptionsHelper::SetDataVersion(3);
        OptionsHelper::SetEventId(5);
        const std::string before = SaveBytes();
        // Two empty strings would compare equal and make the byte check below meaningless.
        ASSERT_FALSE(before.empty());
        // The save store as the profile load finds it, and the gate holding the login's copy.
        session = std::make_unique<app::GameSession>(test_support::TestSession{});
        engine::GameObject* object = session->World().CreateObject("Services");
        object->AddComponent<LocalDataManager>();
        NetChecker* gate = object->AddComponent<NetChecker>();
        // Stands in for a login reply. Version 8 is ahead of the local 3, so the copy would win on
        // version alone and must be refused for its contents; the local version then becomes 8 + 1
        // = 9.
        gate->m_OverLapData = {{"beta", 0}, {"dataVersion", 8}, {"gameData", c.gameData}};
        gate->NeedDelayOverlap = true;
        EXPECT_FALSE(gate->CheckOverlapData());
        EXPECT_EQ(SaveBytes(), before);
        EXPECT_EQ(OptionsHelper::EventId(), 5);
        // The local version passes the server's, so the next upload replaces the bad copy; one is due at once.
        EXPECT_EQ(OptionsHelper::DataVersion(), 9);
        EXPECT_TRUE(gate->NeedDelayUpload);
        EXPECT_FALSE(gate->GetStats().restored);
        // Without this, the next make_unique would build a new session while the old one was still
        // alive, since the assignment destroys the old one last.
        session.reset();
    }
}

TEST_F(CloudSaveTest, AfterABadCopyTheStartKeepsTheLocalProfileAndUploadsIt) {
    MakeLocalProfile(10);
    OptionsHelper::SetLoginUserId(engine::DeviceIdentity::UniqueIdentifier());
    OptionsHelper::SetDataVersion(3);
    json bad = Copy(1);
    // Gems must be a whole number, so 2.5 makes the entire copy unusable and not just this member.
    bad["snapShot"]["Gems"] = 2.5;
    ScriptedServer server;
    server.Script("loginPost", {200, Login(8, bad)});
    Start(server.Url());
    EXPECT_EQ(PlayfabDataManager::Instance->Coins(), 10);
    ASSERT_TRUE(engine::test::PumpUntil([&] { Frame(); }, [&] { return !server.Bodies("uploadGameData").empty(); }));
    const json upload = json::parse(server.Bodies("uploadGameData")[0]);
    // The version goes up twice: refusing the server's 8 lifts the local 3 to 9, and the upload
    // itself adds one more.
    EXPECT_EQ(upload["dataVersion"], 10);
    EXPECT_EQ(upload["gameData"]["snapShot"]["Coins"], 10);
}

TEST_F(CloudSaveTest, EveryUploadRaisesTheVersionFirstEvenWhenItFails) {
    ScriptedServer server;
    // The server reports the same version as the local one set below, so there is nothing to
    // restore and the count starts from 4.
    server.Script("loginPost", {200, Login(4, json::object())});
    MakeLocalProfile(5);
    OptionsHelper::SetLoginUserId(engine::DeviceIdentity::UniqueIdentifier());
    OptionsHelper::SetDataVersion(4);
    Start(server.Url());
    server.Script("uploadGameData", {500, "down"});
    NetChecker::Instance->Upload(false);
    // Checked before a frame has run, so the new version is stored when the upload starts, not
    // when the reply arrives.
    EXPECT_EQ(OptionsHelper::DataVersion(), 5);
    // The failure has to be counted before the second upload begins, so the two requests don't
    // overlap.
    ASSERT_TRUE(
        engine::test::PumpUntil([&] { Frame(); }, [] { return NetChecker::Instance->GetStats().failures == 1; }));
    server.Script("uploadGameData", {200, R"({"code":100})"});
    NetChecker::Instance->Upload(false);
    ASSERT_TRUE(engine::test::PumpUntil([&] { Frame(); }, [&] { return server.Bodies("uploadGameData").size() == 2; }));
    const auto bodies = server.Bodies("uploadGameData");
    // The failed upload used up 5 and the retry goes out as 6: a number once sent is not used
    // again, even if the server never accepted it.
    EXPECT_EQ(json::parse(bodies[0])["dataVersion"], 5);
    EXPECT_EQ(json::parse(bodies[1])["dataVersion"], 6);
    EXPECT_EQ(json::parse(bodies[1])["clearOrder"], 0);
    EXPECT_EQ(OptionsHelper::DataVersion(), 6);
}

TEST_F(CloudSaveTest, TheWipeSparesOurOwnProgressAndMeetsAnUnmarkedCopyOnce) {
    // An offline player who connects to a released server keeps everything.
    MakeLocalProfile(40);
    ScriptedServer server;
    // Version 0 with an empty save is what a server answers for a player it doesn't know.
    server.Script("loginPost", {200, Login(0, json::object())});
    Start(server.Url());
    EXPECT_EQ(PlayfabDataManager::Instance->Coins(), 40);
    EXPECT_FALSE(NetChecker::Instance->GetStats().wiped);
    EXPECT_TRUE(server.Bodies("uploadGameData").empty());
    session.reset();

    // A server copy without the mark (from a closed beta) is wiped, once, and uploaded with clearOrder 1.
    json beta = Copy(900);
    // Emptying PlayerData takes the release mark away and leaves the rest of the copy valid.
    beta["snapShot"]["PlayerData"] = json::object();
    ScriptedServer released;
    // Version 50 is ahead of the local save, so the unmarked copy is taken first and then wiped.
    released.Script("loginPost", {200, Login(50, beta)});
    Start(released.Url());
    EXPECT_TRUE(NetChecker::Instance->GetStats().wiped);
    // Zero shows that neither the server's 900 coins nor the local 40 survive the wipe.
    EXPECT_EQ(PlayfabDataManager::Instance->Coins(), 0);
    EXPECT_FALSE(OptionsHelper::LoginUserId().empty()) << "the wipe keeps the login id";
    ASSERT_TRUE(engine::test::PumpUntil([&] { Frame(); }, [&] { return !released.Bodies("uploadGameData").empty(); }));
    EXPECT_EQ(json::parse(released.Bodies("uploadGameData")[0])["clearOrder"], 1);
    session.reset();

    ScriptedServer later;
    // Offers the version the wipe left behind and no save, so nothing is restored and a second
    // wipe could come just from the local profile.
    later.Script("loginPost", {200, Login(OptionsHelper::DataVersion(), json::object())});
    Start(later.Url());
    EXPECT_FALSE(NetChecker::Instance->GetStats().wiped);
}

}  // namespace
