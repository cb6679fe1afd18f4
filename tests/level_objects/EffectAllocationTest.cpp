// Steady play allocates nothing in the effects and the trains: the skid-mark ring
// writes into fixed storage, a full effect pool only reuses its copies, and a
// running train walks its precomputed track.
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "level_objects/DeformMesh.h"
#include "level_objects/FreeObject.h"
#include "level_objects/ObjectPool.h"
#include "level_objects/SplineTrain.h"
#include "level_objects/SplineTrain2.h"
#include "support/CountingAllocator.h"
#include "support/TestSession.h"
#include "vehicles/Skidmarks.h"

namespace {

// Runs effects and trains in small worlds and shows that their steady state costs no memory. Most
// tests follow one pattern: build the scene, tick until the one-time set-up is done, read the
// allocation counter, run the measured stretch and require a difference of zero. The warm-up has
// to come before the first reading, or first-use allocations would be counted as steady ones. The
// pool test counts the world's objects instead. Further checks prove that the measured work really
// took place.
constexpr double kFrame = 1.0 / 64.0;

TEST(EffectAllocationTest, LayingSkidMarksAllocatesNothing) {
    engine::World world;
    auto* marks = engine::GameObject::Create("Skidmarks")->AddComponent<Skidmarks>();
    world.Tick(kFrame);
    // -1 stands for no earlier mark. Each call returns the index of the mark it laid, which goes
    // back in with the wheel's next call so that the marks join into a track.
    int wheels[4] = {-1, -1, -1, -1};
    const long long before = test_support::AllocationCount().load();
    for (int step = 0; step < 200; ++step) {
        for (int w = 0; w < 4; ++w) {
            const engine::Vector3 ground(0.7f * static_cast<float>(step), 0.0f, w < 2 ? 0.8f : -0.8f);
            wheels[w] = marks->AddSkidMark(ground, engine::Vector3::up(), 0.6f, wheels[w]);
        }
        // Resets at steps 0, 50, 100 and 150. The wheels keep their indices from before the reset,
        // so the next call also covers an old index handed to an emptied ring. No tick runs in
        // this loop, which leaves the refilling of the mesh to the next test.
        if (step % 50 == 0) marks->ResetSkidmarks();
    }
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0);
}

TEST(EffectAllocationTest, RefillingTheSkidMarkMeshAllocatesNothing) {
    engine::World world;
    auto* marks = engine::GameObject::Create("Skidmarks")->AddComponent<Skidmarks>();
    world.Tick(kFrame);
    int wheels[2] = {-1, -1};
    const auto lay = [&](int step) {
        for (int w = 0; w < 2; ++w) {
            const engine::Vector3 ground(0.7f * static_cast<float>(step), 0.0f, w == 0 ? 0.8f : -0.8f);
            wheels[w] = marks->AddSkidMark(ground, engine::Vector3::up(), 0.6f, wheels[w]);
        }
        world.Tick(kFrame);  // the mesh is refilled at the end of each changed frame
    };
    // Until the mesh has been filled once and so has its room.
    const std::uint64_t empty = marks->MarksMesh()->Version();
    // The step carries on from the warm-up into the measured loop, so each pair of marks lies 0.7
    // m beyond the last. The limit of 10 ends the warm-up if the mesh is not refilled, and the
    // assertion then stops the test.
    int step = 0;
    while (marks->MarksMesh()->Version() == empty && step < 10) lay(step++);
    ASSERT_NE(marks->MarksMesh()->Version(), empty);
    const std::uint64_t version = marks->MarksMesh()->Version();
    const long long before = test_support::AllocationCount().load();
    // The end is fixed once from the current step, which gives exactly 100 more frames.
    for (const int end = step + 100; step < end;) lay(step++);
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0);
    // Without this, a mesh that was no longer refilled would also pass with zero allocations.
    EXPECT_GT(marks->MarksMesh()->Version(), version);
}

TEST(EffectAllocationTest, AFullPoolCreatesNoMoreObjects) {
    app::GameSession session{test_support::TestSession{}};
    engine::World& world = session.World();
    std::string error;
    auto rig = session.Assets()->Load<engine::Template>("templates/effects/ObjectPool", error);
    ASSERT_TRUE(rig) << error;
    ObjectPool* pool = world.Instantiate(*rig)->GetComponent<ObjectPool>();
    // Counts over the whole world and not just the pool's own list, so that an object created
    // beside the pool shows up too.
    const auto countObjects = [&] {
        int n = 0;
        world.ForEachObject([&](engine::GameObject&) { ++n; }, true);
        return n;
    };
    for (int i = 0; i < 40; ++i) {
        pool->SetExplosion(engine::Vector3(static_cast<float>(i), 0.0f, 0.0f), 1.0f);
        world.Tick(kFrame);
    }
    // The first 40 explosions must have filled the pool. If it were still growing, the second 40
    // would rightly create objects and the comparison below would mean nothing.
    ASSERT_EQ(pool->explosionPool.Count(), ObjectPool::ExplosionCount);
    const int objects = countObjects();
    for (int i = 0; i < 40; ++i) {
        pool->SetExplosion(engine::Vector3(static_cast<float>(i), 0.0f, 0.0f), 1.0f);
        world.Tick(kFrame);
    }
    EXPECT_EQ(countObjects(), objects);
    EXPECT_EQ(pool->explosionPool.Count(), ObjectPool::ExplosionCount);
}

