/*
 * Checks how poses, velocities and settings pass between scene objects and the physics world, and
 * when each side sees the other's changes. The tests build a small scene, change one side through
 * a transform, a body or a collider, run fixed steps and then compare the two sides, with raycasts
 * standing in for what the physics holds. The order matters throughout: a changed collider or
 * moved transform reaches queries only after a step or an explicit sync, while deactivating an
 * object takes effect at once. The last tests cover which physics world belongs to which scene
 * world.
 */
#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

class SyncTest : public PhysicsTest {};

/// Notes the x its object's transform shows in each fixed update.
class FixedWatcher : public Behaviour {
public:
    std::vector<float> seen;

protected:
    // Records the pose as the fixed update finds it, so successive entries are one step apart if
    // no blended pose leaks in.
    void FixedUpdate() override { seen.push_back(transform().Position().x); }
};

TEST_F(SyncTest, AKinematicPlatformMovedWithItsParentCarriesWhatStandsOnIt) {
    Ground();
    GameObject* rig = Object("Rig", Vector3(0, 0, 0));
    GameObject* platform = Object("Platform", Vector3(0, 1, 0), rig);
    // The platform's top is at 1 + 0.1 = 1.1, so a 1 m crate rests with its centre at 1.6.
    platform->AddComponent<BoxCollider>()->size = Vector3(4, 0.2f, 4);
    platform->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* crate = Object("Crate", Vector3(0, 1.6f, 0));
    crate->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    Step(50);  // settled on the platform
    EXPECT_NEAR(body->Position().y, 1.6f, 0.02f);
    // 100 steps of 0.02 s are 2 s, so the rig travels 2 m sideways and 1 m up: the platform ends
    // at (2, 2, 0) and the crate at a height of 2.6.
    for (int i = 0; i < 100; ++i) {
        // Code moves the parent: 1 m/s sideways and 0.5 m/s up.
        rig->transform().Translate(Vector3(1, 0.5f, 0) * Dt);
        Step();
    }
    EXPECT_TRUE(Near(platform->transform().Position(), Vector3(2, 2, 0), 1e-4f));
    // The crate is carried by contact with the platform rather than placed, hence a far wider
    // tolerance than the platform's own.
    EXPECT_NEAR(body->Position().x, 2.0f, 0.1f);
    EXPECT_NEAR(body->Position().y, 2.6f, 0.03f);
    EXPECT_TRUE(Near(crate->transform().Position(), body->Position(), 1e-5f));
}

