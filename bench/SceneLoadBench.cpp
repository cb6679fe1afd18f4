// Reading and building a scene file: flat (many objects side by side) and as
// one chain of parents, from 1,000 to 50,000. Time per object should stay the
// same as the count grows, for both shapes: loading is linear in objects and depth.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/LoadContext.h"
#include "engine/data/SceneDocument.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

// `count` objects, each a child of the one before (chain) or all roots (flat).
nlohmann::json SceneOf(int count, bool chain) {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 1; i <= count; ++i) {
        objects.push_back({{"id", i},
                           {"name", "Object"},
                           {"parent", chain ? i - 1 : 0},
                           {"position", {1, 0, 0}},
                           {"rotation", {0, 10, 0}}});
    }
    return {{"objects", objects}};
}

void Load(benchmark::State& state, bool chain) {
    const int count = static_cast<int>(state.range(0));
    const nlohmann::json scene = SceneOf(count, chain);
    engine::World world;
    for (auto _ : state) {
        engine::LoadContext context("scenes/Bench.json", nullptr);
        const auto document = engine::SceneDocument::Parse(scene, context);
        const engine::Scene target = world.CreateScene("Bench", -1, engine::SceneRole::Normal);
        std::vector<engine::GameObject*> roots;
        if (!document || !document->Build(world, target, context, roots)) state.SkipWithError("did not load");
        world.ActivateScene(target);
        // The deepest object's world position walks the whole chain once.
        const engine::Transform* last = &roots.back()->transform();
        while (last->ChildCount() > 0) last = last->GetChild(0);
        benchmark::DoNotOptimize(last->Position());
        state.PauseTiming();
        world.RemoveScene(target);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_LoadFlatScene(benchmark::State& state) { Load(state, false); }
void BM_LoadChainScene(benchmark::State& state) { Load(state, true); }

BENCHMARK(BM_LoadFlatScene)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadChainScene)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
