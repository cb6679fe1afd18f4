// The car photo renderer in the running game (level 0, 1280x720, a hidden
// window). One photo is the world's tick of the frame that takes it (the
// copy of the car placed, rendered at 342x256, read back, destroyed) beside
// the same tick without one; the window's own drawing of each frame runs
// untimed. Then whole frames (tick, draw, show): the one right after a
// photo against any other, so a photo stalls only its own frame. Needs a
// display; under CI run it with xvfb-run.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>

#include "app/GameSession.h"
#include "core/TakeCarPhoto.h"
#include "engine/render/GlWindow.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/ui/Sprite.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"

namespace {

struct Game {
    std::string folder;
    std::unique_ptr<app::GameSession> session;

    Game() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sidestunt-photo-XXXXXX").string();
        folder = mkdtemp(pattern.data()) ? pattern : std::string();
        app::GameSession::Options options;
        options.display = app::GameSession::Display::Window;
        options.showWindow = false;
        options.audio = engine::AudioOutput::None;
        options.dataDir = folder;
        options.seed = 1;
        session = std::make_unique<app::GameSession>(options);
        // A first start goes straight into level 0; wait for its car.
        for (int i = 0; i < 600 && session->Started() && !Playable(); ++i) Frame();
    }
    ~Game() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    static bool Playable() {
        const LevelController* level = LevelController::Instance;
        return level && level->PlayerCar && TakeCarPhoto::Instance;
    }
    /// A whole frame: the world's tick, then drawing and showing it.
    void Frame() {
        session->World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
        Show();
    }
    void Show() {
        session->Draw();
        session->Window()->Swap();
    }
    /// Asks for a photo; true when it came within this one frame.
    bool PhotoFrame() {
        bool got = false;
        TakeCarPhoto::Instance->TakePhoto(Car::Camaro, {},
                                          [&](std::shared_ptr<engine::Sprite> p) { got = p != nullptr; });
        Frame();
        return got;
    }
    bool Ready(benchmark::State& state) {
        if (session->Failed() == app::GameSession::Failure::NoWindow) {
            state.SkipWithError(session->Error().c_str());
            return false;
        }
        if (!Playable()) {
            state.SkipWithError("level 0 never became playable");
            return false;
        }
        // The car's template is cached by the first photo, as it is once the menus have loaded it.
        PhotoFrame();
        return true;
    }
};

void BM_Photo(benchmark::State& state) {
    Game game;
    if (!game.Ready(state)) return;
    int missed = 0;
    for (auto _ : state) {
        bool got = false;
        TakeCarPhoto::Instance->TakePhoto(Car::Camaro, {},
                                          [&](std::shared_ptr<engine::Sprite> p) { got = p != nullptr; });
        game.session->World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
        state.PauseTiming();
        missed += !got;
        game.Show();
        state.ResumeTiming();
    }
    state.counters["photosMissed"] = missed;
}
BENCHMARK(BM_Photo)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_TickWithoutPhoto(benchmark::State& state) {
    Game game;
    if (!game.Ready(state)) return;
    for (auto _ : state) {
        game.session->World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
        state.PauseTiming();
        game.Show();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TickWithoutPhoto)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_FrameWithoutPhoto(benchmark::State& state) {
    Game game;
    if (!game.Ready(state)) return;
    for (auto _ : state) game.Frame();
}
BENCHMARK(BM_FrameWithoutPhoto)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_FrameAfterPhoto(benchmark::State& state) {
    Game game;
    if (!game.Ready(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        game.PhotoFrame();
        state.ResumeTiming();
        game.Frame();
    }
}
BENCHMARK(BM_FrameAfterPhoto)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
