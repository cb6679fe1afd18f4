// The custom player id over starts of the game: it comes from the save
// store, else from the device's identifier, and a stored empty id takes the
// device's identifier once, for good.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/LocalDataManager.h"
#include "core/PlayerDataManager.h"
#include "engine/io/DeviceIdentity.h"
#include "engine/io/PreferencesStore.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/TestSession.h"

namespace {

class PlayerDataManagerTest : public ::testing::Test {
protected:
    /// A start of the game with a player-data manager placed in it; its custom id after its first frame.
    std::string Start(const std::function<void()>& beforeManager = {}) {
        session.reset();
        session = std::make_unique<app::GameSession>(test_support::TestSession{.scene = "Startup"});
        EXPECT_TRUE(session->Started()) << session->Error();
        Frames(20);
        if (beforeManager) beforeManager();
        engine::GameObject::Create("PlayerData")->AddComponent<PlayerDataManager>();
        Frames(2);
        return PlayerDataManager::Instance ? PlayerDataManager::Instance->CustomID : "<none>";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    std::string DeviceId() const { return engine::DeviceIdentity::UniqueIdentifier(data.Path()); }

    engine::test::TempDataFolder data;
    std::unique_ptr<app::GameSession> session;
};

TEST_F(PlayerDataManagerTest, TheIdStaysTheSameOverStartsAndAWipeOfThePreferences) {
    const std::string first = Start();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first, DeviceId());
    EXPECT_EQ(Start(), first);
    // The preferences hold neither the id nor the device's identifier.
    EXPECT_EQ(Start([] {
                  engine::PreferencesStore::Current().DeleteAll();
                  engine::PreferencesStore::Current().Save();
              }),
              first);
    EXPECT_EQ(PlayerDataManager::GetCusomID(), first);
}

TEST_F(PlayerDataManagerTest, AStoredIdIsKept) {
    Start([] { LocalDataManager::Instance->SetPlayfabCustomID("player-7"); });
    EXPECT_EQ(PlayerDataManager::Instance->CustomID, "player-7");
    EXPECT_EQ(Start(), "player-7");
}

TEST_F(PlayerDataManagerTest, AnEmptyStoredIdTakesTheDeviceIdOnce) {
    const std::string device = DeviceId();
    EXPECT_EQ(Start([] { LocalDataManager::Instance->SetPlayfabCustomID(""); }), device);
    EXPECT_EQ(LocalDataManager::Instance->GetStringFromData("dgdgfgqasxoa"), device) << "stored in the save";
    // Stored for good: without the device's identifier file the save still has it.
    session.reset();
    std::filesystem::remove(data / std::string(engine::DeviceIdentity::FileName));
    engine::DeviceIdentity::Reset();
    EXPECT_EQ(Start(), device);
    EXPECT_NE(DeviceId(), device) << "a new device identifier was drawn";
}

}  // namespace
