// The whole game: one rendered frame at 1280x720 (with the draw calls it
// takes) of the first level and of the busiest campaign level, one headless
// frame of each, and the time from start to the first playable frame (the
// level's car in, waiting for the first input). The rendered frames need a
// display; under CI run them with xvfb-run.
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>

#include "app/GameSession.h"
#include "core/GameManager.h"
#include "engine/math/Random.h"
#include "engine/render/GlWindow.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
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
std::unique_ptr<app::GameSession> StartToFirstLevel(const std::string& folder, int& frames) {
    engine::Application::SetPersistentDataPath(folder);
    std::string error;
    auto session = app::GameSession::Start(SIDESTUNT_RESOURCE_DIR, engine::AudioOutput::None, error);
    frames = 0;
    while (session && frames < 600 && !Playable()) {
        session->World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
        ++frames;
    }
    return session;
}

// The campaign level with the most draw calls a frame.
constexpr int kBusiestLevel = 16;
// Its benchmarks run this many frames from the moment its car is in: the
// countdown and the start of the race, the same frames every time.
constexpr int kBusiestLevelFrames = 600;

/// The game started and then moved on to `level`, its car in and waiting.
std::unique_ptr<app::GameSession> StartAtLevel(const std::string& folder, int level) {
    engine::Random::InitState(1);  // the opponents drive the same way each run
    int frames = 0;
    auto session = StartToFirstLevel(folder, frames);
    if (!session || !Playable() || level == 0) return session;
    GameManager::Instance->LoadLevel(level);
    // Loading lets go of the old level's car at once; wait for the new one's.
    for (frames = 0; frames < 600 && !Playable(); ++frames)
        session->World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
    return session;
}

void BM_StartToFirstPlayableFrame(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        const std::string folder = FreshDataFolder();
        auto session = StartToFirstLevel(folder, frames);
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

void RenderedFrames(benchmark::State& state, int level) {
    std::string error;
    auto window = engine::GlWindow::Open("bench", 1280, 720, error, false);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    engine::UiScreen::SetSize(1280, 720);
    const std::string folder = FreshDataFolder();
    auto session = StartAtLevel(folder, level);
    if (!Playable()) {
        state.SkipWithError("the level never became playable");
        return;
    }
    engine::World& world = session->World();
    engine::Renderer& renderer = window->GetRenderer();
    long long drawCalls = 0;
    for (auto _ : state) {
        world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
        renderer.BeginFrame(1280, 720);
        renderer.RenderWorld(world);
        if (const engine::UiSystem* ui = engine::UiSystem::TryOf(world)) renderer.DrawUi(ui->DrawList());
        drawCalls += renderer.Stats().drawCalls;
        window->Swap();
    }
    // Per frame, on average over the frames run.
    state.counters["drawCalls"] = static_cast<double>(drawCalls) / static_cast<double>(state.iterations());
    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void BM_RenderedFrameOfFirstLevel(benchmark::State& state) { RenderedFrames(state, 0); }
BENCHMARK(BM_RenderedFrameOfFirstLevel)->Unit(benchmark::kMillisecond);

void BM_RenderedFrameOfBusiestLevel(benchmark::State& state) { RenderedFrames(state, kBusiestLevel); }
BENCHMARK(BM_RenderedFrameOfBusiestLevel)->Unit(benchmark::kMillisecond)->Iterations(kBusiestLevelFrames);

/// A frame of the game without a window: everything but the drawing.
void BM_HeadlessFrame(benchmark::State& state) {
    const std::string folder = FreshDataFolder();
    auto session = StartAtLevel(folder, static_cast<int>(state.range(0)));
    if (!Playable()) {
        state.SkipWithError("the level never became playable");
        return;
    }
    engine::World& world = session->World();
    for (auto _ : state) world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessFrame)->Arg(kBusiestLevel)->Unit(benchmark::kMicrosecond)->Iterations(kBusiestLevelFrames);

}  // namespace
