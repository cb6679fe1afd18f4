// A frame of the garage's touch handling with the longest zoom back-off: the
// camera has been pinched all the way in to the car's centre and the fingers
// spread once more, so it backs off from the car's colliders step by step.
// Counter: the sphere tests of the back-off (one per 0.1 of distance).
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>

#include "app/GameSession.h"
#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "engine/input/Input.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"
#include "garage/GarageUI.h"

namespace {

std::string FreshDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sidestunt-orbit-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

void BM_GarageTouchFrameWithLongestZoomBackOff(benchmark::State& state) {
    const std::string folder = FreshDataFolder();
    app::GameSession::Options options;
    options.display = app::GameSession::Display::Headless;
    options.audio = std::nullopt;
    options.particles = false;
    options.dataDir = folder;
    auto session = std::make_unique<app::GameSession>(options);
    engine::World& world = session->World();
    auto tick = [&] { world.Tick(engine::FrameLoop::HeadlessFrameSeconds); };
    LocalDataManager::Instance->SetIsFirstStart(false);
    for (int i = 0; i < 20; ++i) tick();
    GameManager::Instance->ToggleGarage(true);
    GarageUI& garage = *GarageUI::Instance;
    for (int i = 0; i < 600 && (garage.IsLoadingCar || !garage.ShownModel()); ++i) tick();
    for (int i = 0; i < 5; ++i) tick();
    // Two fingers far apart that spread further every frame.
    engine::Input::Reset();
    engine::Input::TouchDown(0, {100, 500});
    engine::Input::TouchDown(1, {1800, 500});
    const float dt = engine::FrameLoop::HeadlessFrameSeconds;
    int tests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Input::BeginFrame();
        engine::Input::TouchMove(0, {100, 500});
        engine::Input::TouchMove(1, {1800, 500});
        engine::Input::BeginFrame();
        engine::Input::TouchMove(0, {90, 500});
        engine::Input::TouchMove(1, {1810, 500});
        garage.zoomDistance = garage.length * garage.lengthFactor;
        garage.zoomStarted = true;
        state.ResumeTiming();
        garage.UpdateTouch(dt);
        tests = garage.lastZoomOverlapTests;
    }
    state.counters["sphereTests"] = tests;
    engine::Input::Reset();
    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_GarageTouchFrameWithLongestZoomBackOff)->Unit(benchmark::kMicrosecond);

}  // namespace
