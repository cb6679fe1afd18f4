#pragma once

// The game started headless over its real resources, as a returning player,
// twenty frames past the start-up scene: the base of tests that drive the game
// manager, the menus and the levels. SIDESTUNT_RESOURCE_DIR comes from the
// test target.
#include <memory>
#include <optional>

#include "app/GameSession.h"
#include "core/LocalDataManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"

namespace test_support {

class StartedGame {
public:
    /// Without physics unless asked: most of what these tests drive stands still.
    /// `debug` adds the developer tools, as --debug does; silent unless `audio` names an output.
    explicit StartedGame(bool physics = false, bool debug = false,
                         std::optional<engine::AudioOutput> audio = std::nullopt) {
        app::GameSession::Options options;
        options.resourceDir = SIDESTUNT_RESOURCE_DIR;
        options.dataDir = data.Path().string();
        options.audio = audio;
        options.particles = false;
        options.physics = physics;
        options.debug = debug;
        session = std::make_unique<app::GameSession>(options);
        world = &session->World();
        assets = session->Assets();
        LocalDataManager::Instance->SetIsFirstStart(false);
        Frames(20);
    }
    StartedGame(const StartedGame&) = delete;
    StartedGame& operator=(const StartedGame&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }

    engine::test::TempDataFolder data;
    std::unique_ptr<app::GameSession> session;
    engine::World* world = nullptr;
    engine::AssetDatabase* assets = nullptr;
};

}  // namespace test_support
