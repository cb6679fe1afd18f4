// The crushable props' and breakables' costs: denting every mesh of a
// squeezed car's body at once, one flattening frame of a 4,000-vertex wreck,
// breaking a 20-piece prop (with its reset, so that every round breaks a
// whole prop), and the frames after a break, which allocate nothing.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/CarExtensionMethods.h"
#include "engine/data/AssetDatabase.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "level_objects/DeformMesh.h"
#include "level_objects/FreeObject.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestSession.h"
#include "vehicles/CarController.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<engine::Mesh> Grid(int side) {
    std::vector<engine::Vector3> verts;
    std::vector<int> tris;
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x)
            verts.emplace_back(static_cast<float>(x) * 0.05f, 0.0f, static_cast<float>(z) * 0.05f);
    for (int z = 0; z + 1 < side; ++z) {
        for (int x = 0; x + 1 < side; ++x) {
            const int i = z * side + x;
            tris.insert(tris.end(), {i, i + side, i + 1, i + 1, i + side, i + side + 1});
        }
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(verts));
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

// What the squeezer does to a car's visible body: a dent on every mesh under it at once.
void BM_DentEveryMeshOfACarBody(benchmark::State& state) {
    app::GameSession session{test_support::TestSession{.scene = "TestTrack", .physics = true}};
    std::string error;
    auto t = session.Assets()->Load<engine::Template>(
        "templates/cars/" + CarExtensionMethods::GetEnumName(static_cast<Car>(state.range(0))), error);
    if (!t) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::GameObject* root = session.World().Instantiate(*t, {0, 2, 0}, engine::Quaternion::identity());
    CarController* car = root->GetComponentInChildren<CarController>();
    car->InitializeCar(true, static_cast<Car>(state.range(0)));
    session.World().Tick(kFrame);
    engine::Transform* body = car->DriftCenterPoint.Get();
    if (!body) {
        state.SkipWithError("no visible body");
        return;
    }
    std::vector<engine::MeshFilter*> filters;
    body->gameObject().GetComponentsInChildren(filters, true);
    if (filters.empty()) {
        // Bodies are lofted only where they are drawn.
        state.SkipWithError("this car's body has no meshes headless");
        return;
    }
    std::size_t vertices = 0;
    for (engine::MeshFilter* filter : filters) {
        auto* dent = filter->gameObject().AddComponent<DeformMesh>();
        dent->DamageableMeshFilter = filter;
    }
    for (auto _ : state) {
        for (engine::MeshFilter* filter : filters) filter->gameObject().GetComponent<DeformMesh>()->Crush(0.5f);
    }
    for (engine::MeshFilter* filter : filters) {
        if (const engine::Mesh* m = filter->gameObject().GetComponent<DeformMesh>()->DentedMesh())
            vertices += static_cast<std::size_t>(m->VertexCount());
    }
    state.counters["meshes"] = static_cast<double>(filters.size());
    state.counters["vertices"] = static_cast<double>(vertices);
}
// A saloon, the lifted monster and the bus.
BENCHMARK(BM_DentEveryMeshOfACarBody)
    ->Arg(static_cast<int>(Car::Camaro))
    ->Arg(static_cast<int>(Car::Monster))
    ->Arg(static_cast<int>(Car::Schoolbus))
    ->Unit(benchmark::kMicrosecond);

void BM_FlatteningFrameOf4000VertexProp(benchmark::State& state) {
    engine::World world;
    engine::GameObject* o = engine::GameObject::Create("Wreck");
    o->AddComponent<engine::MeshFilter>()->SetSharedMesh(Grid(64));  // 4,096 vertices
    auto* prop = o->AddComponent<DeformMesh>();
    prop->TireCrushingTime = 1e9f;  // flattening all the while
    world.Tick(kFrame);
    prop->TakeTireDamage(o->transform().Position());
    for (auto _ : state) world.Tick(kFrame);
    state.counters["vertices"] = static_cast<double>(prop->DentedMesh()->VertexCount());
}
BENCHMARK(BM_FlatteningFrameOf4000VertexProp)->Unit(benchmark::kMicrosecond);

void BM_Break20PieceProp(benchmark::State& state) {
    engine::World world;
    engine::GameObject* root = engine::GameObject::Create("Crates");
    auto* prop = root->AddComponent<FreeObject>();
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* piece = engine::GameObject::Create("Crate");
        piece->transform().SetParent(&root->transform(), false);
        piece->transform().SetLocalPosition({static_cast<float>(i % 5), static_cast<float>(i / 5), 0});
        prop->objectsToFree.emplace_back(piece);
    }
    world.Tick(kFrame);
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->SetTag("car");
    auto* collider = car->AddComponent<engine::BoxCollider>();
    for (auto _ : state) {
        prop->OnTriggerEnter(*collider);
        state.PauseTiming();
        prop->ForceResetFreeObject();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Break20PieceProp)->Unit(benchmark::kMicrosecond);

// The frames after a 20-piece prop broke, its pieces flying: allocations per frame.
void BM_FramesAfterABreak(benchmark::State& state) {
    app::GameSession session{test_support::TestSession{.physics = true, .assets = false}};
    engine::World& world = session.World();
    engine::GameObject* root = engine::GameObject::Create("Crates");
    auto* prop = root->AddComponent<FreeObject>();
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* piece = engine::GameObject::Create("Crate");
        piece->transform().SetParent(&root->transform(), false);
        piece->transform().SetLocalPosition({static_cast<float>(i % 5), static_cast<float>(i / 5), 0});
        piece->AddComponent<engine::BoxCollider>()->size = {0.9f, 0.9f, 0.9f};
        prop->objectsToFree.emplace_back(piece);
    }
    world.Tick(kFrame);
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->SetTag("car");
    prop->OnTriggerEnter(*car->AddComponent<engine::BoxCollider>());
    for (int i = 0; i < 10; ++i) world.Tick(kFrame);  // the pieces' bodies made, the first contacts met
    long long allocations = 0;
    // SIDESTUNT_TRACE_ALLOCATIONS=1 prints the call stack of each allocation in these frames.
    const bool trace = std::getenv("SIDESTUNT_TRACE_ALLOCATIONS") != nullptr;
    for (auto _ : state) {
        const long long before = test_support::AllocationCount().load();
        test_support::TraceAllocations() = trace;
        world.Tick(kFrame);
        test_support::TraceAllocations() = false;
        allocations += test_support::AllocationCount().load() - before;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FramesAfterABreak)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
