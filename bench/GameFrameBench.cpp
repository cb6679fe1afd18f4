// The whole game: one rendered frame at 1280x720 (with the draw calls it
// takes) of the first level and of the busiest campaign level (also at 1920x1080), one headless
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
#include "engine/graphics/QualitySettings.h"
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
                                                    app::GameSession::Display display, int width = 1280,
                                                    int height = 720) {
    app::GameSession::Options options;
    options.display = display;
    options.width = width;
    options.height = height;
    options.showWindow = false;
    options.audio = engine::AudioOutput::None;
    options.dataDir = folder;
    options.seed = 1;  // the opponents drive the same way each run
    auto session = std::make_unique<app::GameSession>(options);
    frames = 0;
    while (session->Started() && frames < 600 && !Playable()) {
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
std::unique_ptr<app::GameSession> StartAtLevel(const std::string& folder, int level, app::GameSession::Display display,
                                               int width = 1280, int height = 720) {
    int frames = 0;
    auto session = StartToFirstLevel(folder, frames, display, width, height);
    if (!session->Started() || !Playable() || level == 0) return session;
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

void RenderedFrames(benchmark::State& state, int level, int quality = -1, int width = 1280, int height = 720) {
    const std::string folder = FreshDataFolder();
    auto session = StartAtLevel(folder, level, app::GameSession::Display::Window, width, height);
    if (session->Failed() == app::GameSession::Failure::NoWindow) {
        state.SkipWithError(session->Error().c_str());
        return;
    }
    if (!Playable()) {
        state.SkipWithError("the level never became playable");
        return;
    }
    // The quality level of the settings screen: 2 draws shadows, 0 goes without.
    if (quality >= 0) engine::QualitySettings::SetQualityLevel(quality);
    engine::World& world = session->World();
    long long drawCalls = 0;
    for (auto _ : state) {
        world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
        drawCalls += session->Draw();
        session->Window()->Swap();
    }
    // Per frame, on average over the frames run.
    state.counters["drawCalls"] = static_cast<double>(drawCalls) / static_cast<double>(state.iterations());
    state.counters["shadows"] = engine::QualitySettings::Shadows() ? 1 : 0;
    session.reset();
    engine::QualitySettings::Reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void BM_RenderedFrameOfFirstLevel(benchmark::State& state) { RenderedFrames(state, 0); }
BENCHMARK(BM_RenderedFrameOfFirstLevel)->Unit(benchmark::kMillisecond);

void BM_RenderedFrameOfBusiestLevel(benchmark::State& state) { RenderedFrames(state, kBusiestLevel); }
BENCHMARK(BM_RenderedFrameOfBusiestLevel)->Unit(benchmark::kMillisecond)->Iterations(kBusiestLevelFrames);

/// The busiest level at 1920x1080, the size the frame budget is set for.
void BM_RenderedFrameOfBusiestLevelFullHd(benchmark::State& state) {
    RenderedFrames(state, kBusiestLevel, -1, 1920, 1080);
}
// Fewer frames than the others: under a software renderer each one takes long.
BENCHMARK(BM_RenderedFrameOfBusiestLevelFullHd)->Unit(benchmark::kMillisecond)->Iterations(60);

/// The busiest level at the quality with shadows (2) and without (0).
void BM_RenderedFrameOfBusiestLevelAtQuality(benchmark::State& state) {
    RenderedFrames(state, kBusiestLevel, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_RenderedFrameOfBusiestLevelAtQuality)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kBusiestLevelFrames);

/// A frame of the game without a window: everything but the drawing.
void BM_HeadlessFrame(benchmark::State& state) {
    const std::string folder = FreshDataFolder();
    auto session = StartAtLevel(folder, static_cast<int>(state.range(0)), app::GameSession::Display::Headless);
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
