// One fixed step of a small driving scene through the physics layer, against
// a bare Bullet world holding the same bodies and casting the same rays with
// Bullet's own ray test. Each car is a two-box compound that rides on four
// wheel rays (spring and damper forces at the hit points) over a flat box
// ground. Reported per step: both times, their ratio (layer / bare), and the
// allocations the layer's step makes once warm (Bullet's included).
#include <LinearMath/btAlignedAllocator.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace {

// One counter for both the replaced global operators and Bullet's allocation hook. It is
// constant-initialised, so allocations made by other static initialisers may already add to it. It
// is never reset: readers take the difference of two loads. Relaxed order is enough because no
// other data depends on the count.
std::atomic<long long> allocations{0};

// Mirrors operator new below, except that a failed malloc comes back to Bullet as null instead of
// an exception. BulletFree has to stay its counterpart: both work on plain malloc blocks.
void* CountedBulletAllocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void BulletFree(void* p) { std::free(p); }

// Bullet's allocations go through the counter from the start.
const bool bulletCounted = [] {
    // Runs in a static initialiser, so the pair is installed before main builds the first scene.
    btAlignedAllocSetCustom(&CountedBulletAllocate, &BulletFree);
    return true;
}();

constexpr float Step = 0.02f;
constexpr float Mass = 1200.0f;
constexpr float RayLength = 1.0f;  // wheel radius and travel
// In newtons per metre of compression. A bare car weighs 1200 * 9.81 = 11772 N, 2943 N per wheel,
// so it rests about 0.074 m into the spring, with a hit distance near 0.926.
constexpr float Stiffness = 40000.0f;
constexpr float Damping = 3000.0f;
const btVector3 chassisSize(1.8f, 0.5f, 4.0f);
const btVector3 cabinSize(1.4f, 0.6f, 2.0f);
const btVector3 cabinOffset(0.0f, 0.55f, -0.3f);
// Ray origins in body space, used by both scenes. Their y of -0.25 is half the chassis height, so
// each ray starts level with the bottom face and points away from it.
const btVector3 wheels[4] = {
    {-0.8f, -0.25f, 1.5f}, {0.8f, -0.25f, 1.5f}, {-0.8f, -0.25f, -1.5f}, {0.8f, -0.25f, -1.5f}};

// Cars stand 6 m apart and are 1.8 m wide, which leaves 4.2 m between neighbours.
float CarX(int i) { return static_cast<float>(i) * 6.0f; }

// ---- through the layer ----------------------------------------------------

class RayWheels final : public engine::Behaviour {
protected:
    void Start() override { body_ = GetComponent<engine::Rigidbody>(); }
    // Has to follow Start, since body_ is used without a null test. BareScene::StepOnce repeats
    // this arithmetic by hand; a change to one belongs in the other too, or the ratio compares
    // different work.
    void FixedUpdate() override {
        engine::Rigidbody& body = *body_;
        const engine::Vector3 up = body.Rotation() * engine::Vector3::up();
        for (const btVector3& w : wheels) {
            const engine::Vector3 origin = body.Position() + body.Rotation() * engine::Vector3(w.x(), w.y(), w.z());
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast(origin, -up, hit, RayLength)) continue;
            const float speed = engine::Vector3::Dot(body.GetPointVelocity(hit.point), up);
            // Speed is positive when the contact point moves along up, so damping opposes the
            // motion both ways. At the starting height of 1.0 the ray begins at 0.75 and hits
            // after 0.75 m: 40000 * 0.25 = 10000 N, more than a wheel's share of the weight, so
            // the car first rises.
            body.AddForceAtPosition(up * (Stiffness * (RayLength - hit.distance) - Damping * speed), hit.point);
        }
    }

private:
    engine::Rigidbody* body_ = nullptr;
};

// Static scenery beside the road: boxes in a grid, every tenth one a trigger.
btVector3 SceneryPosition(int i) {
    // Rows of 40 along x, 3 m apart, the first at z = 10, well clear of the cars around z = 0. Box
    // 45 is column 5 of row 1: x = -45, z = 13.
    return btVector3(-60.0f + 3.0f * static_cast<float>(i % 40), 0.5f, 10.0f + 3.0f * static_cast<float>(i / 40));
}

