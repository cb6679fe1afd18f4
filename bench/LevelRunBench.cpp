// A whole run of a level (the first one above all), headless, with the gas held: how many times
// faster than real time the game runs it; and how long a level takes to load
// until its player car is in.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "bench/ThreadCpu.h"
#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "engine/physics/BulletHeap.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HugePageHeap.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "level/CarSpot.h"
#include "level/LevelController.h"
#include "level/LevelPath.h"
#include "level_objects/SecretCollectibleManager.h"
#include "tests/support/CountingAllocator.h"
#include "vehicles/CarController.h"
#include "vehicles/InputController.h"

namespace {

/// The game booted into its menu, in a data folder of its own.
class BootedGame {
public:
    BootedGame() {
        // A block Bullet has to take from the heap counts (and is traced) as any other allocation.
        engine::BulletHeap::SetMissHook(&test_support::CountAllocation);
        std::string pattern = (std::filesystem::temp_directory_path() / "sidestunt-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        app::GameSession::Options options;
        options.resourceDir = SIDESTUNT_RESOURCE_DIR;
        options.dataDir = folder_.string();
        options.audio = std::nullopt;
        options.particles = false;
        session = std::make_unique<app::GameSession>(options);
        world = &session->World();
        LocalDataManager::Instance->SetIsFirstStart(false);
        Frames(20);
    }
    ~BootedGame() {
        session.reset();
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    /// Loads a level and ticks until its player car is in; the frames it took.
    int Load(int gon) {
        LevelController& level = *LevelController::Instance;
        GameManager::Instance->LoadLevel(gon);
        int frames = 0;
        while (frames < 600 && !(level.PlayerCar && level.gameState == GameState::NotStarted)) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<app::GameSession> session;
    engine::World* world = nullptr;

private:
    std::filesystem::path folder_;
};

bool PastTheGoal(LevelController& level) {
    CarController* car = level.PlayerCar.Get();
    return car && LevelPath::Instance &&
           LevelPath::Instance->GetPercentageOnPath(car->transform().Position(), false) >= 1;
}

constexpr int kMaxRunFrames = 60 * 90;  // a stuck run stops after 90 s of game time

void BM_LevelRunWithGasHeld(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    BootedGame game;
    LevelController& level = *LevelController::Instance;
    long long frames = 0;
    int finished = 0;
    double gameTime = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Load(static_cast<int>(state.range(0)));
        InputController::SetHeldByScript(true);
        InputController::SetGasInput(true);
        state.ResumeTiming();
        int n = 0;
        // Until the goal ends the run; the goal line counts too while cars do not report the goal yet.
        while (n < kMaxRunFrames && level.gameState != GameState::GameOver && !PastTheGoal(level)) {
            game.Frames(1);
            ++n;
        }
        state.PauseTiming();
        frames += n;
        finished += level.IsGoalReached || PastTheGoal(level) ? 1 : 0;
        gameTime = level.GameTime;
        InputController::ResetInput();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    // Simulated seconds per real second: the run's speed as a multiple of real time.
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
    state.counters["goal_reached"] = static_cast<double>(finished) / static_cast<double>(state.iterations());
    state.counters["race_clock_s"] = gameTime;
}
// Level 0 is the measure; a curved level (GON 3) shows the path following.
BENCHMARK(BM_LevelRunWithGasHeld)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);

/// One counted frame, a function of its own so that a profiler can collect just these.
[[gnu::noinline]] void RunningFrame(BootedGame& game) { game.Frames(1); }

/// Running frames of one run with the gas held, from 30 frames past the start to its end: how many,
/// how many allocated, and how many of those had no coin taken in them.
struct CountedRun {
    long long frames = 0, allocating = 0, otherAllocating = 0;
    double seconds = 0, cpuSeconds = 0;  // wall time and this thread's CPU time of the counted frames

    /// Called with the timing running; only the counted frames are timed.
    void Run(benchmark::State& state, BootedGame& game, LevelController& level, bool trace) {
        state.PauseTiming();
        InputController::SetHeldByScript(true);
        InputController::SetGasInput(true);
        game.Frames(30);  // past the start, when every object has had its first frame
        // What the start asked of the heap's own thread, done here: the run is over within that time.
        engine::HugePageHeap::SettleNow();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = bench_support::ThreadCpuSeconds();
        int n = 0;
        while (n < kMaxRunFrames && level.gameState != GameState::GameOver && !PastTheGoal(level)) {
            const long long before = test_support::AllocationCount().load();
            const int coins = level.CoinsCombined();
            test_support::TraceAllocations() = trace;
            RunningFrame(game);
            test_support::TraceAllocations() = false;
            // The frame that ends the run (its save and results) is not one of the running level.
            const bool allocated =
                test_support::AllocationCount().load() != before && level.gameState == GameState::Running;
            if (trace && test_support::AllocationCount().load() != before) {
                std::fprintf(stderr, "==== frame %d (%s) allocated %lld\n", n, allocated ? "running" : "other",
                             test_support::AllocationCount().load() - before);
            }
            allocating += allocated ? 1 : 0;
            otherAllocating += allocated && level.CoinsCombined() == coins ? 1 : 0;
            ++n;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += bench_support::ThreadCpuSeconds() - cpuStart;
        state.PauseTiming();
        frames += n;
        InputController::ResetInput();
        state.ResumeTiming();
    }

    CountedRun& operator+=(const CountedRun& other) {
        frames += other.frames;
        allocating += other.allocating;
        otherAllocating += other.otherAllocating;
        seconds += other.seconds;
        cpuSeconds += other.cpuSeconds;
        return *this;
    }

    /// Game seconds per second of the counted frames: of wall time, and of CPU time (as `x_realtime`,
    /// which the benchmark library divides by CPU time; wall time also holds what the machine took away).
    double TimesRealTime() const { return seconds > 0 ? static_cast<double>(frames) / 60.0 / seconds : 0; }
    double TimesRealTimeOfCpu() const { return cpuSeconds > 0 ? static_cast<double>(frames) / 60.0 / cpuSeconds : 0; }

    void Report(benchmark::State& state) const {
        const auto per = [&](long long v) { return static_cast<double>(v) / static_cast<double>(state.iterations()); };
        state.counters["frames"] = per(frames);
        state.counters["x_realtime"] =
            benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
        state.counters["allocating_frames"] = per(allocating);
        // frames that allocated without a coin taken in them
        state.counters["other_allocating_frames"] = per(otherAllocating);
    }
};

// SIDESTUNT_TRACE_ALLOCATIONS=1 prints the call stack of each allocation in a running frame.
bool TracesAllocations() { return std::getenv("SIDESTUNT_TRACE_ALLOCATIONS") != nullptr; }

/// A level's multiple of real time as shares of level 0's, in one round: of CPU time and of wall time.
struct Share {
    double cpu = 0, wall = 0;
};

/// Each iteration loads the level `state.range(0)` and plays one counted run with the gas held; the
/// counters go to `state`, and the runs' sums come back. With `shares`, each iteration plays level 0
/// first (its frames not in the sums) and adds the level's share of level 0's multiple in that round.
CountedRun PlayCountedRuns(benchmark::State& state, std::vector<Share>* shares = nullptr) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const bool trace = TracesAllocations();
    BootedGame game;
    LevelController& level = *LevelController::Instance;
    CountedRun run;
    for (auto _ : state) {
        CountedRun measure;
        if (shares) {
            state.PauseTiming();
            game.Load(0);
            state.ResumeTiming();
            measure.Run(state, game, level, false);
        }
        state.PauseTiming();
        game.Load(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        CountedRun round;
        round.Run(state, game, level, trace);
        run += round;
        if (shares && measure.TimesRealTimeOfCpu() > 0 && measure.TimesRealTime() > 0)
            shares->push_back({round.TimesRealTimeOfCpu() / measure.TimesRealTimeOfCpu(),
                               round.TimesRealTime() / measure.TimesRealTime()});
    }
    run.Report(state);
    // The level 0 rounds are timed too: the rate is of the level's own frames over their own time.
    if (shares) state.counters["x_realtime"] = run.TimesRealTimeOfCpu();
    state.counters["keys_found"] = SecretCollectibleManager::Instance
                                       ? static_cast<double>(SecretCollectibleManager::Instance->KeysFoundThisRun())
                                       : 0;
    return run;
}

// The campaign level with the most zones (a boost pad, a steady push on the car, a drifter in the
// sky and three keys) run with the gas held: its speed, and the running frames that allocated,
// all of them and those without a coin taken in them (level 0, without zones, is the measure).
void BM_ZoneLevelRun(benchmark::State& state) { PlayCountedRuns(state); }
BENCHMARK(BM_ZoneLevelRun)->Arg(0)->Arg(19)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LevelLoad(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    BootedGame game;
    const int gon = static_cast<int>(state.range(0));
    long long frames = 0;
    for (auto _ : state) frames += game.Load(gon);
    state.counters["frames_to_car"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelLoad)->Arg(0)->Arg(4)->Arg(11)->Unit(benchmark::kMillisecond);

/// Copies the level's opponent spots until it has `count`: the copies take the free one of the
/// opponents' four lanes (3.5 and 7 m either side of the player's, as the level spaces them; the road
/// ends past 7 m), then rows of four 12 m further on, so that their cars are made as the level's are.
/// False when the level has no opponent spot.
bool FillOpponentSpots(engine::World& world, int count) {
    std::vector<CarSpot*> spots;
    world.FindObjectsOfType(spots);
    const CarSpot* player = nullptr;
    std::vector<CarSpot*> opponents;
    for (CarSpot* spot : spots) {
        if (spot->IsPlayerCar)
            player = spot;
        else
            opponents.push_back(spot);
    }
    if (!player || opponents.empty()) return false;
    const engine::Vector3 start = player->transform().Position();
    constexpr float kLanes[] = {3.5f, -3.5f, 7.0f, -7.0f};
    constexpr float kRow = 12.0f;
    const auto taken = [&](const engine::Vector3& at) {
        for (const CarSpot* spot : opponents)
            if ((spot->transform().Position() - at).Magnitude() < 1.0f) return true;
        return false;
    };
    int made = static_cast<int>(opponents.size());
    const std::size_t sources = opponents.size();
    for (int slot = 0; made < count && slot < 64; ++slot) {
        const engine::Vector3 at = start + engine::Vector3(kRow * static_cast<float>(slot / 4), 0, kLanes[slot % 4]);
        if (taken(at)) continue;
        const CarSpot& source = *opponents[static_cast<std::size_t>(made) % sources];
        world.Instantiate(source.gameObject(), at, source.transform().Rotation(), source.transform().Parent());
        ++made;
    }
    return true;
}

// A race of eight computer cars (GON 16's three opponents and five copies) with the gas held,
// counted as the zone levels are: what each computer car costs, beside BM_ComputerCarLevelRun.
void BM_EightComputerCarsRun(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    constexpr int kCars = 8;
    BootedGame game;
    LevelController& level = *LevelController::Instance;
    CountedRun run;
    int cars = 0, alive = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Load(static_cast<int>(state.range(0)));
        if (!FillOpponentSpots(*game.world, kCars)) {
            state.SkipWithError("the level has no opponents");
            return;
        }
        // The copies make their cars on their first frames.
        for (int n = 0; n < 600 && static_cast<int>(level.EnemyCars().size()) < kCars; ++n) game.Frames(1);
        state.ResumeTiming();
        run.Run(state, game, level, TracesAllocations());
        state.PauseTiming();
        cars = 0, alive = 0;
        for (const auto& ref : level.EnemyCars()) {
            const CarController* car = ref.Get();
            if (!car) continue;
            ++cars;
            alive += car->IsAlive ? 1 : 0;
        }
        state.ResumeTiming();
    }
    run.Report(state);
    state.counters["computer_cars"] = cars;
    state.counters["computer_cars_alive"] = alive;
}
BENCHMARK(BM_EightComputerCarsRun)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// Levels with computer-driven cars, counted as the zone levels are: races against three computer
// drivers (GON 4, 8, 16, 23) and the two police levels (GON 17 and 38: a follow car and a ram each);
// level 0 is the measure. Each round plays level 0 and then the level, so that both meet the machine at
// the same speed; `of_level0` is the median over the rounds of the level's multiple of real time as a
// share of level 0's, of CPU time as `x_realtime` is, and `of_level0_wall` the same of wall time
// (`of_level0_min`/`_max`: the spread of the rounds).
void BM_ComputerCarLevelRun(benchmark::State& state) {
    std::vector<Share> shares;
    PlayCountedRuns(state, state.range(0) == 0 ? nullptr : &shares);
    if (shares.empty()) return;
    const auto median = [&shares](double Share::*of) {
        std::vector<double> v;
        for (const Share& s : shares) v.push_back(s.*of);
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    const auto byCpu = [](const Share& a, const Share& b) { return a.cpu < b.cpu; };
    state.counters["of_level0"] = median(&Share::cpu);
    state.counters["of_level0_wall"] = median(&Share::wall);
    state.counters["of_level0_min"] = std::min_element(shares.begin(), shares.end(), byCpu)->cpu;
    state.counters["of_level0_max"] = std::max_element(shares.begin(), shares.end(), byCpu)->cpu;
}
BENCHMARK(BM_ComputerCarLevelRun)
    ->Arg(0)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Arg(23)
    ->Arg(17)
    ->Arg(38)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
