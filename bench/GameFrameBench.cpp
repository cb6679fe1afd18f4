// The whole game: one rendered frame at 1280x720 (with the draw calls it
// takes) of the first level and of the busiest campaign level (also at 1920x1080), one headless
// frame of each, and the time from start to the first playable frame (the
// level's car in, waiting for the first input). The rendered frames need a
// display; under CI run them with xvfb-run.
#include <benchmark/benchmark.h>
#include <chrono>
#include <epoxy/gl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdlib.h>
#include <string>
#include <thread>

#include "app/GameSession.h"
#include "app/LevelLauncher.h"
#include "bench/ThreadCpu.h"
#include "core/GameManager.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/render/GlWindow.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/FrameProfile.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"
#include "vehicles/InputController.h"

namespace {

std::string FreshDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sidestunt-frame-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

bool Playable() {
    const LevelController* level = LevelController::Instance;
    return level && level->PlayerCar && level->gameState == GameState::NotStarted;
}

/// A windowed session whose level is playable; otherwise the benchmark is skipped, saying why.
bool ReadyToDraw(benchmark::State& state, const app::GameSession& session) {
    if (session.Failed() == app::GameSession::Failure::NoWindow) {
        state.SkipWithError(session.Error().c_str());
        return false;
    }
    if (!Playable()) {
        state.SkipWithError("the level never became playable");
        return false;
    }
    return true;
}

/// One frame drawn and shown, the driver's work on it finished: what a player waits for.
void DrawAndFinish(app::GameSession& session) {
    session.Draw();
    session.Window()->Swap();
    glFinish();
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

/// Closes a round's session and removes its data folder, outside the timed part.
void EndOutsideTiming(benchmark::State& state, std::unique_ptr<app::GameSession>& session, const std::string& folder) {
    state.PauseTiming();
    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    state.ResumeTiming();
}

void BM_StartToFirstPlayableFrame(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        const std::string folder = FreshDataFolder();
        auto session = StartToFirstLevel(folder, frames, app::GameSession::Display::Headless);
        if (!Playable()) state.SkipWithError("the first level never became playable");
        EndOutsideTiming(state, session, folder);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartToFirstPlayableFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The same in a window: the window opened, the frames run as the game runs them before it shows the level
/// (their UI's geometry built), and the first playable frame drawn, its textures uploaded.
void BM_StartToFirstPlayableFrameInWindow(benchmark::State& state) {
    int frames = 0, variants = 0;
    for (auto _ : state) {
        const std::string folder = FreshDataFolder();
        auto session = StartToFirstLevel(folder, frames, app::GameSession::Display::Window);
        if (!ReadyToDraw(state, *session)) break;
        DrawAndFinish(*session);
        variants = session->Window()->GetRenderer().SurfaceVariants();
        EndOutsideTiming(state, session, folder);
    }
    state.counters["frames"] = frames;
    // The surface program's variants the first frame needed, each compiled when first drawn with.
    state.counters["variants"] = variants;
}
BENCHMARK(BM_StartToFirstPlayableFrameInWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The same with the GL driver's shader cache off, as at a machine's first start: a software driver then
/// turns every program it is asked to draw with into machine code again. (Mesa reads the switch whenever a
/// window's context is made, and each round opens a window of its own.)
void BM_StartToFirstPlayableFrameInWindowUncached(benchmark::State& state) {
    const char* kSwitch = "MESA_SHADER_CACHE_DISABLE";
    const char* was = getenv(kSwitch);
    const std::string previous = was ? was : "";
    setenv(kSwitch, "true", 1);
    BM_StartToFirstPlayableFrameInWindow(state);
    if (was)
        setenv(kSwitch, previous.c_str(), 1);
    else
        unsetenv(kSwitch);
}
BENCHMARK(BM_StartToFirstPlayableFrameInWindowUncached)->Unit(benchmark::kMillisecond)->Iterations(3);

/// A level loaded in a window from a playing one (the first level to the busiest), up to its first playable
/// frame drawn.
void BM_LevelLoadInWindow(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string folder = FreshDataFolder();
        auto session = StartToFirstLevel(folder, frames, app::GameSession::Display::Window);
        if (!ReadyToDraw(state, *session)) break;
        DrawAndFinish(*session);
        state.ResumeTiming();
        GameManager::Instance->LoadLevel(kBusiestLevel);
        for (frames = 0; frames < 600 && !Playable(); ++frames)
            session->World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
        if (!ReadyToDraw(state, *session)) break;
        DrawAndFinish(*session);
        EndOutsideTiming(state, session, folder);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LevelLoadInWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

void RenderedFrames(benchmark::State& state, int level, int quality = -1, int width = 1280, int height = 720) {
    const std::string folder = FreshDataFolder();
    auto session = StartAtLevel(folder, level, app::GameSession::Display::Window, width, height);
    if (!ReadyToDraw(state, *session)) return;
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

/// While alive, the driver's draws and clears do nothing: what is left of a frame's drawing is our side of it
/// (culling, sorting, batching, uniforms and state, uploads, the UI's geometry).
class DriverDrawsSkipped {
public:
    DriverDrawsSkipped() : draw_(epoxy_glDrawElements), clear_(epoxy_glClear) {
        epoxy_glDrawElements = [](GLenum, GLsizei, GLenum, const void*) {};
        epoxy_glClear = [](GLbitfield) {};
    }
    ~DriverDrawsSkipped() {
        epoxy_glDrawElements = draw_;
        epoxy_glClear = clear_;
    }
    DriverDrawsSkipped(const DriverDrawsSkipped&) = delete;
    DriverDrawsSkipped& operator=(const DriverDrawsSkipped&) = delete;

private:
    decltype(epoxy_glDrawElements) draw_;
    decltype(epoxy_glClear) clear_;
};

/// The GL's own time for what is drawn between Begin and End, by a timer query where the driver keeps one
/// (`Available`). Take waits for the result, so it is called after the swap. The first result is left out:
/// Mesa's software renderer answers the first query that draws with its clock's reading, not a time.
class GpuFrameTimer {
public:
    GpuFrameTimer() {
        GLint bits = 0;
        glGetQueryiv(GL_TIME_ELAPSED, GL_QUERY_COUNTER_BITS, &bits);
        if (bits > 0) glGenQueries(1, &query_);
    }
    ~GpuFrameTimer() {
        if (query_ != 0) glDeleteQueries(1, &query_);
    }
    GpuFrameTimer(const GpuFrameTimer&) = delete;
    GpuFrameTimer& operator=(const GpuFrameTimer&) = delete;

    bool Available() const { return query_ != 0 && taken_ > 0; }
    void Begin() {
        if (query_ != 0) glBeginQuery(GL_TIME_ELAPSED, query_);
    }
    void End() {
        if (query_ != 0) glEndQuery(GL_TIME_ELAPSED);
    }
    void Take() {
        if (query_ == 0) return;
        GLuint64 ns = 0;
        glGetQueryObjectui64v(query_, GL_QUERY_RESULT, &ns);
        if (!first_) {
            seconds_ += static_cast<double>(ns) * 1e-9;
            ++taken_;
        }
        first_ = false;
    }
    /// Seconds per frame taken.
    double Mean() const { return taken_ > 0 ? seconds_ / static_cast<double>(taken_) : 0; }

private:
    GLuint query_ = 0;
    bool first_ = true;
    int taken_ = 0;
    double seconds_ = 0;
};

/// The endless level reached as `--level EndlessLevel` reaches it, in a window, its car on with the gas down.
std::unique_ptr<app::GameSession> StartAtEndlessRoad(const std::string& folder, int width, int height) {
    app::GameSession::Options options;
    options.display = app::GameSession::Display::Window;
    options.width = width;
    options.height = height;
    options.showWindow = false;
    options.audio = engine::AudioOutput::None;
    options.dataDir = folder;
    options.seed = 1;
    auto session = std::make_unique<app::GameSession>(options);
    app::LevelLauncher launcher("EndlessLevel");
    for (int i = 0; i < 1200 && session->Started() && !launcher.Done(); ++i) {
        session->World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
        if (!launcher.Update()) break;
    }
    for (int i = 0; i < 600 && session->Started() && !Playable(); ++i)
        session->World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
    return session;
}

/// Our thread's CPU in a rendered 1920x1080 frame of a level (-1: the endless road), by part: the world's tick,
/// the drawing and the swap, and the drawing again with the driver's draws and clears skipped (`ours_us`);
/// `gpu_us` is the driver's time for the drawing, where it keeps a timer; `streamed_kb` what the drawing
/// made and sent to the GPU in a frame (batches, shadow casters, sprites, lines, UI). The tick is also split by wall
/// clock into the physics, the behaviours, the UI and the other systems (`tick_physics_us`, ...), to show
/// which of them pays when a frame finds its caches cold.
/// Xvfb's software renderer rasterises on threads of its own but shades vertices on ours, so `draw_us` is
/// mostly the driver's; `ours_us` is the part a hardware driver leaves to us. Frames are paced by game time,
/// not by the renderer: the same frames every run. With `drawing` not `Rasterised` the driver draws nothing
/// at all: the frames are the same. `SkippedPaced` then leaves each frame's sixtieth of a second idle, as
/// the windowed game does while it waits for the display: what the frame costs more then is what our
/// caches lost while the thread slept, with no driver at work. `SkippedSpun` waits as long on the clock
/// without sleeping, touching nothing: the core never idles, so what it still costs more is what the
/// rest of the machine took from the caches meanwhile.
enum class FrameDrawing { Rasterised, Skipped, SkippedPaced, SkippedSpun };

/// A measured frame's drawing with the driver's draws skipped, in a function of its own so that a profiler
/// can count it alone (callgrind's --toggle-collect='*MeasuredDrawing*').
[[gnu::noinline]] void MeasuredDrawing(app::GameSession& session) {
    session.Draw();
    asm volatile("");
}
/// A measured frame's tick, alone for a profiler in the same way (--toggle-collect='*MeasuredTick*').
[[gnu::noinline]] void MeasuredTick(engine::World& world) {
    world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    asm volatile("");
}
void RenderedFrameCpuFullHd(benchmark::State& state, FrameDrawing drawing) {
    const bool rasterised = drawing == FrameDrawing::Rasterised;
    const int level = static_cast<int>(state.range(0));
    const std::string folder = FreshDataFolder();
    std::unique_ptr<app::GameSession> session =
        level < 0 ? StartAtEndlessRoad(folder, 1920, 1080)
                  : StartAtLevel(folder, level, app::GameSession::Display::Window, 1920, 1080);
    if (!ReadyToDraw(state, *session)) return;
    InputController::SetHeldByScript(true);
    InputController::SetGasInput(true);
    engine::World& world = session->World();
    // The countdown and a few seconds of driving, drawn without the driver's draws (quick), then the frames
    // measured: each is drawn twice, skipped and for real, so both figures are of the same frames.
    {
        DriverDrawsSkipped skipped;
        for (int i = 0; i < 240; ++i) {
            world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
            session->Draw();
            session->Window()->Swap();
        }
    }
    double tick = 0, draw = 0, ours = 0, swap = 0;
    double physics = 0, behaviours = 0, ui = 0, systems = 0, streamed = 0;
    engine::FrameProfile profile;
    world.AttachSystem(profile);
    long long drawCalls = 0;
    std::optional<GpuFrameTimer> gpuTimer;
    if (rasterised) gpuTimer.emplace();
    for (auto _ : state) {
        const auto frameStart = std::chrono::steady_clock::now();
        profile.Clear();
        double t = bench_support::ThreadCpuSeconds();
        MeasuredTick(world);
        tick += bench_support::ThreadCpuSeconds() - t;
        const double framePhysics = profile.Seconds("PhysicsWorld");
        const double frameBehaviours = profile.Seconds(engine::FrameProfile::kBehaviours);
        const double frameUi = profile.Seconds("UiSystem");
        physics += framePhysics;
        behaviours += frameBehaviours;
        ui += frameUi;
        systems += profile.Total() - framePhysics - frameBehaviours - frameUi;
        {
            DriverDrawsSkipped skipped;
            t = bench_support::ThreadCpuSeconds();
            MeasuredDrawing(*session);
            ours += bench_support::ThreadCpuSeconds() - t;
            streamed += static_cast<double>(session->Window()->GetRenderer().Stats().streamedBytes);
        }
        const auto frameEnd = frameStart + std::chrono::microseconds(16667);
        if (drawing == FrameDrawing::SkippedPaced) std::this_thread::sleep_until(frameEnd);
        if (drawing == FrameDrawing::SkippedSpun)
            while (std::chrono::steady_clock::now() < frameEnd) {
            }
        if (!rasterised) continue;
        t = bench_support::ThreadCpuSeconds();
        gpuTimer->Begin();
        drawCalls += session->Draw();
        gpuTimer->End();
        draw += bench_support::ThreadCpuSeconds() - t;
        t = bench_support::ThreadCpuSeconds();
        session->Window()->Swap();
        swap += bench_support::ThreadCpuSeconds() - t;
        gpuTimer->Take();
    }
    world.DetachSystem(profile);
    InputController::SetGasInput(false);
    InputController::SetHeldByScript(false);
    const double n = static_cast<double>(state.iterations());
    state.counters["tick_us"] = tick / n * 1e6;
    state.counters["tick_physics_us"] = physics / n * 1e6;
    state.counters["tick_logic_us"] = behaviours / n * 1e6;
    state.counters["tick_ui_us"] = ui / n * 1e6;
    state.counters["tick_systems_us"] = systems / n * 1e6;
    state.counters["ours_us"] = ours / n * 1e6;
    state.counters["frame_ours_us"] = (tick + ours) / n * 1e6;
    state.counters["streamed_kb"] = streamed / n / 1024;
    if (rasterised) {
        state.counters["draw_us"] = draw / n * 1e6;
        state.counters["swap_us"] = swap / n * 1e6;
        state.counters["drawCalls"] = static_cast<double>(drawCalls) / n;
        // The driver's own time for the frame's drawing (a software renderer's rasterising included).
        if (gpuTimer->Available()) state.counters["gpu_us"] = gpuTimer->Mean() * 1e6;
    }
    gpuTimer.reset();
    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
/// The busiest level and the endless road, 30 frames each.
void FullHdFrames(benchmark::internal::Benchmark* b) {
    b->Arg(kBusiestLevel)->Arg(-1)->ArgName("level")->Unit(benchmark::kMillisecond)->Iterations(30);
}
void BM_RenderedFrameCpuFullHd(benchmark::State& state) { RenderedFrameCpuFullHd(state, FrameDrawing::Rasterised); }
BENCHMARK(BM_RenderedFrameCpuFullHd)->Apply(FullHdFrames);
void BM_FrameCpuFullHdNothingRasterised(benchmark::State& state) {
    RenderedFrameCpuFullHd(state, FrameDrawing::Skipped);
}
BENCHMARK(BM_FrameCpuFullHdNothingRasterised)->Apply(FullHdFrames);
void BM_FrameCpuFullHdNothingRasterisedPaced(benchmark::State& state) {
    RenderedFrameCpuFullHd(state, FrameDrawing::SkippedPaced);
}
BENCHMARK(BM_FrameCpuFullHdNothingRasterisedPaced)->Apply(FullHdFrames);
void BM_FrameCpuFullHdNothingRasterisedSpun(benchmark::State& state) {
    RenderedFrameCpuFullHd(state, FrameDrawing::SkippedSpun);
}
BENCHMARK(BM_FrameCpuFullHdNothingRasterisedSpun)->Apply(FullHdFrames);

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