// The world and its physics are members, so both exist before the constructor body creates the
// first object. Every size and position here has its twin in BareScene and must change together
// with it.
struct LayerScene {
    explicit LayerScene(int cars, int scenery = 0) {
        for (int i = 0; i < scenery; ++i) {
            const btVector3 p = SceneryPosition(i);
            engine::GameObject* prop = engine::GameObject::Create("Prop");
            prop->transform().SetPosition(engine::Vector3(p.x(), p.y(), p.z()));
            prop->AddComponent<engine::BoxCollider>()->isTrigger = i % 10 == 0;
        }
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->transform().SetPosition(engine::Vector3(0, -0.5f, 0));
        // Full edge lengths here, half extents in Bullet: (200, 1, 200) matches btVector3(100,
        // 0.5, 100). Centred at y = -0.5, the top face lies at y = 0.
        ground->AddComponent<engine::BoxCollider>()->size = engine::Vector3(200, 1, 200);
        for (int i = 0; i < cars; ++i) {
            engine::GameObject* car = engine::GameObject::Create("Car");
            car->transform().SetPosition(engine::Vector3(CarX(i), 1.0f, 0));
            car->AddComponent<engine::BoxCollider>()->size =
                engine::Vector3(chassisSize.x(), chassisSize.y(), chassisSize.z());
            engine::GameObject* cabin = engine::GameObject::Create("Cabin");
            cabin->transform().SetParent(&car->transform(), false);
            cabin->transform().SetLocalPosition(engine::Vector3(cabinOffset.x(), cabinOffset.y(), cabinOffset.z()));
            cabin->AddComponent<engine::BoxCollider>()->size =
                engine::Vector3(cabinSize.x(), cabinSize.y(), cabinSize.z());
            auto* body = car->AddComponent<engine::Rigidbody>();
            body->mass = Mass;
            // Matches the bare bodies, which keep Bullet's default angular damping of zero.
            body->angularDrag = 0;
            car->AddComponent<RayWheels>();
        }
    }
    void StepOnce() { world.Tick(Step); }

    // Declared before physics, which is constructed from it; destruction runs the other way round.
    engine::World world;
    engine::PhysicsWorld physics{world};
};

// ---- bare Bullet ----------------------------------------------------------

