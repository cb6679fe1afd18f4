// One fixed step of the game with cars driving the flat test track: the
// player's car alone (seven rays per wheel), and the player's car with seven
// computer cars (one ray per wheel). Each iteration is one frame holding one
// physics step: the cars' steps, the physics and the rest of the frame.
// Reported per step: the time and the allocations once warm.
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/CarExtensionMethods.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestSession.h"
#include "vehicles/CarController.h"
#include "vehicles/InputController.h"

namespace {

constexpr double Step = 0.02;
// Slow enough that no car reaches the end of the track within a run.
constexpr float CruiseKmh = 36;
constexpr int WarmUpSteps = 150;

const Car Models[] = {Car::Camaro, Car::Monster, Car::Viper,  Car::Schoolbus,
                      Car::Mopo,   Car::Bugatti, Car::Pickup, Car::HotRod};

struct Track {
    explicit Track(int cars) {
        level = engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
        level->gameState = GameState::NotStarted;
        const engine::Transform& start = engine::GameObject::Find("CarStart")->transform();
        for (int i = 0; i < cars; ++i) {
            std::string error;
            auto t = assets->Load<engine::Template>("templates/cars/" + CarExtensionMethods::GetEnumName(Models[i % 8]),
                                                    error);
            if (!t) continue;
            engine::GameObject* root = world->Instantiate(
                *t, start.Position() + engine::Vector3(-12.0f * static_cast<float>(i), 0, 0), start.Rotation());
            CarController* car = root->GetComponentInChildren<CarController>();
            car->InitializeCar(i == 0, Models[i % 8]);
            car->TemporaryOverrideMaxSpeed(true, CruiseKmh);
        }
        InputController::SetHeldByScript(true);
        InputController::SetGasInput(true);
        for (int i = 0; i < WarmUpSteps; ++i) StepOnce();  // settled and frozen
        level->gameState = GameState::Running;
        for (int i = 0; i < WarmUpSteps; ++i) StepOnce();  // driving, buffers grown
    }
    void StepOnce() { world->Tick(Step); }

    app::GameSession session{test_support::TestSession{.scene = "TestTrack", .physics = true}};
    engine::World* world = &session.World();
    engine::AssetDatabase* assets = session.Assets();
    LevelController* level = nullptr;
};

void BM_CarStep(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = test_support::AllocationCount().load();
        const auto start = std::chrono::steady_clock::now();
        track.StepOnce();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        allocations += test_support::AllocationCount().load() - before;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_CarStep)
    ->Arg(1)
    ->Arg(8)
    ->ArgName("cars")
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
