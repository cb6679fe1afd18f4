// The effects' per-step costs: four wheels laying skid marks, the end-of-frame
// mesh refill, and an explosion placed from a full pool.
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "level_objects/ObjectPool.h"
#include "tests/support/TestSession.h"
#include "vehicles/Skidmarks.h"

namespace {

// A power of two, so the step is exact in binary and adding it up gathers no rounding error.
constexpr double kFrame = 1.0 / 64.0;

void BM_SkidmarksFourWheels(benchmark::State& state) {
    engine::World world;
    auto* marks = engine::GameObject::Create("Skidmarks")->AddComponent<Skidmarks>();
    // One frame runs first, so that the component's start work is over before the marks are timed.
    world.Tick(kFrame);
    // Each wheel keeps the index its last call returned and hands it back on the next, which links
    // its sections into one trail; -1 means there is no earlier section.
    int wheels[4] = {-1, -1, -1, -1};
    float x = 0.0f;
    for (auto _ : state) {
        x += 1.1f;
        for (int w = 0; w < 4; ++w) {
            wheels[w] = marks->AddSkidMark(engine::Vector3(x, 0.0f, w < 2 ? 0.8f : -0.8f), engine::Vector3::up(), 0.6f,
                                           wheels[w]);
        }
        benchmark::DoNotOptimize(wheels);
    }
}
BENCHMARK(BM_SkidmarksFourWheels);

void BM_SkidmarksFrameWithNewSections(benchmark::State& state) {
    engine::World world;
    auto* marks = engine::GameObject::Create("Skidmarks")->AddComponent<Skidmarks>();
    world.Tick(kFrame);
    int wheel = -1;
    float x = 0.0f;
    for (auto _ : state) {
        wheel = marks->AddSkidMark(engine::Vector3(x += 1.1f, 0.0f, 0.0f), engine::Vector3::up(), 0.6f, wheel);
        // The tick is timed along with the mark: one section is added before it, so the frame has
        // something new to put in the mesh.
        world.Tick(kFrame);
    }
}
BENCHMARK(BM_SkidmarksFrameWithNewSections)->Unit(benchmark::kMicrosecond);

void BM_PooledExplosion(benchmark::State& state) {
    app::GameSession session{test_support::TestSession{}};
    engine::World& world = session.World();
    std::string error;
    auto rig = session.Assets()->Load<engine::Template>("templates/effects/ObjectPool", error);
    if (!rig) {
        state.SkipWithError(error.c_str());
        return;
    }
    ObjectPool* pool = world.Instantiate(*rig)->GetComponent<ObjectPool>();
    // Twice ExplosionCount calls are made before timing, so the timed ones below meet a pool
    // already in use.
    for (int i = 0; i < ObjectPool::ExplosionCount * 2; ++i) pool->SetExplosion(engine::Vector3::zero(), 1.0f);
    float x = 0.0f;
    // The world is not ticked between calls, so this times the placing alone and not the frames an
    // explosion plays through.
    for (auto _ : state) pool->SetExplosion(engine::Vector3(x += 1.0f, 0.0f, 0.0f), 1.0f);
}
BENCHMARK(BM_PooledExplosion)->Unit(benchmark::kMicrosecond);

}  // namespace