TEST_F(SyncTest, ATransformMovedByCodeTeleportsTheBodyAndKeepsItsVelocity) {
    Rigidbody* body = FloatingBox("Box", Vector3(0, 5, 0));
    body->SetVelocity(Vector3(1, 0, 0));
    Step(10);
    EXPECT_TRUE(Near(body->transform().Position(), Vector3(10 * Dt, 5, 0), 1e-5f));
    body->transform().SetPositionAndRotation(Vector3(0, 20, 0), Quaternion::Euler(0, 90, 0));
    Step();
    // The step starts from the new pose and then moves the body by its kept velocity, so x is one
    // step's travel from 0 and not from the old place. The velocity is in world space: the 90
    // degree turn leaves it along x.
    EXPECT_TRUE(Near(body->Position(), Vector3(Dt, 20, 0), 1e-5f));
    EXPECT_TRUE(SameRotation(body->Rotation(), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(Near(body->Velocity(), Vector3(1, 0, 0), 1e-6f));
}

TEST_F(SyncTest, ABodyLetGoOfInAFrameTakesTheVelocityGivenInThatFrame) {
    Rigidbody* body = FloatingBox("Box", Vector3(0, 5, 0));
    body->isKinematic = true;
    Step(2);
    // The switch to dynamic and both velocities are set before any step runs, so the step has to
    // apply the switch without wiping the velocities given after it.
    body->isKinematic = false;
    body->SetVelocity(Vector3(10, 0, 0));
    body->SetAngularVelocity(Vector3(0, 2, 0));
    Step();
    EXPECT_TRUE(Near(body->Velocity(), Vector3(10, 0, 0), 1e-4f));
    EXPECT_TRUE(Near(body->AngularVelocity(), Vector3(0, 2, 0), 1e-4f));
    EXPECT_NEAR(body->Position().x, 10 * Dt, 1e-4f);
    // Held again in the same frame as a velocity is given: it stays put.
    body->isKinematic = true;
    body->SetVelocity(Vector3(0, 3, 0));
    // At 3 m/s one step would lift the body 0.06 m, far outside the tolerance below, so a velocity
    // that slipped through would show.
    Step();
    EXPECT_NEAR(body->Position().x, 10 * Dt, 1e-4f);
    EXPECT_NEAR(body->Position().y, 5, 1e-4f);
}

TEST_F(SyncTest, SettingTheBodyPoseMovesItsObjectAfterTheStep) {
    Rigidbody* body = FloatingBox("Box", Vector3(0, 5, 0));
    body->SetPosition(Vector3(3, 3, 3));
    EXPECT_TRUE(Near(body->Position(), Vector3(3, 3, 3)));
    // Until a step runs the two poses differ on purpose: the body answers with its new position at
    // once, its object still shows the old one.
    EXPECT_TRUE(Near(body->transform().Position(), Vector3(0, 5, 0)));
    Step();
    EXPECT_TRUE(Near(body->transform().Position(), Vector3(3, 3, 3)));
}

TEST_F(SyncTest, MovePositionSweepsAKinematicBodyThroughWhatItMeets) {
    Ground();
    GameObject* pusher = Object("Pusher", Vector3(-3, 0.5f, 0));
    pusher->AddComponent<BoxCollider>();
    auto* ram = pusher->AddComponent<Rigidbody>();
    ram->isKinematic = true;
    GameObject* crate = Object("Crate", Vector3(0, 0.5f, 0));
    crate->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    Step(10);
    for (int i = 1; i <= 100; ++i) {
        // The target is worked out from the start each time, so rounding does not add up over the
        // steps. At 4 m/s the ram goes 0.08 m a step, 8 m in all, from -3 to 5.
        ram->MovePosition(Vector3(-3 + 4.0f * Dt * static_cast<float>(i), 0.5f, 0));
        Step();
    }
    EXPECT_TRUE(Near(pusher->transform().Position(), Vector3(5, 0.5f, 0), 1e-4f));
    // The ram's front face ends at 5.5, which puts the crate's centre at 6 or beyond; 5.9 leaves
    // room for slight overlap in the contact.
    EXPECT_GT(body->Position().x, 5.9f);  // pushed ahead of the ram
    EXPECT_NEAR(body->Position().y, 0.5f, 0.05f);
}

TEST_F(SyncTest, InterpolationShowsThePoseOneStepBehindAndFixedUpdatesSeeTheStep) {
    struct BlendCase {
        RigidbodyInterpolation mode;
        float lag;  // seconds the shown pose is behind the frame time
    };
    // A negative lag is a marker, not a time: without blending the shown pose is compared with the
    // last step's time instead of the frame's.
    const BlendCase cases[] = {{RigidbodyInterpolation::None, -1.0f},
                               {RigidbodyInterpolation::Interpolate, Dt},
                               {RigidbodyInterpolation::Extrapolate, 0.0f}};
    float z = 0;
    std::vector<std::pair<Rigidbody*, const BlendCase*>> bodies;
    for (const BlendCase& c : cases) {
        // Lanes 3 m apart keep the 1 m boxes from touching each other.
        Rigidbody* body = FloatingBox("Box", Vector3(0, 5, z += 3));
        body->interpolation = c.mode;
        body->SetVelocity(Vector3(1, 0, 0));
        bodies.emplace_back(body, &c);
    }
    // Index 1 is the interpolated body, the one whose shown pose lags behind its stepped pose.
    auto* watcher = bodies[1].first->gameObject().AddComponent<FixedWatcher>();
    for (int frame = 1; frame <= 30; ++frame) {
        world.Tick(FrameLoop::HeadlessFrameSeconds);
        const TimeState& clock = world.Loop().Clock();
        for (const auto& [body, c] : bodies) {
            const float shown = body->transform().Position().x;
            const float stepped = static_cast<float>(clock.fixedTime);
            if (c->lag < 0) {
                EXPECT_NEAR(shown, stepped, 1e-5f) << "frame " << frame;
            } else {
                // A pose cannot lie before the start: at a frame time of 0.01 s with a lag of 0.02
                // s the expected x is 0, not -0.01. The upper bound below limits it to one step
                // past the last one.
                const float expected = std::max(0.0f, static_cast<float>(clock.time) - c->lag);
                EXPECT_NEAR(shown, std::min(expected, stepped + Dt), 1e-4f) << "frame " << frame;
            }
            EXPECT_NEAR(body->Position().x, stepped, 1e-5f);  // the body itself is at the step
        }
    }
    // Each fixed update saw the pose of the step before it, not a blended one.
    for (std::size_t i = 1; i < watcher->seen.size(); ++i) {
        EXPECT_NEAR(watcher->seen[i] - watcher->seen[i - 1], Dt, 1e-5f) << i;
    }
}

TEST_F(SyncTest, BodiesComeAndGoWithTheirObjects) {
    Rigidbody* body = FloatingBox("Box", Vector3(0, 0, 0));
    body->SetVelocity(Vector3(0, 0, 1));
    Step();
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down()));
    body->gameObject().SetActive(false);
    // No step lies between the deactivation and this ray: the body and its collider must be gone
    // from queries immediately.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down()));
    EXPECT_EQ(physics.BodyCount(), 0);
    body->gameObject().SetActive(true);
    Step();
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down()));
    // The 1 m/s given before the deactivation is not restored when the object comes back.
    EXPECT_TRUE(Near(body->Velocity(), Vector3::zero()));  // back at rest
    world.Destroy(&body->gameObject());
    Step();
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down()));
    EXPECT_EQ(physics.BodyCount(), 0);
    EXPECT_EQ(physics.ColliderCount(), 0);
}

