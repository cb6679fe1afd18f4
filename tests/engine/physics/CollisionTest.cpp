/*
 * Drops, pushes and overlaps bodies in a stepped world and checks where they come to rest and
 * which collision calls their objects receive. A test builds its ground and bodies, steps long
 * enough for the motion to finish, then reads poses, velocities and the ContactLog added to an
 * object. Cases that share one ground are set 5 m apart along x, so that bodies left from earlier
 * cases don't touch later ones. Step counts matter: a step is 0.02 s, and the limits are chosen to
 * fit the fall times.
 */
#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

class CollisionTest : public PhysicsTest {};

struct DropCase {
    const char* shape;
    float restingHeight;  // of the object's origin above the ground's top
};

// A name other than box or sphere gives the capsule.
Collider* AddShape(GameObject& go, const std::string& shape) {
    if (shape == "box") return go.AddComponent<BoxCollider>();
    if (shape == "sphere") return go.AddComponent<SphereCollider>();
    auto* capsule = go.AddComponent<CapsuleCollider>();
    // Upright, its origin would rest at 1 m instead of the 0.5 m the case expects.
    capsule->direction = 0;  // lying down, 2 m long
    return capsule;
}

TEST_F(CollisionTest, ABodyDroppedOnABoxRestsOnIt) {
    const DropCase cases[] = {{"box", 0.5f}, {"sphere", 0.5f}, {"capsule", 0.5f}};
    Ground(Vector3(0, -0.5f, 0));  // top at y = 0
    float x = -10;
    for (const DropCase& c : cases) {
        GameObject* go = Object(c.shape, Vector3(x += 5, 3, 0));
        AddShape(*go, c.shape);
        auto* body = go->AddComponent<Rigidbody>();
        auto* log = go->AddComponent<ContactLog>();
        // The fall of 2.5 m takes about 0.71 s, or 36 steps. That leaves some 114 steps on the
        // ground, enough for the more than 100 stay calls wanted below.
        Step(150);
        EXPECT_NEAR(body->Position().y, c.restingHeight, 0.02f) << c.shape;
        EXPECT_NEAR(go->transform().Position().y, c.restingHeight, 0.02f) << c.shape;
        EXPECT_LT(body->Velocity().Magnitude(), 0.05f) << c.shape;
        EXPECT_EQ(log->Count("CollisionEnter:Ground"), 1) << c.shape;
        EXPECT_GT(log->Count("CollisionStay:Ground"), 100) << c.shape;
        EXPECT_EQ(log->Count("CollisionExit:Ground"), 0) << c.shape;
    }
}

TEST_F(CollisionTest, TheEnterCallSaysWhereAndHowHardTheBodyLanded) {
    auto* ground = Ground();
    auto* groundLog = ground->gameObject().AddComponent<ContactLog>();
    GameObject* go = Object("Crate", Vector3(0, 5, 0));
    go->AddComponent<BoxCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    auto* log = go->AddComponent<ContactLog>();
    Step(100);
    ASSERT_EQ(log->collisions.size(), 1u);
    const Collision& hit = log->collisions[0];
    EXPECT_EQ(hit.collider.Get(), ground);
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);
    EXPECT_EQ(hit.gameObject.Get(), &ground->gameObject());
    // Fallen from 4.5 m: about sqrt(2 g h) = 9.4 m/s; the ground rises towards the crate.
    EXPECT_NEAR(hit.relativeVelocity.y, 9.4f, 0.3f);
    EXPECT_GT(hit.impulse.y, 5.0f);
    ASSERT_FALSE(log->contacts[0].empty());
    // The log keeps the contacts in a list parallel to its collisions, so index 0 belongs to the
    // hit above.
    for (const ContactPoint& p : log->contacts[0]) {
        EXPECT_TRUE(Near(p.normal, Vector3::up(), 1e-3f));  // from the ground towards the crate
        EXPECT_NEAR(p.point.y, 0.0f, 9.4f * Dt);            // within one step's fall of the surface
        EXPECT_EQ(p.thisCollider.Get(), go->GetComponent<BoxCollider>());
        EXPECT_EQ(p.otherCollider.Get(), ground);
    }
    // The ground sees the same collision from its side.
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    EXPECT_EQ(groundLog->collisions[0].rigidbody.Get(), body);
    // Relative velocity is the other's minus one's own: 0 - (-9.4) for the crate, -9.4 - 0 for the
    // ground, hence the opposite signs.
    EXPECT_NEAR(groundLog->collisions[0].relativeVelocity.y, -9.4f, 0.3f);
    EXPECT_TRUE(Near(groundLog->contacts[0][0].normal, Vector3::down(), 1e-3f));
}

