// Steady physics steps allocate nothing: contacts, triggers, rays, joints
// and interpolated frames included, in this layer and in Bullet.
#include <LinearMath/btAlignedAllocator.h>

#include "PhysicsTestSupport.h"
#include "engine/physics/HingeJoint.h"
#include "engine/scene/ComponentPool.h"
#include "support/CountingAllocator.h"

namespace engine::test {
namespace {

void* CountedBulletAllocate(std::size_t size) { return test_support::CountedAllocate(size); }
void BulletFree(void* p) { std::free(p); }

/// Casts four wheel rays and pushes its body up where they hit, every step.
class Wheels : public Behaviour {
public:
    int grounded = 0;

protected:
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        for (const Vector3& corner :
             {Vector3(-0.9f, 0, 1.5f), Vector3(0.9f, 0, 1.5f), Vector3(-0.9f, 0, -1.5f), Vector3(0.9f, 0, -1.5f)}) {
            RaycastHit hit;
            const Vector3 origin = transform().TransformPoint(corner);
            if (!Physics::Raycast(origin, -transform().Up(), hit, 1.0f)) continue;
            ++grounded;
            body->AddForceAtPosition(transform().Up() * (1.0f - hit.distance) * 4000.0f, hit.point);
        }
    }
};

/// Counts contact calls without allocating.
class Tally : public Behaviour {
public:
    int calls = 0;
    int points = 0;

protected:
    void OnTriggerStay(Collider&) override { ++calls; }
    void OnCollisionStay(const Collision& c) override {
        ++calls;
        points += c.ContactCount();
    }
};

class StepAllocationTest : public PhysicsTest {
protected:
    StepAllocationTest() { btAlignedAllocSetCustom(&CountedBulletAllocate, &BulletFree); }
};

TEST_F(StepAllocationTest, SteadyStepsAllocateNothing) {
    Ground();
    Rigidbody* car = FloatingBox("Car", Vector3(0, 1.5f, 0), 100.0f);
    car->useGravity = true;
    car->interpolation = RigidbodyInterpolation::Interpolate;
    car->GetComponent<BoxCollider>()->size = Vector3(1.8f, 0.5f, 4);
    auto* wheels = car->gameObject().AddComponent<Wheels>();
    auto* carTally = car->gameObject().AddComponent<Tally>();
    Rigidbody* frame = FloatingBox("Frame", Vector3(0, 2.5f, 0));
    frame->transform().SetParent(&car->transform());
    auto* hinge = frame->gameObject().AddComponent<HingeJoint>();
    hinge->connectedBody = car;
    hinge->useSpring = true;
    hinge->spring = {500, 20, 0};
    std::vector<Tally*> crates;
    for (int i = 0; i < 5; ++i) {
        GameObject* crate = Object("Crate", Vector3(-6.0f + 1.5f * static_cast<float>(i), 0.5f, 4));
        crate->AddComponent<BoxCollider>();
        crate->AddComponent<Rigidbody>();
        crates.push_back(crate->AddComponent<Tally>());
    }
    auto* zone = Object("Zone", Vector3(-4, 0.5f, 4))->AddComponent<SphereCollider>();
    zone->radius = 3;
    zone->isTrigger = true;
    auto* zoneTally = zone->gameObject().AddComponent<Tally>();

    // Settled: buffers grown, and the crates asleep (Bullet's broadphase moves a
    // sleeping body's box to its static tree once, which allocates a node).
    for (int i = 0; i < 300; ++i) world.Tick(FrameLoop::HeadlessFrameSeconds);
    const long long before = test_support::AllocationCount();
    for (int i = 0; i < 300; ++i) world.Tick(FrameLoop::HeadlessFrameSeconds);
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
    EXPECT_GT(wheels->grounded, 0);
    EXPECT_GT(crates[0]->points, 0);
    EXPECT_EQ(carTally->calls, 0);  // it rides on its rays
    EXPECT_GT(zoneTally->calls, 0);
}

// A fixed collider switched off and on again (a piece of road laid again, a gate shown) is built again in its
// old geometry: this layer allocates nothing for it once warm, and the box is back at its size and place.
// Bullet's own object and broadphase proxy for the re-added collider are not counted here.
TEST_F(StepAllocationTest, AColliderSwitchedOffAndOnAgainAllocatesNoGeometry) {
    btAlignedAllocSetCustom(nullptr, nullptr);
    Ground();
    GameObject* ledge = Object("Ledge", Vector3(6, 2, 0));
    auto* box = ledge->AddComponent<BoxCollider>();
    box->size = Vector3(4, 0.5f, 4);
    auto* gate = Object("Gate", Vector3(-6, 1, 0))->AddComponent<SphereCollider>();
    gate->isTrigger = true;
    const auto roundTrip = [&] {
        for (Collider* c : {static_cast<Collider*>(box), static_cast<Collider*>(gate)}) c->enabled = false;
        for (int i = 0; i < 5; ++i) world.Tick(FrameLoop::HeadlessFrameSeconds);
        for (Collider* c : {static_cast<Collider*>(box), static_cast<Collider*>(gate)}) c->enabled = true;
        for (int i = 0; i < 5; ++i) world.Tick(FrameLoop::HeadlessFrameSeconds);
    };
    for (int i = 0; i < 3; ++i) roundTrip();
    const long long before = test_support::AllocationCount();
    for (int i = 0; i < 20; ++i) roundTrip();
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(6, 5, 0), Vector3::down(), hit, 10.0f));
    EXPECT_NEAR(hit.point.y, 2.25f, 1e-3f) << "the box is back at its size and place";
}

