// The endless road once it runs: a stand-in car drives it at 40 m/s (a minute
// of warm-up first), and each benchmark times one thing of that run: a
// frame of the endless level, one piece laid (with the piece it reuses put
// back first), and a frame in which sixty fallen pieces are laid again.
// Reported per iteration: the time and the allocations, which are none.
#include <benchmark/benchmark.h>
#include <chrono>

#include "app/GameSession.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LoadSceneMode.h"
#include "engine/scene/World.h"
#include "level/CarSpot.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessGasManager.h"
#include "modes/endless/EndlessPlank.h"
#include "modes/endless/EndlessRoadCreator.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestSession.h"
#include "vehicles/CarController.h"

namespace {

constexpr double Frame = 1.0 / 60;
constexpr int WarmUpFrames = 3600;

struct EndlessRun {
    EndlessRun() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        level = engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
        level->ResetData();
        world->Scenes().LoadScene("EndlessLevel", engine::LoadSceneMode::Additive);
        if (CarSpot* spot = world->FindObjectOfType<CarSpot>(true)) spot->SetEnabled(false);
        if (EndlessGasManager* gas = EndlessGasManager::Instance) gas->SetEnabled(false);
        road = EndlessRoadCreator::Instance;
        world->Tick(Frame);
        engine::GameObject* o = engine::GameObject::Create("StandIn");
        o->SetActive(false);
        car = o->AddComponent<CarController>();
        car->IsPlayer = true;
        level->SetCar(car);
        for (int i = 0; i < WarmUpFrames; ++i) Drive();
    }
    /// One frame with the car `speed` / 60 units further along the road.
    void Drive(float speed = 40) {
        const float x = car->transform().Position().x + speed * static_cast<float>(Frame);
        float y = road->Planner().lastRoadPiecePoint.y;
        for (std::size_t i = 0; i < road->roadPieces.Size(); ++i) {
            const engine::Transform* piece = road->roadPieces[i].Piece.Get();
            if (piece && piece->Position().x >= x) {
                y = piece->Position().y;
                break;
            }
        }
        car->transform().SetPosition({x, y + 1, 0});
        world->Tick(Frame);
    }

    app::GameSession session{test_support::TestSession{.physics = true, .seed = 2024}};
    engine::World* world = &session.World();
    LevelController* level = nullptr;
    EndlessRoadCreator* road = nullptr;
    CarController* car = nullptr;
};

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state, long long allocations) {
    state.counters["allocs_per_iteration"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// An ordinary frame: the road hands off and recycles what the car leaves, the
// stretches collapse, the supports, rings, box, cameras and backdrop follow.
void BM_EndlessFrame(benchmark::State& state) {
    EndlessRun run;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = test_support::AllocationCount().load();
        const auto start = std::chrono::steady_clock::now();
        run.Drive();
        state.SetIterationTime(Since(start));
        allocations += test_support::AllocationCount().load() - before;
    }
    Report(state, allocations);
}
BENCHMARK(BM_EndlessFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(6000);

// One piece laid at the head of the road from the idle pool; between lays
// the car drives on for ten frames, about as far as a piece reaches.
void BM_EndlessLay(benchmark::State& state) {
    EndlessRun run;
    long long allocations = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) run.Drive();
        run.road->RecycleOldest();
        const long long before = test_support::AllocationCount().load();
        const auto start = std::chrono::steady_clock::now();
        run.road->SetRoadPiece();
        state.SetIterationTime(Since(start));
        allocations += test_support::AllocationCount().load() - before;
    }
    Report(state, allocations);
}
BENCHMARK(BM_EndlessLay)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

// A frame in which sixty pieces behind the car end their fall together (as
// when a long stretch is ordered down): each goes back to the idle pool and
// is laid again at the head of the road. Before it the car sprints 800 units
// in two seconds, leaving sixty pieces and more to the falling lists; after
// it the run goes on for five seconds.
void BM_EndlessFrameWith60Recycles(benchmark::State& state) {
    EndlessRun run;
    long long allocations = 0;
    long long lays = 0;
    for (auto _ : state) {
        for (int i = 0; i < 120; ++i) run.Drive(400);
        int ended = 0;
        for (auto& falling : run.road->droppingRoadPieces)
            for (auto& piece : falling)
                if (ended < 60 && piece.plank && !piece.plank->fullyDropped) {
                    piece.plank->DropEnded();
                    ++ended;
                }
        const long long laid = run.road->GetStats().lays;
        const long long before = test_support::AllocationCount().load();
        const auto start = std::chrono::steady_clock::now();
        run.world->Tick(Frame);
        state.SetIterationTime(Since(start));
        allocations += test_support::AllocationCount().load() - before;
        lays += run.road->GetStats().lays - laid;
        for (int i = 0; i < 300; ++i) run.Drive();
    }
    Report(state, allocations);
    state.counters["lays_in_the_frame"] = static_cast<double>(lays) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EndlessFrameWith60Recycles)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

}  // namespace
