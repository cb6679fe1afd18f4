// What the physics notices of a collider between steps: each shape field changed after the collider
// stood still, the body of a collider moved every step when the objects above it change, and each
// change to a collider whose body the physics moves at every step.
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

struct ChangeCase {
    const char* change;
    void (*apply)(GameObject& holder, GameObject& ball, SphereCollider& collider);
    bool takesPart;  ///< it still takes part in the physics
    bool solid;      ///< not a trigger: a plain ray meets it
    bool held;       ///< it still hangs from its holder (moves with the cart, when that is the holder)
    float across;    ///< its box's size
    int layer;       ///< the layer a ray finds it on
};

TEST_F(ColliderUpkeepTest, EachChangeToAColliderIsTakenAtTheNextStepOnADriftingBodyOrOffIt) {
    const ChangeCase cases[] = {
        {"nothing", [](GameObject&, GameObject&, SphereCollider&) {}, true, true, true, 1, 0},
        {"moved", [](GameObject&, GameObject& b, SphereCollider&) { b.transform().Translate(Vector3(0, 0, 2)); }, true,
         true, true, 1, 0},
        {"its holder moved and turned",
         [](GameObject& h, GameObject&, SphereCollider&) {
             h.transform().SetPositionAndRotation(h.transform().Position() + Vector3(0, 0, 4),
                                                  Quaternion::Euler(Vector3(0, 90, 0)));
         },
         true, true, true, 1, 0},
        {"scaled", [](GameObject&, GameObject& b, SphereCollider&) { b.transform().SetLocalScale(Vector3(2, 2, 2)); },
         true, true, true, 2, 0},
        {"its radius", [](GameObject&, GameObject&, SphereCollider& c) { c.radius = 1.5f; }, true, true, true, 3, 0},
        {"switched off", [](GameObject&, GameObject&, SphereCollider& c) { c.enabled = false; }, false, false, true, 0,
         0},
        {"made a trigger", [](GameObject&, GameObject&, SphereCollider& c) { c.isTrigger = true; }, true, false, true,
         1, 0},
        {"on another layer", [](GameObject&, GameObject& b, SphereCollider&) { b.SetLayer(9); }, true, true, true, 1,
         9},
        {"on a layer past the last", [](GameObject&, GameObject& b, SphereCollider&) { b.SetLayer(40); }, true, true,
         true, 1, 31},
        {"taken off its holder", [](GameObject&, GameObject& b, SphereCollider&) { b.transform().SetParent(nullptr); },
         true, true, false, 1, 0},
        {"its object switched off and on, then moved",
         [](GameObject&, GameObject& b, SphereCollider&) {
             b.SetActive(false);
             b.SetActive(true);
             b.transform().Translate(Vector3(0, 0, 1));
         },
         true, true, true, 1, 0},
    };
    float x = 0;
    for (const bool onCart : {true, false}) {
        for (const ChangeCase& c : cases) {
            const std::string change = std::string(c.change) + (onCart ? " (on the cart)" : " (static)");
            x += 20;  // each case on its own spot
            // A drifting cart: the physics writes its pose, and so moves the ball, at every step.
            Rigidbody* cart = nullptr;
            GameObject* holder = nullptr;
            if (onCart) {
                cart = FloatingBox("Cart", Vector3(x, 0, 0));
                cart->SetVelocity(Vector3(0, 0, 1));
                holder = &cart->gameObject();
            } else {
                holder = Object("Stand", Vector3(x, 0, 0));
            }
            GameObject* ball = Object("Ball", Vector3(x, 0, 3), holder);
            auto* collider = ball->AddComponent<SphereCollider>();
            Step(3);
            c.apply(*holder, *ball, *collider);
            Step(2);
            const Bounds bounds = collider->bounds();
            if (!c.takesPart) {
                EXPECT_EQ(bounds.size(), Vector3::zero()) << change;
            } else {
                // Where its object is now: the last step took the change, then wrote the cart's pose. A
                // trigger on the cart is placed on it before each step: a step's drift behind.
                const float slack = c.solid || !onCart ? 1e-4f : 0.021f;
                EXPECT_TRUE(Near(bounds.center, ball->transform().Position(), slack)) << change;
                EXPECT_TRUE(Near(bounds.size(), Vector3::one() * c.across, 1e-4f)) << change;
            }
            const Vector3 above = ball->transform().Position() + Vector3(0, 5, 0);
            RaycastHit hit;
            const bool met =
                Physics::Raycast(above, Vector3::down(), hit, 10, 1 << c.layer, QueryTriggerInteraction::Ignore);
            EXPECT_EQ(met && hit.collider.Get() == collider, c.solid) << change;
            if (c.solid && met) {
                EXPECT_EQ(hit.rigidbody.Get(), c.held ? cart : nullptr) << change;
            }
            if (c.solid) {
                EXPECT_FALSE(Physics::Raycast(above, Vector3::down(), 10, ~(1 << c.layer))) << change;
            }
            world.DestroyImmediate(ball);
            world.DestroyImmediate(holder);
        }
    }
}

}  // namespace
}  // namespace engine::test
