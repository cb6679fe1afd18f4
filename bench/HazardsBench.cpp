// The crushable props' and breakables' costs: one flattening frame of a
// 4,000-vertex wreck, and breaking a 20-piece prop (with its reset, so that
// every round breaks a whole prop).
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "engine/graphics/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/World.h"
#include "level_objects/DeformMesh.h"
#include "level_objects/FreeObject.h"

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

}  // namespace