TEST(EffectAllocationTest, FramesAfterABreakAndWhileFlatteningAllocateNothing) {
    engine::World world;
    engine::GameObject* root = engine::GameObject::Create("Crates");
    auto* prop = root->AddComponent<FreeObject>();
    // Both durations, here and for the flattening, are far longer than the 120 measured frames,
    // which last under 2 s. The measurement therefore stays in the middle of both effects and does
    // not reach their ends.
    prop->timeToDestroy = 100;
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* piece = engine::GameObject::Create("Crate");
        piece->transform().SetParent(&root->transform(), false);
        prop->objectsToFree.emplace_back(piece);
    }
    engine::GameObject* wreck = engine::GameObject::Create("Wreck");
    wreck->AddComponent<engine::MeshFilter>()->primitive = engine::PrimitiveType::Sphere;
    auto* flat = wreck->AddComponent<DeformMesh>();
    flat->TireCrushingTime = 100;
    world.Tick(kFrame);
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->SetTag("car");
    // The break is set off by calling the trigger handler directly with a collider of an object
    // tagged "car", so no physics step has to bring the two together.
    prop->OnTriggerEnter(*car->AddComponent<engine::BoxCollider>());
    flat->TakeTireDamage(wreck->transform().Position());
    // Two frames take up whatever the break and the first dents set up once, before the counter is
    // read.
    world.Tick(kFrame);
    world.Tick(kFrame);
    ASSERT_TRUE(prop->hascollided && flat->isCrushing);
    const long long before = test_support::AllocationCount().load();
    for (int i = 0; i < 120; ++i) world.Tick(kFrame);
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0);
}

TEST(EffectAllocationTest, TheCleanUpThatRemovesABrokenPropsFlyingPiecesAllocatesNothing) {
    // The pieces fly with bodies and boxes of their own; 5 s after the break the prop and its pieces are destroyed.
    app::GameSession session{test_support::TestSession{.physics = true, .assets = false}};
    engine::World& world = session.World();
    engine::GameObject* root = engine::GameObject::Create("Crates");
    auto* prop = root->AddComponent<FreeObject>();
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* piece = engine::GameObject::Create("Crate");
        piece->transform().SetParent(&root->transform(), false);
        // Lays the pieces out five to a row, 1 m apart: piece 7 sits at (2, 1). With boxes of 0.9
        // m there is a gap of 0.1 m, so none overlap when they get their bodies.
        piece->transform().SetLocalPosition({static_cast<float>(i % 5), static_cast<float>(i / 5), 0});
        piece->AddComponent<engine::BoxCollider>()->size = {0.9f, 0.9f, 0.9f};
        prop->objectsToFree.emplace_back(piece);
    }
    // A copy of the references, because the prop's own list goes with the prop and the pieces are
    // checked after that.
    const std::vector<engine::Ref<engine::GameObject>> pieces = prop->objectsToFree;
    world.Tick(kFrame);
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->SetTag("car");
    prop->OnTriggerEnter(*car->AddComponent<engine::BoxCollider>());
    for (int i = 0; i < 10; ++i) world.Tick(kFrame);  // the bodies made, the first contacts met
    const engine::Ref<engine::GameObject> whole(root);
    const long long before = test_support::AllocationCount().load();
    // 384 ticks of 1/64 s are 6 s. Ten ticks have passed since the break, so the destruction at 5
    // s falls around measured tick 310, well inside the stretch.
    for (int i = 0; i < 6 * 64; ++i) world.Tick(kFrame);
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0);
    EXPECT_FALSE(whole) << "the prop went";
    for (const auto& piece : pieces) EXPECT_FALSE(piece) << "and every piece";
}

TEST(TrainAllocationTest, RunningTrainsAllocateNothing) {
    engine::World world;
    auto track = [](float length) {
        engine::GameObject* points = engine::GameObject::Create("Track");
        // Steps of 20 are exact in float, so the end point is included: a length of 2000 gives 101
        // points. The z of 0.1 x sets the line at a slant to the x axis.
        for (float x = 0; x <= length; x += 20) {
            engine::GameObject* p = engine::GameObject::Create("Point");
            p->transform().SetParent(&points->transform(), false);
            p->transform().SetPosition({x, 0, 0.1f * x});
        }
        return &points->transform();
    };
    auto cars = [](engine::GameObject* root) {
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* car = engine::GameObject::Create("TrainCar");
            car->transform().SetParent(&root->transform(), false);
            // The cars stand at x = 60, 47, 34 and 21. Their boxes are 12 m long, which leaves 1 m
            // between neighbours.
            car->transform().SetPosition({60.0f - 13.0f * static_cast<float>(i), 0, 0});
            car->AddComponent<engine::BoxCollider>()->size = {12, 3, 3};
        }
    };
    engine::GameObject* a = engine::GameObject::Create("PointTrain");
    cars(a);
    auto* one = a->AddComponent<SplineTrain>();
    one->SplineTransformParent = track(2000);
    one->StartTrainMethod = SplineTrain::StartMethod::Immediately;
    engine::GameObject* b = engine::GameObject::Create("CarTrain");
    cars(b);
    auto* two = b->AddComponent<SplineTrain2>();
    two->SplineTransformParent = track(2000);
    two->StartTrainMethod = SplineTrain2::StartMethod::Immediately;
    for (int i = 0; i < 10; ++i) world.Tick(1.0 / 60.0);
    // Both trains must have prepared their tracks by now, as that work may allocate and has to lie
    // before the first reading.
    ASSERT_TRUE(one->Initialised() && two->Initialised());
    const long long before = test_support::AllocationCount().load();
    for (int i = 0; i < 300; ++i) world.Tick(1.0 / 60.0);
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0);
    // Shows that this train was under way, since a standing one would also allocate nothing.
    EXPECT_GT(two->_speed, 10);
}

}  // namespace
