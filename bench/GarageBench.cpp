// The garage's first showing of each of its 31 cars: every model is loaded
// and made when it is first shown and then kept. Counters: the longest frame
// of the walk (milliseconds; a frame over 16 ms would be a visible hitch),
// and the heap the 31 kept models hold (megabytes, glibc's in-use bytes).
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <stdlib.h>
#include <string>

#include "app/GameSession.h"
#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"
#include "garage/GarageUI.h"

namespace {

std::string FreshDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sidestunt-garage-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

void BM_GarageFirstShowingOfEveryCar(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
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
        state.ResumeTiming();

        const std::size_t before = mallinfo2().uordblks;
        double longest = 0;
        for (int n = 1; n < GarageUI::kCarCount; ++n) {
            garage.OnNextCarClicked();
            for (int i = 0; i < 600 && (garage.IsLoadingCar || !garage.ShownModel()); ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                tick();
                longest = std::max(
                    longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
            const auto t0 = std::chrono::steady_clock::now();
            tick();  // the first frame with the new car on the spot
            longest = std::max(
                longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        const std::size_t after = mallinfo2().uordblks;
        state.counters["longestFrameMs"] = longest;
        state.counters["modelsMB"] = (static_cast<double>(after) - static_cast<double>(before)) / (1024.0 * 1024.0);

        state.PauseTiming();
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GarageFirstShowingOfEveryCar)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
