// The save of a real run against every one-byte change: a player wins a
// level, plays on, and then any single byte of the save file (or of its
// checksum file) changes. Each change is caught by the checksum (CRC-32 sees
// every change within 32 consecutive bits) or does no harm, the previous good
// save comes back, and the won level's record is in it.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "core/SnapShot.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileChecksum.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "support/StartedGame.h"
#include "vehicles/CarController.h"

namespace leveltest {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::string bytes, error;
    EXPECT_EQ(engine::AtomicFile::Read(path, LocalDataManager::MaxFileBytes, bytes, error),
              engine::AtomicFile::ReadStatus::Ok)
        << error;
    return bytes;
}

void Write(const fs::path& path, const std::string& bytes) {
    std::string error;
    ASSERT_TRUE(engine::AtomicFile::Write(path, bytes, error)) << error;
}

/// The stars of the level with this stable index in a save stream's snapshot; -1 when it has none.
int StarsIn(const std::optional<std::string>& snapshotJson, const std::string& index) {
    if (!snapshotJson) return -1;
    const auto snapshot = SnapShot::FromJson(*snapshotJson);
    if (!snapshot) return -1;
    const auto it = snapshot->PlayerData.LevelData.find(index);
    return it == snapshot->PlayerData.LevelData.end() ? -1 : it->second.stars;
}

struct RealSave {
    std::string bytes, sum, previous, previousSum;
    std::string index;
    int stars = 0;
};

/// A run that wins level 0, then changes the wallet (one more save), as a player who plays on.
RealSave WinAndPlayOn() {
    RealSave save;
    test_support::StartedGame game(true);
    LevelController* level = LevelController::Instance;
    GameManager::Instance->LoadLevel(0);
    for (int i = 0; i < 120 && !(level->PlayerCar && level->gameState == GameState::NotStarted); ++i) game.Frames(1);
    EXPECT_TRUE(level->PlayerCar);
    level->StartImmediately();
    level->GameTime = 20;
    level->SetGoalReached(level->PlayerCar.Get(), false);
    game.Frames(2);
    save.index = std::to_string(LevelDataManager::Instance->GetIndex(0));
    save.stars = PlayfabDataManager::Instance->PlayerData.LevelData[save.index].stars;
    PlayfabDataManager::Instance->SetCoins(PlayfabDataManager::Instance->Coins() + 1);
    game.Frames(2);
    const fs::path folder = game.data.Path();
    game.session.reset();
    save.bytes = Read(folder / "data.dat");
    save.sum = Read(folder / "data.dat.sum");
    save.previous = Read(folder / "data.dat.prev");
    save.previousSum = Read(folder / "data.dat.prev.sum");
    return save;
}

TEST(SaveDamageTest, EveryOneByteChangeIsCaughtAndThePreviousGoodSaveKeepsTheWonLevel) {
    const RealSave save = WinAndPlayOn();
    ASSERT_GT(save.stars, 0);
    ASSERT_GT(save.bytes.size(), 1000u) << "a save with a profile snapshot";
    std::string error;
    ASSERT_EQ(engine::FileChecksum::Encode(save.bytes), save.sum);
    ASSERT_EQ(engine::FileChecksum::Encode(save.previous), save.previousSum);
    const auto previous = LocalDataManager::SerializableData::FromBytes(save.previous, error);
    ASSERT_TRUE(previous) << error;
    std::optional<std::string> previousSnapshot;
    for (std::size_t i = 0; i < previous->Keys.size(); ++i) {
        if (previous->Keys[i] == LocalDataManager::SNAPSHOT_KEY()) previousSnapshot = previous->Values[i];
    }
    ASSERT_EQ(StarsIn(previousSnapshot, save.index), save.stars) << "the previous good save holds the win";

    // Thousands of starts, each writing its files durably: on a memory file system when there is one.
    const char* tmp = std::getenv("TMPDIR");
    const std::string oldTmp = tmp ? tmp : "";
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec)) ::setenv("TMPDIR", "/dev/shm", 1);
    engine::test::TempDataFolder scratch;
    if (tmp) {
        ::setenv("TMPDIR", oldTmp.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    const auto startOn = [&](const std::string& bytes, const std::string& sum) {
        for (const auto& name : scratch.Files()) fs::remove_all(scratch / name);
        Write(scratch / "data.dat", bytes);
        Write(scratch / "data.dat.sum", sum);
        Write(scratch / "data.dat.prev", save.previous);
        Write(scratch / "data.dat.prev.sum", save.previousSum);
    };
    int detected = 0;
    for (std::size_t at = 0; at < save.bytes.size(); ++at) {
        std::string changed = save.bytes;
        changed[at] = static_cast<char>(changed[at] ^ 0xFF);
        startOn(changed, save.sum);
        engine::LogCapture log;
        engine::World world;
        auto* store = engine::GameObject::Create("Store")->AddComponent<LocalDataManager>();
        const bool restored = log.Contains("restored from the previous good save", engine::LogLevel::Error);
        detected += restored;
        ASSERT_TRUE(restored) << "byte " << at;
        ASSERT_EQ(StarsIn(store->SnapshotJson(), save.index), save.stars) << "byte " << at;
        ASSERT_EQ(Read(scratch / "data.dat"), save.previous) << "byte " << at;
    }
    EXPECT_EQ(detected, static_cast<int>(save.bytes.size()));

    // A changed checksum file costs at most the newest save: the won level stays either way.
    for (std::size_t at = 0; at < save.sum.size(); ++at) {
        std::string changed = save.sum;
        changed[at] = static_cast<char>(changed[at] ^ 0xFF);
        startOn(save.bytes, changed);
        engine::World world;
        auto* store = engine::GameObject::Create("Store")->AddComponent<LocalDataManager>();
        ASSERT_EQ(StarsIn(store->SnapshotJson(), save.index), save.stars) << "checksum byte " << at;
    }
}

}  // namespace
}  // namespace leveltest
