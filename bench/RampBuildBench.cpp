// Building the ramps of a large level: 30 ramps (kickers with coins and
// stands, quarter-pipes with arrows, loops), each at least 10000 samples,
// then the ramp test scene loaded until its ramps stand; then the campaign:
// the ramps of its largest level, and every level loaded until its ramps stand
// (the budget is 100 ms a level).
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/data/AssetDatabase.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"
#include "level/CarSpot.h"
#include "level/LevelController.h"
#include "level/LevelMetaData.h"
#include "level/RampCreator.h"
#include "tests/support/TestSession.h"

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
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<app::GameSession>(test_support::TestSession{.physics = true});
        std::string error;
        auto data = session->Assets()->Load<engine::Template>("templates/ramps/RampData", error);
        engine::GameObject* level = engine::GameObject::Create("Level");
        std::vector<RampCreator*> ramps;
        for (int i = 0; i < RampsInLevel; ++i) ramps.push_back(AddRamp(*level, data, i));
        state.ResumeTiming();

        bool built = true;
        for (RampCreator* ramp : ramps) built = ramp->CreateRamp() && built;
        benchmark::DoNotOptimize(built);

        state.PauseTiming();
        session.reset();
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
    for (auto _ : state) {
        auto session =
            std::make_unique<app::GameSession>(test_support::TestSession{.scene = "RampTest", .physics = true});
        for (int frame = 0; frame < 5; ++frame) session->World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadRampTestScene)->Unit(benchmark::kMillisecond);

/// A campaign level scene loaded beside a bare level controller; its cars are
/// left out (they are not the level's loading).
struct CampaignLevel {
    explicit CampaignLevel(int scene) {
        engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
        world->Scenes().LoadScene(std::to_string(scene));
        std::vector<CarSpot*> spots;
        world->FindObjectsOfType<CarSpot>(spots, true);
        for (CarSpot* spot : spots) spot->SetEnabled(false);
        world->FindObjectsOfType<RampCreator>(ramps, true);
    }
    ~CampaignLevel() { ramps.clear(); }
    bool RampsStand() const {
        return std::all_of(ramps.begin(), ramps.end(), [](const RampCreator* r) { return r->IsRampCreated; });
    }

    app::GameSession session{test_support::TestSession{.physics = true}};
    engine::World* world = &session.World();
    std::vector<RampCreator*> ramps;
};

constexpr int CampaignScenes = 26;  // resources/scenes/0.json .. 25.json

int LargestCampaignLevel() {
    int best = 0;
    std::size_t most = 0;
    for (int scene = 0; scene < CampaignScenes; ++scene) {
        CampaignLevel level(scene);
        if (level.ramps.size() > most) {
            most = level.ramps.size();
            best = scene;
        }
    }
    return best;
}

// The ramps of the campaign level with the most of them, built one after another.
void BM_BuildRampsOfTheLargestCampaignLevel(benchmark::State& state) {
    const int scene = LargestCampaignLevel();
    std::size_t ramps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<CampaignLevel>(scene);
        ramps = level->ramps.size();
        state.ResumeTiming();

        bool built = true;
        for (RampCreator* ramp : level->ramps) built = ramp->CreateRamp() && built;
        benchmark::DoNotOptimize(built);

        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    state.counters["scene"] = scene;
    state.counters["ramps"] = static_cast<double>(ramps);
}
BENCHMARK(BM_BuildRampsOfTheLargestCampaignLevel)->Unit(benchmark::kMillisecond);

// One campaign level from its file until every ramp of it stands (the ramps
// build one a frame, nearest first, so the frames are part of the loading).
void BM_LoadCampaignLevel(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    int frames = 0;
    for (auto _ : state) {
        auto level = std::make_unique<CampaignLevel>(scene);
        frames = 0;
        while (!level->RampsStand() && frames < 200) {
            level->world->Tick(engine::FrameLoop::HeadlessFrameSeconds);
            ++frames;
        }
        if (!level->RampsStand()) state.SkipWithError("the ramps did not build");
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LoadCampaignLevel)->DenseRange(0, CampaignScenes - 1)->Unit(benchmark::kMillisecond);

}  // namespace