TEST_F(SyncTest, AddingABodyTakesTheStaticCollidersAlongAndRemovingItLeavesThemStatic) {
    Ground();
    GameObject* crate = Object("Crate", Vector3(0, 3, 0));
    crate->AddComponent<BoxCollider>();
    Object("Handle", Vector3(0, 3.75f, 0), crate)->AddComponent<SphereCollider>()->radius = 0.25f;
    Step(20);
    EXPECT_NEAR(crate->transform().Position().y, 3.0f, 1e-6f);  // static: it stays
    auto* body = crate->AddComponent<Rigidbody>();
    Step(100);
    EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.02f);
    // The centre is weighted by volume: the box counts 1 at height 0, the handle about 0.065 (0.25
    // cubed is about 0.0156) at 0.75, giving about 0.046.
    EXPECT_NEAR(body->CenterOfMass().y,
                0.75f * (4.0f / 3.0f * 3.14159f * 0.0156f) / (1 + 4.0f / 3.0f * 3.14159f * 0.0156f), 1e-3f);
    // Only the body goes. Both colliders must stay where the crate came to rest, or the ball below
    // would fall through to the ground and settle at 0.5.
    world.Destroy(body);
    Step();
    Rigidbody* ball = FloatingBox("Ball", Vector3(0, 3, 0));
    ball->useGravity = true;
    Step(100);
    EXPECT_NEAR(ball->Position().y, 1.5f + 0.5f, 0.03f);  // resting on the handle's top at 1.5
}

TEST_F(SyncTest, ACentreOfMassSetInCodeIsWhereForcesTurnTheBodyAbout) {
    Rigidbody* body = FloatingBox("Bike", Vector3(0, 5, 0));
    body->GetComponent<BoxCollider>()->size = Vector3(1, 1, 3);
    Step();
    EXPECT_TRUE(Near(body->CenterOfMass(), Vector3::zero()));
    body->SetCenterOfMass(Vector3(0, -0.5f, 0.5f));
    Step();
    EXPECT_TRUE(Near(body->CenterOfMass(), Vector3(0, -0.5f, 0.5f)));
    EXPECT_TRUE(Near(body->WorldCenterOfMass(), Vector3(0, 4.5f, 0.5f), 1e-5f));
    // Spinning about x keeps the centre of mass in place and swings the origin around it.
    body->SetAngularVelocity(Vector3(3.14159265f, 0, 0));
    // 50 steps are 1 s, half a turn at pi radians a second. The origin's offset from the centre of
    // mass flips from (0, 0.5, -0.5) to (0, -0.5, 0.5), which takes it to (0, 4, 1).
    Step(50);
    EXPECT_TRUE(Near(body->WorldCenterOfMass(), Vector3(0, 4.5f, 0.5f), 1e-3f));
    EXPECT_TRUE(Near(body->Position(), Vector3(0, 4, 1), 0.02f));
    // Drops the centre set by code, so it is again the one that follows from the collider, the
    // middle of this box.
    body->ResetCenterOfMass();
    Step();
    EXPECT_TRUE(Near(body->CenterOfMass(), Vector3::zero()));
}

