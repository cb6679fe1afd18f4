// The rides' costs: a frame of a level part with 20 moving platforms, one of
// them carrying a car in its zone, and the carrying zone's 7 m overlap test
// among a level's worth of colliders. Both count what a frame allocates.
#include <benchmark/benchmark.h>
#include <vector>

#include "app/GameSession.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "level_objects/MovingPlatform.h"
#include "level_objects/ParentCarZone.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestSession.h"
#include "vehicles/CarController.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kPlatforms = 20;

// Builds the part of a platform that moves: a kinematic body, driven by its transform and not by
// forces, with a box of the given size. The caller stores the returned transform as the platform's
// StartTransform.
engine::Transform* Deck(engine::GameObject* platform, engine::Vector3 size) {
    engine::GameObject* deck = engine::GameObject::Create("Deck");
    deck->transform().SetParent(&platform->transform(), false);
    deck->AddComponent<engine::Rigidbody>()->isKinematic = true;
    deck->AddComponent<engine::BoxCollider>()->size = size;
    return &deck->transform();
}

/// 20 looping platforms, half travelling and half spinning; the first carries a car in its zone.
struct Rides {
    // The members below are initialized before this body runs, so the session and its world
    // already exist when the first object is created.
    Rides() {
        engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
        for (int i = 0; i < kPlatforms; ++i) {
            engine::GameObject* root = engine::GameObject::Create("Platform");
            // Platforms stand 20 m apart and decks are 6 m wide, which leaves 14 m between
            // neighbours, so no deck touches another.
            root->transform().SetPosition({static_cast<float>(i) * 20.0f, 0, 0});
            auto* platform = root->AddComponent<MovingPlatform>();
            platform->StartTransform = Deck(root, {6, 0.5f, 6});
            platform->StartImmediately = platform->IsLooping = true;
            platform->TimePeriod = 3;
            // Even platforms get an end point 7 m up and travel to it; odd ones have no
            // EndTransform and are the spinning half. Platform 0 is even, so the car rides a
            // travelling one.
            if (i % 2 == 0) {
                engine::GameObject* end = engine::GameObject::Create("End");
                end->transform().SetParent(&root->transform(), false);
                end->transform().SetLocalPosition({0, 7, 0});
                platform->EndTransform = &end->transform();
            }
            if (i == 0) {
                engine::GameObject* zone = engine::GameObject::Create("CarryZone");
                // The zone hangs from the deck, not from the platform's root, so it moves along
                // with what it carries.
                zone->transform().SetParent(platform->StartTransform.Get(), false);
                auto* box = zone->AddComponent<engine::BoxCollider>();
                box->isTrigger = true;
                box->size = {6, 2, 6};
                carrier = zone->AddComponent<ParentCarZone>();
            }
        }
        engine::GameObject* car = engine::GameObject::Create("Car");
        car->transform().SetPosition({0, 1.5f, 0});
        auto* body = car->AddComponent<engine::Rigidbody>();
        // Without gravity, the car's height comes from being carried and not from falling onto the
        // deck.
        body->useGravity = false;
        engine::GameObject* part = engine::GameObject::Create("Body");
        part->SetTag("car");
        part->transform().SetParent(&car->transform(), false);
        part->AddComponent<engine::BoxCollider>()->size = {4, 1.4f, 2};
        auto* controller = car->AddComponent<CarController>();
        controller->SetEnabled(false);
        controller->IsPlayer = true;
        controller->RB = body;
        // The box sits on the tagged child while the body and controller sit on the root. This
        // child collider is the one handed to the zone as the object that entered.
        collider = part->GetComponent<engine::BoxCollider>();
        this->car = controller;
    }
    // Declared first, so it is built before and destroyed after the pointers below. They do not
    // own what they point to and are valid only while the session lives.
    app::GameSession session{test_support::TestSession{.physics = true, .assets = false}};
    ParentCarZone* carrier = nullptr;
    CarController* car = nullptr;
    engine::Collider* collider = nullptr;
};

// The order matters: one frame runs with the objects in place, then the car is reported to the
// zone by a direct call, then 120 more frames (2 s) pass before timing starts.
void BM_FrameOf20PlatformsOneCarryingACar(benchmark::State& state) {
    Rides rides;
    engine::World& world = rides.session.World();
    world.Tick(kFrame);
    rides.carrier->OnTriggerEnter(*rides.collider);
    for (int i = 0; i < 120; ++i) world.Tick(kFrame);  // every source and list at its size
    long long allocations = 0;
    for (auto _ : state) {
        // The counter is a running total, so the difference around one Tick leaves out what the
        // setup and the benchmark loop allocate.
        const long long before = test_support::AllocationCount().load();
        world.Tick(kFrame);
        allocations += test_support::AllocationCount().load() - before;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    // A check on the run itself: 0 means the car was no longer in the zone at the end, so the
    // times do not describe a carrying platform.
    state.counters["carried"] = rides.carrier->IsCarInside() ? 1 : 0;
    // An inverted rate gives time divided by platform frames: a frame of 200 microseconds over 20
    // platforms shows as 10 microseconds.
    state.counters["us_per_platform"] =
        benchmark::Counter(frames * kPlatforms, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf20PlatformsOneCarryingACar)->Unit(benchmark::kMicrosecond);

void BM_CarryingZoneOverlapOf7Metres(benchmark::State& state) {
    Rides rides;
    engine::World& world = rides.session.World();
    // a level's worth of colliders about the car: road boxes, coins, triggers
    for (int i = 0; i < 300; ++i) {
        engine::GameObject* o = engine::GameObject::Create("Prop");
        // Five rows of 60 props, 3 m apart along x from -30 to 147 and 2 m apart in height. Prop
        // 130 is column 10, row 2, at (0, 4, 0), close to the car.
        o->transform().SetPosition({static_cast<float>(i % 60) * 3.0f - 30, static_cast<float>(i / 60) * 2.0f, 0});
        o->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    }
    world.Tick(kFrame);
    std::vector<engine::Collider*> found;
    // Room for 256 hits is made before the loop and the same vector serves every query, so up to
    // that size its growth does not count as an allocation of the query.
    found.reserve(256);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = test_support::AllocationCount().load();
        // Collide makes the query report triggers too, so the carry zone's own box can be among
        // the hits.
        engine::Physics::OverlapSphereNonAlloc(rides.car->Position(), ParentCarZone::HoldRadius, found,
                                               engine::Physics::AllLayers, engine::QueryTriggerInteraction::Collide);
        allocations += test_support::AllocationCount().load() - before;
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // The world does not tick inside the loop, so the car and props stay put and the last query's
    // count stands for all of them.
    state.counters["colliders_near"] = static_cast<double>(found.size());
}
BENCHMARK(BM_CarryingZoneOverlapOf7Metres)->Unit(benchmark::kMicrosecond);

}  // namespace