TEST_F(CollisionTest, LiftingABodyOffEndsTheCollision) {
    Ground();
    Rigidbody* body = FloatingBox("Crate", Vector3(0, 0.5f, 0));
    body->useGravity = true;
    auto* log = body->gameObject().AddComponent<ContactLog>();
    // The crate starts touching the ground, so these steps bring the enter call before the lift.
    Step(10);
    body->SetVelocity(Vector3(0, 10, 0));
    // In 0.2 s at 10 m/s the crate rises about 1.8 m and is still going up, so it can't land again
    // and add a second enter call.
    Step(10);
    EXPECT_EQ(log->Count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(log->Count("CollisionExit:Ground"), 1);
}

TEST_F(CollisionTest, IgnoredLayersPassThroughEachOther) {
    struct LayerCase {
        int bodyLayer;
        bool ignored;
    };
    // Layers 0 and 10 show that only the pair 8 and 9 is ignored, not everything that meets layer
    // 8.
    const LayerCase cases[] = {{0, false}, {9, true}, {10, false}};
    Physics::IgnoreLayerCollision(9, 8);
    // Set as (9, 8) and read as (8, 9): the order of the pair must not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    Ground()->gameObject().SetLayer(8);
    float x = -10;
    for (const LayerCase& c : cases) {
        GameObject* go = Object("Crate", Vector3(x += 5, 2, 0));
        go->SetLayer(c.bodyLayer);
        go->AddComponent<BoxCollider>();
        auto* body = go->AddComponent<Rigidbody>();
        Step(60);
        if (c.ignored) {
            // In 60 steps a body that meets nothing falls about 7 m, far past this limit.
            EXPECT_LT(body->Position().y, -2.0f) << "layer " << c.bodyLayer;
        } else {
            EXPECT_NEAR(body->Position().y, 0.5f, 0.02f) << "layer " << c.bodyLayer;
        }
    }
}

TEST_F(CollisionTest, KinematicAndStaticCollidersDoNotCollideWithEachOther) {
    Ground();
    // The box reaches from -0.25 to 0.75 and so overlaps the ground by 0.25 m: a pair that was
    // allowed to collide would be logged.
    GameObject* go = Object("Lift", Vector3(0, 0.25f, 0));
    go->AddComponent<BoxCollider>();
    go->AddComponent<Rigidbody>()->isKinematic = true;
    auto* log = go->AddComponent<ContactLog>();
    Step(10);
    EXPECT_TRUE(log->counts.empty());
    EXPECT_NEAR(go->transform().Position().y, 0.25f, 1e-6f);  // and gravity does not move it
}

TEST_F(CollisionTest, BouncinessFromTheMaterialsCombines) {
    struct BounceCase {
        float crate;
        float ground;
        PhysicMaterialCombine combine;
        bool bounces;
    };
    // With 1 against 0, Minimum gives 0 and Maximum gives 1. An average of 0.5 would return the
    // ball only to about 1.1 m, below the 1.5 m that counts as a bounce.
    const BounceCase cases[] = {{0, 0, PhysicMaterialCombine::Average, false},
                                {1, 1, PhysicMaterialCombine::Average, true},
                                {1, 0, PhysicMaterialCombine::Minimum, false},
                                {1, 0, PhysicMaterialCombine::Maximum, true}};
    Collider* ground = Ground();
    float x = -10;
    for (const BounceCase& c : cases) {
        auto groundMaterial = std::make_shared<PhysicMaterial>();
        groundMaterial->bounciness = c.ground;
        // The ground is shared by the cases, so its material is replaced before each drop.
        ground->sharedMaterial.Set(groundMaterial);
        auto crateMaterial = std::make_shared<PhysicMaterial>();
        crateMaterial->bounciness = c.crate;
        crateMaterial->bounceCombine = c.combine;
        GameObject* go = Object("Ball", Vector3(x += 5, 3, 0));
        go->AddComponent<SphereCollider>()->sharedMaterial.Set(crateMaterial);
        auto* body = go->AddComponent<Rigidbody>();
        float highest = 0;
        bool landed = false;
        for (int i = 0; i < 100; ++i) {
            Step();
            // Heights count only after the first landing; otherwise the starting height of 3 would
            // pass for a bounce. The centre rests at 0.5, so below 0.6 is as good as down.
            landed = landed || body->Position().y < 0.6f;
            if (landed) highest = std::max(highest, body->Position().y);
        }
        EXPECT_EQ(highest > 1.5f, c.bounces) << c.crate << " " << c.ground << " highest " << highest;
        world.DestroyImmediate(go);
    }
}

TEST_F(CollisionTest, ARestingBodyFallsAsleepAndWakesWhenPushed) {
    Ground();
    GameObject* go = Object("Crate", Vector3(0, 0.5f, 0));
    go->AddComponent<BoxCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    Step(200);
    EXPECT_TRUE(body->IsSleeping());
    body->AddForce(Vector3(0, 0, 5), ForceMode::VelocityChange);
    Step();
    EXPECT_FALSE(body->IsSleeping());
    // Well under the 5 m/s given, which leaves room for friction with the ground during the step.
    EXPECT_GT(body->Velocity().z, 1.0f);
    // Sleep must also clear the velocity that the push left behind.
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_TRUE(Near(body->Velocity(), Vector3::zero()));
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
}

// A body asleep on a fixed box falls when the box goes from under it, however it
// goes: moved away, switched to a layer the body's ignores, switched off, destroyed.
// Asleep it takes no gravity: nothing but the change can wake it.
TEST_F(CollisionTest, ABodyAsleepOnAFixedBoxFallsWhenTheBoxGoes) {
    enum class Gone { Moved, IgnoredLayer, Disabled, Destroyed };
    // The crate stays on layer 0, so moving the ground to layer 9 later is enough to part them.
    physics.IgnoreLayerCollision(9, 0, true);
    for (Gone gone : {Gone::Moved, Gone::IgnoredLayer, Gone::Disabled, Gone::Destroyed}) {
        SCOPED_TRACE(static_cast<int>(gone));
        BoxCollider* ground = Ground();
        GameObject* go = Object("Crate", Vector3(0, 0.5f, 0));
        go->AddComponent<BoxCollider>();
        auto* body = go->AddComponent<Rigidbody>();
        Step(200);
        // A crate still awake would fall by gravity anyway, and the case would say nothing about
        // waking.
        ASSERT_TRUE(body->IsSleeping());
        switch (gone) {
            case Gone::Moved:
                ground->transform().SetPosition(Vector3(0, -10000, 0));
                break;
            case Gone::IgnoredLayer:
                ground->gameObject().SetLayer(9);
                break;
            case Gone::Disabled:
                ground->enabled = false;
                break;
            case Gone::Destroyed:
                world.DestroyImmediate(&ground->gameObject());
                break;
        }
        Step(25);
        EXPECT_FALSE(body->IsSleeping());
        // Free fall over 25 steps is about 1.25 m, from 0.5 down to about -0.75. A crate woken a
        // step late still passes.
        EXPECT_LT(body->Position().y, -0.5f) << "it fell for the half second";
        world.DestroyImmediate(go);
        // In the Destroyed case the ground is already gone and its pointer must not be used again.
        if (gone != Gone::Destroyed) world.DestroyImmediate(&ground->gameObject());
        Step();
    }
}

TEST_F(CollisionTest, TwoWorldsSteppedInTurnEachKeepTheirOwnLayerMatrix) {
    // A crate with a keel below it, on a layer that only the first world
    // ignores against the ground's: there the keel sinks in and the crate
    // rests on its own box; in the second world the crate rests on the keel.
    const auto drop = [](World& w) {
        // Create takes no world, so the objects go to the current one; this has to come first.
        w.MakeCurrent();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition(Vector3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->size = Vector3(40, 1, 40);
        ground->SetLayer(8);
        GameObject* crate = GameObject::Create("Crate");
        crate->transform().SetPosition(Vector3(0, 3, 0));
        crate->AddComponent<BoxCollider>();
        GameObject* keel = GameObject::Create("Keel");
        keel->transform().SetParent(&crate->transform(), false);
        // The keel's box spans 1.5 to 0.5 m below the crate's origin. Resting on it puts the crate
        // at 1.5; with the keel ignored, the crate's own box holds it at 0.5.
        keel->transform().SetLocalPosition(Vector3(0, -1, 0));
        keel->SetLayer(9);
        keel->AddComponent<BoxCollider>();
        return crate->AddComponent<Rigidbody>();
    };
    physics.IgnoreLayerCollision(8, 9, true);
    Rigidbody* ignoring = drop(world);
    World other;
    // Declared after the world it refers to, so it is destroyed before it.
    PhysicsWorld otherPhysics(other);
    Rigidbody* colliding = drop(other);
    for (int i = 0; i < 100; ++i) {
        // The worlds take turns at every step, so a layer matrix shared between them, or left over
        // from the last one stepped, would show in one of the resting heights.
        world.MakeCurrent();
        world.Tick(Dt);
        other.MakeCurrent();
        other.Tick(Dt);
    }
    EXPECT_NEAR(ignoring->Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(colliding->Position().y, 1.5f, 0.02f);
}

}  // namespace
}  // namespace engine::test
