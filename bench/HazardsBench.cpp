// The crushable props' and breakables' costs: denting every mesh of a
// squeezed car's body at once, one flattening frame of a 4,000-vertex wreck,
// breaking a 20-piece prop (with its reset, so that every round breaks a
// whole prop), and the frames after a break, which allocate nothing.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameSession.h"
#include "core/CarDataManager.h"
#include "core/CarExtensionMethods.h"
#include "core/GarageCarTypes.h"
#include "core/LocalDataManager.h"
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
#include "vehicles/CarVisualsController.h"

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

// The game started headless as a returning player, over a data folder of its own: its car catalogue fits parts.
struct StartedGame {
    static std::string FreshDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sidestunt-dent-XXXXXX").string();
        return mkdtemp(pattern.data()) ? pattern : std::string();
    }
    StartedGame() : folder(FreshDataFolder()) {
        app::GameSession::Options options;
        options.resourceDir = SIDESTUNT_RESOURCE_DIR;
        options.dataDir = folder;
        options.audio = std::nullopt;
        options.particles = false;
        session = std::make_unique<app::GameSession>(options);
        LocalDataManager::Instance->SetIsFirstStart(false);
        for (int i = 0; i < 20; ++i) session->World().Tick(kFrame);
    }
    ~StartedGame() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
    std::unique_ptr<app::GameSession> session;
};

// A car of `type` fitted with `parts` (ids) as the squeezer finds it: its visible body handed to scripts (the car
// overridden), so that the drift centre carries every mesh of it. Null with `error` set when it cannot be made.
CarController* SqueezableCar(app::GameSession& session, Car type, const std::vector<int>& parts, std::string& error) {
    auto t =
        session.Assets()->Load<engine::Template>("templates/cars/" + CarExtensionMethods::GetEnumName(type), error);
    if (!t) return nullptr;
    engine::GameObject* root = session.World().Instantiate(*t, {0, 2, 0}, engine::Quaternion::identity());
    CarController* car = root->GetComponentInChildren<CarController>();
    car->InitializeCar(true, type, parts.empty() ? nullptr : &parts);
    session.World().Tick(kFrame);
    car->SetOverrided(true);
    if (!car->DriftCenterPoint.Get()) {
        error = "no drift centre";
        return nullptr;
    }
    return car;
}

// Every mesh under the body, hidden ones too: the squeezer dents them all.
std::vector<engine::MeshFilter*> BodyMeshes(const CarController& car) {
    std::vector<engine::MeshFilter*> filters;
    car.DriftCenterPoint.Get()->gameObject().GetComponentsInChildren(filters, true);
    return filters;
}

std::size_t VertexCount(const std::vector<engine::MeshFilter*>& filters, bool shownOnly) {
    std::size_t vertices = 0;
    for (const engine::MeshFilter* filter : filters)
        if (const auto& mesh = filter->DrawnMesh())
            if (!shownOnly || filter->gameObject().ActiveInHierarchy())
                vertices += static_cast<std::size_t>(mesh->VertexCount());
    return vertices;
}

void DestroyCar(app::GameSession& session, CarController& car) {
    session.World().Destroy(&car.transform().Root().gameObject());
    session.World().Tick(kFrame);
}

constexpr CarPart kPartKinds[] = {CarPart::Engine, CarPart::Paintjob,     CarPart::Spoiler,     CarPart::Exhaust,
                                  CarPart::Tire,   CarPart::HoodOrnament, CarPart::FrontBumper, CarPart::Accessories};

// Per kind the part that shows the most body vertices, as ids: each kind's parts are fitted in turn on one car.
std::vector<int> HeaviestParts(app::GameSession& session, Car type) {
    const CarDataManager* data = CarDataManager::Instance;
    std::string error;
    CarController* car = data ? SqueezableCar(session, type, {}, error) : nullptr;
    if (!car) return {};
    auto* visuals = car->GetComponent<CarVisualsController>();
    std::vector<int> parts;
    for (const CarPart kind : kPartKinds) {
        int best = 0;
        std::size_t most = 0;
        for (int index = 0; visuals && index < data->GetNumberOfCarParts(type, kind); ++index) {
            visuals->SetCarPart(kind, index);
            const std::size_t shown = VertexCount(BodyMeshes(*car), true);
            if (shown > most) {
                most = shown;
                best = index;
            }
        }
        if (visuals) visuals->SetCarPart(kind, 0);
        if (best > 0) parts.push_back(data->GetCarPartID(type, kind, best));
    }
    DestroyCar(session, *car);
    return parts;
}