TEST_F(SyncTest, ChangedColliderSettingsTakeEffectAtTheNextStep) {
    auto* box = Object("Box")->AddComponent<BoxCollider>();
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    box->size = Vector3(1, 3, 1);
    box->center = Vector3(0, 0.5f, 0);
    Step();
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), hit));
    // The top is now at 0.5 + 3 / 2 = 2, and the ray starts at 5.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    box->transform().SetLocalScale(Vector3(1, 2, 1));
    Step();
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), hit));
    // Scale stretches the collider's centre as well as its size: the top goes to 2 * (0.5 + 1.5) =
    // 4.
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
    box->enabled = false;
    Step();
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down()));
    EXPECT_EQ(box->bounds().size(), Vector3::zero());
    box->enabled = true;
    Step();
    EXPECT_TRUE(Near(box->bounds().max(), Vector3(0.5f, 4, 0.5f), 1e-4f));
}

TEST_F(SyncTest, QueriesSeeStaticCollidersMovedByCodeAfterTheNextStepOrASync) {
    GameObject* wall = Object("Wall", Vector3(0, 0, 5));
    wall->AddComponent<BoxCollider>();
    Step();
    wall->transform().SetPosition(Vector3(0, 0, 10));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);  // where the physics last placed it
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    wall->transform().SetPosition(Vector3(0, 0, 20));
    Step();
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
}

TEST_F(SyncTest, APhysicsWorldMadeLaterTakesTheActiveComponents) {
    World late;
    GameObject* go = GameObject::Create("Box");
    go->AddComponent<BoxCollider>();
    go->AddComponent<Rigidbody>();
    GameObject::Create("Asleep")->AddComponent<BoxCollider>()->gameObject().SetActive(false);
    // The objects above went into the later world, which became current when it was made. Its
    // physics starts afterwards and must pick up what is already there, leaving out the inactive
    // box.
    PhysicsWorld latePhysics(late);
    EXPECT_EQ(latePhysics.BodyCount(), 1);
    EXPECT_EQ(latePhysics.ColliderCount(), 1);
    late.Tick(Dt);
    EXPECT_LT(go->transform().Position().y, 0.0f);  // falling
}

TEST_F(SyncTest, EachWorldFindsItsOwnPhysicsAndNoneOnceItEnds) {
    EXPECT_EQ(PhysicsWorld::Of(world), &physics);
    World other;  // current from now on
    // The newest world is current and has no physics yet, so the answer is null rather than a fall
    // back to the fixture's physics.
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    auto otherPhysics = std::make_unique<PhysicsWorld>(other);
    EXPECT_EQ(PhysicsWorld::Current(), otherPhysics.get());
    EXPECT_EQ(PhysicsWorld::Of(world), &physics);
    GameObject::Create("Box")->AddComponent<BoxCollider>();
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down()));

    otherPhysics.reset();
    EXPECT_EQ(PhysicsWorld::Of(other), nullptr);
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    // With the current world's physics gone a query reports no hit, though the box and its world
    // still exist.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down()));
    EXPECT_EQ(PhysicsWorld::Of(world), &physics);
}

#ifndef NDEBUG
TEST_F(SyncTest, DebugBuildsRefuseASecondRegistration) {
    Rigidbody* body = FloatingBox("Box", Vector3::zero());
    // The death check runs its statement in a child process, so the fixture's own physics carries
    // on unharmed for the next one.
    EXPECT_DEATH(physics.AddBody(*body), "registered with the physics twice");
    EXPECT_DEATH({ PhysicsWorld second(world); }, "a second physics world");
}
#endif

}  // namespace
}  // namespace engine::test
