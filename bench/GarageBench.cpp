// The garage's first showing of each of its 31 cars: every model is loaded
// and made when it is first shown and then kept. Counters: the longest frame
// of the walk (milliseconds; a frame over 16 ms would be a visible hitch),
// the longest of the frames that read a car template and of those that made
// the shown car's model (the garage keeps the two in different frames), and
// the heap the 31 kept models hold (megabytes, glibc's in-use bytes).
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <stdlib.h>
#include <string>

#include "app/GameSession.h"
#include "core/AssetReferenceManager.h"
#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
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
        double longest = 0, longestRead = 0, longestMade = 0;
        // One frame, timed; what it did: read a car template, made the shown car's model.
        auto timedTick = [&](bool click) {
            const engine::GameObject* shown = click ? nullptr : garage.ShownModel();
            const auto t0 = std::chrono::steady_clock::now();
            // A click is handled inside a frame: it is timed with the tick after it.
            if (click) garage.OnNextCarClicked();
            tick();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            longest = std::max(longest, ms);
            // The count is of frames completed, the tick just timed among them.
            if (AssetReferenceManager::Instance->LastLoadFrame() == engine::Time::FrameCount() - 1)
                longestRead = std::max(longestRead, ms);
            if (!shown && garage.ShownModel()) longestMade = std::max(longestMade, ms);
        };
        for (int n = 1; n < GarageUI::kCarCount; ++n) {
            timedTick(true);
            for (int i = 0; i < 600 && (garage.IsLoadingCar || !garage.ShownModel()); ++i) timedTick(false);
            timedTick(false);  // the first frame with the new car on the spot
        }
        const std::size_t after = mallinfo2().uordblks;
        state.counters["longestFrameMs"] = longest;
        state.counters["longestReadFrameMs"] = longestRead;
        state.counters["longestModelFrameMs"] = longestMade;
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