// A piece that takes a body and a box while the level runs (a plank knocked loose), with room reserved for it at
// load, joins the running physics without allocating in this layer; so it does again after a revive took them
// off, and bodies made after the reservation do not use its room up. Bullet's own objects are not counted here.
TEST_F(StepAllocationTest, APieceReservedForAtLoadTakesABodyWithoutAllocating) {
    btAlignedAllocSetCustom(nullptr, nullptr);
    Ground();
    GameObject* plank = Object("Plank", Vector3(0, 3, 0));
    plank->AddComponent<BoxCollider>()->size = Vector3(2, 0.2f, 0.5f);
    GameObject* nail = Object("Nail", Vector3(0.8f, 3, 0));
    nail->transform().SetParent(&plank->transform());
    nail->AddComponent<SphereCollider>()->radius = 0.1f;
    plank->ReserveComponents(2);
    Physics::ReserveBody(*plank, 1, 3);
    // The rest of the level loads after: its bodies must leave the plank's room alone.
    for (int i = 0; i < 40; ++i) FloatingBox("Crate", Vector3(-15.0f + 0.75f * static_cast<float>(i), 8, 10));
    Step(5);
    plank->transform().SetPosition(Vector3(0, 3, 0));
    Step(5);
    const auto knockLoose = [&] {
        const long long before = test_support::AllocationCount();
        auto* body = plank->AddComponent<Rigidbody>();
        body->interpolation = RigidbodyInterpolation::Interpolate;
        plank->AddComponent<BoxCollider>()->size = Vector3(2, 0.2f, 0.5f);
        Step(10);
        // Without the component pool (sanitizer builds) the two new components are heap allocations themselves.
        EXPECT_EQ(test_support::AllocationCount() - before, ComponentPool::Pooled() ? 0 : 2);
        EXPECT_LT(plank->transform().Position().y, 2.9f) << "the plank falls";
    };
    knockLoose();
    // A revive: the body and the added box go, the plank is put back.
    world.DestroyImmediate(plank->GetComponent<Rigidbody>());
    std::vector<BoxCollider*> boxes;
    plank->GetComponents(boxes);
    world.DestroyImmediate(boxes.back());
    plank->transform().SetPosition(Vector3(0, 3, 0));
    Step(5);
    knockLoose();
}

}  // namespace
}  // namespace engine::test
