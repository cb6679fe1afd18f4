#pragma once

// A data folder as a returning player leaves it, for tests that start the
// game on it: the first start done, columns of the level map opened, stars
// on levels, a wallet, the selected level and the unlock spotlights' flags.
// Written by a game session of its own, so the files are the game's own.
// SIDESTUNT_RESOURCE_DIR comes from the test target.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "core/Car.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"

namespace test_support {

struct MenuSave {
    int columnsUnlocked = 0;
    int currentLevel = 0;
    int coins = 0;
    int gems = 0;
    int xp = 0;
    /// (global order number, stars)
    std::vector<std::pair<int, int>> stars{{0, 3}};
    /// The cups', events' and endless spotlights count as shown.
    bool unlockSpotlightsShown = true;
    /// (car, bought upgrade level)
    std::vector<std::pair<Car, int>> carLevels;

    void WriteTo(const std::filesystem::path& folder) const {
        app::GameSession::Options options;
        options.resourceDir = SIDESTUNT_RESOURCE_DIR;
        options.dataDir = folder.string();
        options.display = app::GameSession::Display::Headless;
        options.audio = std::nullopt;
        options.particles = false;
        options.physics = false;
        app::GameSession session(options);
        LocalDataManager::Instance->SetIsFirstStart(false);
        Frames(session, 20);
        OptionsHelper::SetColumnsUnlocked(columnsUnlocked);
        OptionsHelper::SetCurrentGlobalOrderNumber(currentLevel);
        OptionsHelper::SetHasUnlockCupTutorialShowed(unlockSpotlightsShown);
        OptionsHelper::SetHasUnlockEventTutorialShowed(unlockSpotlightsShown);
        OptionsHelper::SetHasUnlockEndlessTutorialShowed(unlockSpotlightsShown);
        PlayfabDataManager& profile = *PlayfabDataManager::Instance;
        profile.SetCoins(coins);
        profile.SetGems(gems);
        profile.PlayerData.XpData.XP = xp;
        for (const auto& [gon, count] : stars)
            profile.PlayerData.LevelData[std::to_string(LevelDataManager::Instance->GetIndex(gon))].stars = count;
        for (const auto& [car, level] : carLevels) profile.PlayerData.CarLevelData[car] = level;
        profile.SavePlayfabdataLocally();
        Frames(session, 2);
    }

private:
    static void Frames(app::GameSession& session, int n) {
        for (int i = 0; i < n; ++i) session.World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
};

}  // namespace test_support
