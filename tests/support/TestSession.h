#pragma once

// Game sessions for tests: headless and silent over the game's real
// resources, with only the systems a test asks for. Tests that build their
// own objects start an empty world; tests of the running game start from the
// start-up scene (StartedGame). The session's end puts back every static the
// test changed. SIDESTUNT_RESOURCE_DIR comes from the test target.
#include <cstdint>
#include <optional>
#include <string>

#include "app/GameSession.h"

namespace test_support {

struct TestSession {
    /// The scene to start from; "" for an empty world.
    std::string scene{};
    bool physics = false;
    bool assets = true;
    /// A sound system without a device (state only), or none.
    bool audio = false;
    bool particles = false;
    /// The data folder; "" keeps the one the test has set (a TempDataFolder).
    std::string dataDir{};
    std::optional<std::uint32_t> seed{};

    operator app::GameSession::Options() const {
        app::GameSession::Options o;
        o.display = app::GameSession::Display::Headless;
        o.resourceDir = SIDESTUNT_RESOURCE_DIR;
        o.scene = scene;
        o.physics = physics;
        o.assets = assets;
        o.audio = audio ? std::optional(engine::AudioOutput::None) : std::nullopt;
        o.particles = particles;
        o.dataDir = dataDir;
        o.seed = seed;
        return o;
    }
};

}  // namespace test_support
