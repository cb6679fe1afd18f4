// What the physics notices of a collider between steps: each shape field changed after the collider
// stood still, and the body of a collider moved every step when the objects above it change.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

class ColliderUpkeepTest : public PhysicsTest {};

using Make = Collider* (*)(GameObject&);
using Change = void (*)(Collider&);

Collider* Box(GameObject& go) { return go.AddComponent<BoxCollider>(); }
Collider* Ball(GameObject& go) { return go.AddComponent<SphereCollider>(); }
Collider* Capsule(GameObject& go) { return go.AddComponent<CapsuleCollider>(); }

struct FieldCase {
    const char* field;
    Make make;
    Change change;
};

TEST_F(ColliderUpkeepTest, EachShapeFieldChangedAfterQuietStepsIsTakenAtTheNextStep) {
    const FieldCase cases[] = {
        {"box centre", Box, [](Collider& c) { static_cast<BoxCollider&>(c).center = Vector3(0, 1, 0); }},
        {"box size", Box, [](Collider& c) { static_cast<BoxCollider&>(c).size = Vector3(1, 1, 3); }},
        {"ball centre", Ball, [](Collider& c) { static_cast<SphereCollider&>(c).center = Vector3(1, 0, 0); }},
        {"ball radius", Ball, [](Collider& c) { static_cast<SphereCollider&>(c).radius = 2; }},
        {"capsule centre", Capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).center = Vector3(0, 0, 1); }},
        {"capsule radius", Capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).radius = 0.25f; }},
        {"capsule height", Capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 5; }},
        {"capsule direction", Capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).direction = 0; }},
    };
    for (const FieldCase& c : cases) {
        GameObject* quiet = Object("Quiet");
        Collider* changed = c.make(*quiet);
        Step(3);
        const Bounds before = changed->bounds();
        c.change(*changed);
        // The same collider made with the new field from the start, further along x.
        GameObject* fresh = Object("Fresh", Vector3(10, 0, 0));
        Collider* made = c.make(*fresh);
        c.change(*made);
        Step();
        EXPECT_FALSE(Near(changed->bounds().size(), before.size(), 1e-4f) &&
                     Near(changed->bounds().center, before.center, 1e-4f))
            << c.field << ": the case changes nothing";
        EXPECT_TRUE(Near(changed->bounds().min(), made->bounds().min() - Vector3(10, 0, 0), 1e-4f)) << c.field;
        EXPECT_TRUE(Near(changed->bounds().max(), made->bounds().max() - Vector3(10, 0, 0), 1e-4f)) << c.field;
        world.DestroyImmediate(quiet);
        world.DestroyImmediate(fresh);
    }
}

struct BodyCase {
    const char* change;
    bool underBodyFirst;  ///< the ball starts as a child of the cart
    int depth;            ///< plain objects between the ball and the top it hangs from
    bool bodyAfter;       ///< the ball then takes part in a body
};

TEST_F(ColliderUpkeepTest, ABallTurnedEachStepFindsItsBodyWhenTheObjectsAboveItChange) {
    const BodyCase cases[] = {
        {"its top reparented under the cart", false, 1, true},
        {"its top, eight objects up, reparented under the cart", false, 8, true},
        {"moved out from under the cart", true, 0, false},
        {"a body put on its top", false, 1, true},
        {"a body put on its own object", false, 0, true},
        {"its top's body destroyed", false, 1, false},
    };
    float x = 0;
    for (const BodyCase& c : cases) {
        const std::string change = c.change;
        x += 20;  // each case on its own spot: its objects stay
        Rigidbody* cart = FloatingBox("Cart", Vector3(x, 0, -5));
        GameObject* top = nullptr;
        GameObject* holder = nullptr;
        for (int k = 0; k < c.depth; ++k) {
            holder = Object("Link", Vector3(x, 0, 0), holder);
            if (!top) top = holder;
        }
        GameObject* ball = Object("Ball", Vector3(x, 0, 0), holder);
        auto* collider = ball->AddComponent<SphereCollider>();
        if (c.underBodyFirst) ball->transform().SetParent(&cart->transform());
        if (change == "its top's body destroyed") top->AddComponent<Rigidbody>()->useGravity = false;
        const auto spin = [&](int steps) {
            for (int i = 0; i < steps; ++i) {
                ball->transform().Rotate(Vector3(0, 10, 0));
                Step();
            }
        };
        spin(3);
        Rigidbody* expected = nullptr;
        if (change.starts_with("its top,") || change == "its top reparented under the cart") {
            top->transform().SetParent(&cart->transform());
            expected = cart;
        } else if (change == "moved out from under the cart") {
            ball->transform().SetParent(nullptr);
        } else if (change == "a body put on its top") {
            expected = top->AddComponent<Rigidbody>();
        } else if (change == "a body put on its own object") {
            expected = ball->AddComponent<Rigidbody>();
        } else {
            world.Destroy(top->GetComponent<Rigidbody>());
        }
        if (expected) expected->useGravity = false;
        spin(2);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(x, 5, 0), Vector3::down(), hit)) << change;
        EXPECT_EQ(hit.collider.Get(), collider) << change;
        EXPECT_EQ(hit.rigidbody.Get(), expected) << change;
    }
}

}  // namespace
}  // namespace engine::test
