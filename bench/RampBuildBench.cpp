// Building the ramps of a large level: 30 ramps (kickers with coins and
// stands, quarter-pipes with arrows, loops), each at least 10000 samples,
// then the ramp test scene loaded until its ramps stand.
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

#include "core/GameClasses.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"
#include "level/RampCreator.h"

namespace {

constexpr int RampsInLevel = 30;

RampCreator* AddRamp(engine::GameObject& level, const std::shared_ptr<engine::Template>& data, int i) {
    engine::GameObject* go = engine::GameObject::Create("Ramp" + std::to_string(i));
    go->transform().SetParent(&level.transform());
    go->transform().SetPosition(engine::Vector3(60.0f * static_cast<float>(i), 0, 0));
    go->transform().SetEulerAngles(engine::Vector3(0, 90, 0));
    go->SetActive(false);  // built by hand below, not by its own routine
    auto* ramp = go->AddComponent<RampCreator>();
    ramp->RampDataTemplate.Set(data);
    switch (i % 3) {
        case 0:
            ramp->RampParams.Length = 30;
            ramp->RampParams.Height = 4;
            ramp->RampParams.CustomCurve = engine::AnimationCurve({{0, 0, 0, 0}, {1, 1, 2, 2}});
            ramp->Extras.Coins.AddCoins = true;
            ramp->SupportBeamParams.NumberOfOfStands = 3;
            break;
        case 1:
            ramp->RampParams.Type = RampType::Circle;
            ramp->RampParams.CircleData.InscribedAngle = 90;
            ramp->Extras.Arrows.CreateArrows = true;
            break;
        default:
            ramp->RampParams.Type = RampType::Circle;
            ramp->RampParams.CircleData.Radius = 8;
            ramp->RampParams.CircleData.InscribedAngle = 320;
            ramp->RampParams.TriangleDensityPerMeter = 2;
            ramp->SupportBeamParams.NumberOfOfStands = 3;
            break;
    }
    return ramp;
}

void BM_BuildRampsOfALargeLevel(benchmark::State& state) {
    GameClasses::Register();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        auto physics = std::make_unique<engine::PhysicsWorld>(*world);
        auto assets = std::make_unique<engine::AssetDatabase>(*world);
        std::string error;
        auto data = assets->Load<engine::Template>("templates/ramps/RampData", error);
        engine::GameObject* level = engine::GameObject::Create("Level");
        std::vector<RampCreator*> ramps;
        for (int i = 0; i < RampsInLevel; ++i) ramps.push_back(AddRamp(*level, data, i));
        state.ResumeTiming();

        bool built = true;
        for (RampCreator* ramp : ramps) built = ramp->CreateRamp() && built;
        benchmark::DoNotOptimize(built);

        state.PauseTiming();
        assets.reset();
        physics.reset();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["ramps"] = RampsInLevel;
    // Seconds per ramp, printed with a unit prefix (1.8m is 1.8 milliseconds).
    state.counters["perRamp"] =
        benchmark::Counter(RampsInLevel, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildRampsOfALargeLevel)->Unit(benchmark::kMillisecond);

// Loading the test scene and running frames until its three ramps stand.
void BM_LoadRampTestScene(benchmark::State& state) {
    GameClasses::Register();
    for (auto _ : state) {
        auto world = std::make_unique<engine::World>();
        auto physics = std::make_unique<engine::PhysicsWorld>(*world);
        auto assets = std::make_unique<engine::AssetDatabase>(*world);
        world->Scenes().SetSource(std::make_unique<engine::JsonSceneSource>());
        world->Scenes().LoadScene("RampTest");
        for (int frame = 0; frame < 5; ++frame) world->Tick(engine::FrameLoop::HeadlessFrameSeconds);
        state.PauseTiming();
        assets.reset();
        physics.reset();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadRampTestScene)->Unit(benchmark::kMillisecond);

}  // namespace
