#pragma once

// The game started headless over its real resources, as a returning player,
// twenty frames past the start-up scene: the base of tests that drive the game
// manager, the menus and the levels. SIDESTUNT_RESOURCE_DIR comes from the
// test target.
#include <memory>

#include "app/GameClasses.h"
#include "core/LocalDataManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"

namespace test_support {

class StartedGame {
public:
    StartedGame() {
        GameClasses::Register();
        world = std::make_unique<engine::World>();
        assets = std::make_unique<engine::AssetDatabase>(*world, SIDESTUNT_RESOURCE_DIR);
        world->Scenes().SetSource(std::make_unique<engine::JsonSceneSource>(SIDESTUNT_RESOURCE_DIR));
        world->Scenes().LoadScene("Startup");
        LocalDataManager::Instance->SetIsFirstStart(false);
        Frames(20);
    }
    ~StartedGame() {
        assets.reset();  // a database goes before its world
        world.reset();
    }
    StartedGame(const StartedGame&) = delete;
    StartedGame& operator=(const StartedGame&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }

    engine::test::TempDataFolder data;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::AssetDatabase> assets;
};

}  // namespace test_support