struct BareScene {
    // Shapes are shared where possible: one box for all props, one chassis and one cabin for all
    // cars. Bullet keeps only raw pointers to them, so the members below own everything and must
    // outlive their use in the world.
    explicit BareScene(int cars, int scenery = 0) {
        // Set before any body is added, because addRigidBody passes the world's gravity on to the
        // body. Bullet's own default would be -10.
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        prop = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
        for (int i = 0; i < scenery; ++i) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(prop.get());
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), SceneryPosition(i)));
            if (i % 10 == 0)
                object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // The same filter Bullet gives static rigid bodies: props never pair with each other
            // or with the ground, only with what moves.
            dynamics.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            props.push_back(std::move(object));
        }
        groundShape = std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100));
        // Mass zero makes the body static.
        ground = std::make_unique<btRigidBody>(0, nullptr, groundShape.get());
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        dynamics.addRigidBody(ground.get());
        chassis = std::make_unique<btBoxShape>(chassisSize * 0.5f);
        cabin = std::make_unique<btBoxShape>(cabinSize * 0.5f);
        for (int i = 0; i < cars; ++i) {
            auto compound = std::make_unique<btCompoundShape>();
            compound->addChildShape(btTransform::getIdentity(), chassis.get());
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), cabinOffset), cabin.get());
            btVector3 inertia;
            compound->calculateLocalInertia(Mass, inertia);
            auto body = std::make_unique<btRigidBody>(Mass, nullptr, compound.get(), inertia);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(CarX(i), 1.0f, 0)));
            dynamics.addRigidBody(body.get());
            compounds.push_back(std::move(compound));
            bodies.push_back(std::move(body));
        }
    }
    // Members are destroyed in reverse order, so the bodies and props would go before dynamics and
    // leave it with dangling pointers. They are taken out of the world first.
    ~BareScene() {
        for (auto& body : bodies) dynamics.removeRigidBody(body.get());
        dynamics.removeRigidBody(ground.get());
        for (auto& object : props) dynamics.removeCollisionObject(object.get());
    }
    void StepOnce() {
        for (auto& body : bodies) {
            const btTransform& pose = body->getWorldTransform();
            const btVector3 up = pose.getBasis().getColumn(1);
            for (const btVector3& w : wheels) {
                const btVector3 from = pose * w;
                const btVector3 to = from - up * RayLength;
                btCollisionWorld::ClosestRayResultCallback hit(from, to);
                dynamics.rayTest(from, to, hit);
                if (!hit.hasHit()) continue;
                // Bullet wants the point relative to the centre of mass for both the velocity and
                // the force, where the layer's calls take the world point itself.
                const btVector3 arm = hit.m_hitPointWorld - pose.getOrigin();
                const float speed = body->getVelocityInLocalPoint(arm).dot(up);
                const float distance = hit.m_closestHitFraction * RayLength;
                body->applyForce(up * (Stiffness * (RayLength - distance) - Damping * speed), arm);
            }
            // applyForce does not wake a body. Without this, resting cars would be put to sleep
            // after a while and the step would get cheaper than the one it is compared with.
            body->activate();
        }
        // With zero substeps Bullet advances exactly once by the given time, without accumulating
        // or interpolating.
        dynamics.stepSimulation(Step, 0, Step);
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    std::unique_ptr<btBoxShape> groundShape, chassis, cabin, prop;
    std::vector<std::unique_ptr<btCollisionObject>> props;
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

template <class F>
double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both scenes step in turn within each iteration, so a change in machine load affects both alike.
// Only the layer's time is reported as iteration time; the bare scene shows up in the counters.
void BM_PhysicsStep(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    const int scenery = static_cast<int>(state.range(1));
    LayerScene layer(cars, scenery);
    BareScene bare(cars, scenery);
    for (int i = 0; i < 200; ++i) {  // settled on the springs, buffers grown
        layer.StepOnce();
        bare.StepOnce();
    }
    double layerTime = 0;
    double bareTime = 0;
    long long layerAllocations = 0;
    long long bareAllocations = 0;
    for (auto _ : state) {
        long long before = allocations.load();
        const double t = Seconds([&] { layer.StepOnce(); });
        layerAllocations += allocations.load() - before;
        layerTime += t;
        // Read again so that the bare step is not charged with the layer's allocations. Both reads
        // lie outside the timed call.
        before = allocations.load();
        bareTime += Seconds([&] { bare.StepOnce(); });
        bareAllocations += allocations.load() - before;
        state.SetIterationTime(t);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["layer_us"] = layerTime / steps * 1e6;
    state.counters["bare_bullet_us"] = bareTime / steps * 1e6;
    state.counters["ratio"] = layerTime / bareTime;
    // An average: a single buffer growth in 1000 steps shows as 0.001, not as zero.
    state.counters["allocs_per_step"] = static_cast<double>(layerAllocations) / steps;
    state.counters["bare_allocs_per_step"] = static_cast<double>(bareAllocations) / steps;
}

// Arguments: cars, static colliders beside the road.
BENCHMARK(BM_PhysicsStep)
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({1, 2000})
    ->ArgNames({"cars", "scenery"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One wheel ray against the car scene's ground (and the compounds beside it):
// the layer's query against Bullet's generic ray test; timed per hundred rays.
void BM_WheelRay(benchmark::State& state) {
    LayerScene layer(8);
    BareScene bare(8);
    for (int i = 0; i < 50; ++i) {
        layer.StepOnce();
        bare.StepOnce();
    }
    // Below the fourth car's front right wheel: x = 18.8, from y = 0.6 down to -0.4. A settled
    // chassis has its underside near 0.93, so the ray starts beneath it and meets the ground after
    // 0.6 m.
    const btVector3 from(CarX(3) + 0.8f, 0.6f, 1.5f);
    const btVector3 to = from - btVector3(0, RayLength, 0);
    double layerTime = 0;
    double bareTime = 0;
    constexpr int Rays = 100;
    for (auto _ : state) {
        // Each result is folded in with xor so that the compiler cannot drop the queries. The
        // value means nothing: 100 hits fold back to false.
        bool hit = false;
        const double t = Seconds([&] {
            for (int i = 0; i < Rays; ++i) {
                engine::RaycastHit h;
                hit = engine::Physics::Raycast(engine::Vector3(from.x(), from.y(), from.z()), engine::Vector3::down(),
                                               h, RayLength) ^
                      hit;
            }
        });
        layerTime += t;
        bareTime += Seconds([&] {
            for (int i = 0; i < Rays; ++i) {
                // A fresh callback per ray, since it remembers the closest fraction so far and a
                // reused one would reject later hits at that distance or beyond.
                btCollisionWorld::ClosestRayResultCallback h(from, to);
                bare.dynamics.rayTest(from, to, h);
                hit = h.hasHit() ^ hit;
            }
        });
        benchmark::DoNotOptimize(hit);
        // Covers all 100 rays, so the benchmark's time column is per hundred, while the counters
        // below are per single ray.
        state.SetIterationTime(t);
    }
    const double rays = static_cast<double>(state.iterations()) * Rays;
    state.counters["layer_ns"] = layerTime / rays * 1e9;
    state.counters["bare_bullet_ns"] = bareTime / rays * 1e9;
    state.counters["ratio"] = layerTime / bareTime;
}

BENCHMARK(BM_WheelRay)->UseManualTime()->Unit(benchmark::kNanosecond);

}  // namespace

// Counting replacements of the global allocation functions.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Counts and allocates by itself instead of calling operator new, so an array is counted once.
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The compiler may pick the sized or the unsized form, so both are replaced; free needs no size.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
