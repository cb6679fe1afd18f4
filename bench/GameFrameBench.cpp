// The whole game in a window: one rendered frame of the first level at
// 1280x720 (with the draw calls it takes), and the time from start to the
// first playable frame (the level's car in, waiting for the first input).
// Needs a display; under CI run it with xvfb-run.
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>

#include "app/GameSession.h"
#include "engine/render/GlWindow.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"

namespace {

std::string FreshDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sidestunt-frame-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

bool Playable() {
    const LevelController* level = LevelController::Instance;
    return level && level->PlayerCar && level->gameState == GameState::NotStarted;
}

/// A first start goes straight into the first level.
std::unique_ptr<app::GameSession> StartToFirstLevel(const std::string& folder, int& frames,
                                                    app::GameSession::Display display) {
    app::GameSession::Options options;
    options.display = display;
    options.showWindow = false;
    options.audio = engine::AudioOutput::None;
    options.dataDir = folder;
    auto session = std::make_unique<app::GameSession>(options);
    frames = 0;
    while (session->Started() && frames < 600 && !Playable()) {
        session->World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
        ++frames;
    }
    return session;
}

void BM_StartToFirstPlayableFrame(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        const std::string folder = FreshDataFolder();
        auto session = StartToFirstLevel(folder, frames, app::GameSession::Display::Headless);
        if (!Playable()) state.SkipWithError("the first level never became playable");
        state.PauseTiming();
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartToFirstPlayableFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RenderedFrameOfFirstLevel(benchmark::State& state) {
    const std::string folder = FreshDataFolder();
    int frames = 0;
    auto session = StartToFirstLevel(folder, frames, app::GameSession::Display::Window);
    if (session->Failed() == app::GameSession::Failure::NoWindow) {
        state.SkipWithError(session->Error().c_str());
        return;
    }
    if (!Playable()) {
        state.SkipWithError("the first level never became playable");
        return;
    }
    engine::World& world = session->World();
    int drawCalls = 0;
    for (auto _ : state) {
        world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
        drawCalls = session->Draw();
        session->Window()->Swap();
    }
    state.counters["drawCalls"] = drawCalls;
    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_RenderedFrameOfFirstLevel)->Unit(benchmark::kMillisecond);

}  // namespace
