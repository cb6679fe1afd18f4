/*
 * Plays one scripted stunt scene twice, each time in a newly made world, and demands the same
 * float bits from both runs after each step. RunStuntScene builds the bodies, pushes them with
 * numbers from a generator with a fixed seed, ticks the world and appends the resulting state to a
 * Trace as integers. The test then compares the two traces step by step, so a failure names the
 * step at which the runs part.
 */
#include <cstdint>
#include <cstring>

#include "PhysicsTestSupport.h"
#include "engine/physics/HingeJoint.h"

namespace engine::test {
namespace {

using Trace = std::vector<std::vector<std::uint32_t>>;

// Comparing bits is stricter than comparing floats: -0 and +0 count as different, and a NaN equals
// itself if its pattern is the same.
std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

/// A small stunt scene driven by the same pseudo-random pushes: the bit
/// patterns of every body's pose and velocities after each step.
Trace RunStuntScene(int steps) {
    World world;
    PhysicsWorld physics(world);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vector3(60, 1, 60);
    GameObject* ramp = GameObject::Create("Ramp");
    ramp->transform().SetPositionAndRotation(Vector3(0, 0, 8), Quaternion::Euler(-15, 0, 0));
    ramp->AddComponent<BoxCollider>()->size = Vector3(6, 0.5f, 8);

    // The order matters: the car is 0, the frame 1 and the crates 2 to 7, and the push loop picks
    // crates by index.
    std::vector<Rigidbody*> bodies;
    GameObject* car = GameObject::Create("Car");
    car->transform().SetPosition(Vector3(0, 1, 0));
    car->AddComponent<BoxCollider>()->size = Vector3(1.8f, 0.5f, 4);
    GameObject* cabin = GameObject::Create("Cabin");
    cabin->transform().SetParent(&car->transform(), false);
    cabin->transform().SetLocalPosition(Vector3(0, 0.5f, -0.3f));
    cabin->AddComponent<BoxCollider>()->size = Vector3(1.4f, 0.6f, 2);
    auto* carBody = car->AddComponent<Rigidbody>();
    carBody->mass = 1200;
    carBody->constraints = RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ;
    bodies.push_back(carBody);
    // Unlike the cabin, the frame gets a Rigidbody of its own although it is a child of the car;
    // the sprung hinge ties the two bodies together.
    GameObject* frame = GameObject::Create("Frame");
    frame->transform().SetParent(&car->transform(), false);
    frame->transform().SetLocalPosition(Vector3(0, 1.2f, 0));
    frame->AddComponent<CapsuleCollider>()->direction = 2;
    auto* frameBody = frame->AddComponent<Rigidbody>();
    frameBody->mass = 50;
    auto* hinge = frame->AddComponent<HingeJoint>();
    hinge->connectedBody = carBody;
    hinge->useSpring = true;
    hinge->spring = {2000, 50, 0};
    bodies.push_back(frameBody);
    for (int i = 0; i < 6; ++i) {
        GameObject* crate = GameObject::Create("Crate");
        crate->transform().SetPosition(
            Vector3(-3.0f + static_cast<float>(i), 0.5f + 1.1f * static_cast<float>(i % 3), 5));
        crate->AddComponent<BoxCollider>();
        bodies.push_back(crate->AddComponent<Rigidbody>());
    }
    GameObject* zone = GameObject::Create("Zone");
    // The sphere spans z 9 to 15 and the car's box starts with its front at z 2, so the car has to
    // travel to be logged.
    zone->transform().SetPosition(Vector3(0, 1, 12));
    auto* trigger = zone->AddComponent<SphereCollider>();
    trigger->radius = 3;
    trigger->isTrigger = true;
    auto* log = zone->AddComponent<ContactLog>();

    std::uint32_t seed = 12345;
    // The unsigned product wraps at 2^32, which is well defined. The upper 24 bits fit a float
    // exactly, so the result lies in [-1, 1): a shifted value of 2^23 gives 0.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    Trace trace;
    for (int s = 0; s < steps; ++s) {
        carBody->AddForce(Vector3(0, 0, 9000 + 3000 * next()));
        carBody->AddTorque(Vector3(400 * next(), 0, 0), ForceMode::Acceleration);
        frameBody->AddForceAtPosition(Vector3(next(), next(), next()) * 200, frame->transform().Position());
        // The crates take turns: step 7 gives 7 % 6 = 1 and so pushes bodies[3], the second crate.
        bodies[2 + static_cast<std::size_t>(s % 6)]->AddForce(Vector3(next(), 0, next()) * 3, ForceMode::Impulse);
        world.Tick(0.02);
        std::vector<std::uint32_t> state;
        for (const Rigidbody* b : bodies) {
            for (const Vector3& v : {b->Position(), b->Velocity(), b->AngularVelocity()}) {
                state.insert(state.end(), {Bits(v.x), Bits(v.y), Bits(v.z)});
            }
            const Quaternion q = b->Rotation();
            state.insert(state.end(), {Bits(q.x), Bits(q.y), Bits(q.z), Bits(q.w)});
        }
        // Each step holds 8 bodies times 13 values plus this count, 105 in all. The count must
        // stay last, as the test reads it from the end.
        state.push_back(static_cast<std::uint32_t>(log->counts.size()));
        trace.push_back(std::move(state));
    }
    return trace;
}

TEST(DeterminismTest, TheSamePushesInTwoFreshWorldsGiveBitIdenticalBodiesAfterEveryStep) {
    const Trace first = RunStuntScene(300);
    const Trace second = RunStuntScene(300);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t step = 0; step < first.size(); ++step) {
        // Stops at the first unequal step, since one differing bit tends to spread through all
        // that follow.
        ASSERT_EQ(first[step], second[step]) << "step " << step;
    }
    // The scene did something: the car moved and touched the zone.
    EXPECT_NE(first.front(), first.back());
    EXPECT_GT(first.back().back(), 0u);
}

}  // namespace
}  // namespace engine::test