struct Fitting {
    Car car = GarageCarTypes.front();
    std::vector<int> parts;
};

// The garage car, with its heaviest parts fitted, whose body has the most vertices to dent.
Fitting HeaviestGarageCar() {
    StartedGame game;
    app::GameSession& session = *game.session;
    Fitting heaviest;
    std::size_t most = 0;
    for (const Car type : GarageCarTypes) {
        Fitting fitting{type, HeaviestParts(session, type)};
        std::string error;
        CarController* car = SqueezableCar(session, type, fitting.parts, error);
        if (!car) continue;
        const std::size_t vertices = VertexCount(BodyMeshes(*car), false);
        if (vertices > most) {
            most = vertices;
            heaviest = std::move(fitting);
        }
        DestroyCar(session, *car);
    }
    return heaviest;
}

constexpr int kHeaviest = -1;

// What the squeezer does to a car's visible body: a dent on every mesh under it at once.
void BM_DentEveryMeshOfACarBody(benchmark::State& state) {
    const Fitting fitting =
        state.range(0) == kHeaviest ? HeaviestGarageCar() : Fitting{static_cast<Car>(state.range(0)), {}};
    // The started game: its car catalogue fits the parts.
    StartedGame game;
    app::GameSession& session = *game.session;
    std::string error;
    CarController* car = SqueezableCar(session, fitting.car, fitting.parts, error);
    if (!car) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<engine::MeshFilter*> filters = BodyMeshes(*car);
    if (filters.empty()) {
        state.SkipWithError("this car's body has no meshes");
        return;
    }
    // range(1) set: each round is the squeezer's crush, which also takes every mesh's copy to dent (fresh
    // components, made untimed); else the rounds are the dents after it, which allocate nothing.
    const bool withCopies = state.range(1) != 0;
    std::vector<DeformMesh*> dents;
    const auto freshDents = [&] {
        for (DeformMesh* dent : dents) session.World().DestroyImmediate(dent);
        dents.clear();
        for (engine::MeshFilter* filter : filters) {
            auto* dent = filter->gameObject().AddComponent<DeformMesh>();
            dent->DamageableMeshFilter = filter;
            dents.push_back(dent);
        }
    };
    freshDents();
    if (!withCopies)
        for (DeformMesh* dent : dents) dent->Crush(0.5f);
    long long allocations = 0;
    for (auto _ : state) {
        if (withCopies) {
            state.PauseTiming();
            freshDents();
            state.ResumeTiming();
        }
        const long long before = test_support::AllocationCount().load();
        for (DeformMesh* dent : dents) dent->Crush(0.5f);
        allocations += test_support::AllocationCount().load() - before;
    }
    std::size_t vertices = 0;
    for (const DeformMesh* dent : dents)
        if (const engine::Mesh* m = dent->DentedMesh()) vertices += static_cast<std::size_t>(m->VertexCount());
    state.SetLabel(CarExtensionMethods::GetEnumName(fitting.car) + (fitting.parts.empty() ? " stock" : " fitted") +
                   (withCopies ? ", copies taken" : ""));
    state.counters["meshes"] = static_cast<double>(filters.size());
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["allocs_per_crush"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
// Stock bodies of a saloon, the lifted monster and the bus; the garage's heaviest body with its heaviest parts,
// and its first crush, copies taken.
BENCHMARK(BM_DentEveryMeshOfACarBody)
    ->Args({static_cast<int>(Car::Camaro), 0})
    ->Args({static_cast<int>(Car::Monster), 0})
    ->Args({static_cast<int>(Car::Schoolbus), 0})
    ->Args({kHeaviest, 0})
    ->Args({kHeaviest, 1})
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

/// A prop of 20 crates in a 5 x 4 wall, with boxes of their own when they are to fly.
FreeObject* CratePile(bool withBoxes) {
    engine::GameObject* root = engine::GameObject::Create("Crates");
    auto* prop = root->AddComponent<FreeObject>();
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* piece = engine::GameObject::Create("Crate");
        piece->transform().SetParent(&root->transform(), false);
        piece->transform().SetLocalPosition({static_cast<float>(i % 5), static_cast<float>(i / 5), 0});
        if (withBoxes) piece->AddComponent<engine::BoxCollider>()->size = {0.9f, 0.9f, 0.9f};
        prop->objectsToFree.emplace_back(piece);
    }
    return prop;
}

void BM_Break20PieceProp(benchmark::State& state) {
    engine::World world;
    FreeObject* prop = CratePile(false);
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
    FreeObject* prop = CratePile(true);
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
