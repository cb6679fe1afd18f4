// A train's costs: setting up an 8-car train on a 20-point track (its 5000
// path samples and the cars' places), and one frame of it running, with the
// allocations per frame.
#include <benchmark/benchmark.h>
#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "level_objects/SplineTrain2.h"
#include "tests/support/CountingAllocator.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

/// A gently winding track of 20 points 40 m apart and a train of 8 cars on it.
SplineTrain2* MakeTrain() {
    engine::GameObject* track = engine::GameObject::Create("Track");
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* p = engine::GameObject::Create("Point");
        p->transform().SetParent(&track->transform(), false);
        p->transform().SetPosition({40.0f * static_cast<float>(i), 0, 6.0f * static_cast<float>(i % 3)});
    }
    engine::GameObject* root = engine::GameObject::Create("Train");
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* car = engine::GameObject::Create("Car");
        car->transform().SetParent(&root->transform(), false);
        car->transform().SetPosition({110.0f - 13.5f * static_cast<float>(i), 0, 0});
        car->AddComponent<engine::BoxCollider>()->size = {12, 3, 3};
    }
    auto* train = root->AddComponent<SplineTrain2>();
    train->SplineTransformParent = &track->transform();
    train->StartTrainMethod = SplineTrain2::StartMethod::Immediately;
    return train;
}

void BM_SetUpEightCarTrainOnTwentyPointTrack(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        SplineTrain2* train = MakeTrain();
        state.ResumeTiming();
        world->Tick(kFrame);  // its first frame sets it up
        benchmark::DoNotOptimize(train->Initialised());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SetUpEightCarTrainOnTwentyPointTrack)->Unit(benchmark::kMillisecond);

void BM_EightCarTrainFrame(benchmark::State& state) {
    engine::World world;
    SplineTrain2* train = MakeTrain();
    train->MaxSpeedKMH = 60;
    for (int i = 0; i < 60; ++i) world.Tick(kFrame);
    int frames = 0;
    const long long before = test_support::AllocationCount().load();
    for (auto _ : state) {
        world.Tick(kFrame);
        // back to the start before the end of the track, as a revive would
        if (++frames % 1500 == 0) train->OnCheckPoint();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(test_support::AllocationCount().load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_EightCarTrainFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
