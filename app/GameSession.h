#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/AssetDatabase.h"
#include "engine/particles/ParticleSystemManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace app {

/// One running game: the world with its asset database, sound, particles
/// and physics, started from the first scene of the build list. The game
/// executable, the benchmarks and the tests start the game the same way.
class GameSession {
public:
    /// Null (with the reason) when the first scene cannot be loaded.
    static std::unique_ptr<GameSession> Start(const std::string& resourceDir, engine::AudioOutput audio,
                                              std::string& error);

    engine::World& World() { return world_; }
    engine::AssetDatabase& Assets() { return assets_; }

private:
    GameSession(const std::string& resourceDir, engine::AudioOutput audio);

    engine::World world_;
    engine::AssetDatabase assets_;
    engine::AudioSystem audio_;
    engine::ParticleSystemManager particles_;
    engine::PhysicsWorld physics_;
};

}  // namespace app
