/*
 * Holds DynamicsWorld to the behaviour of Bullet's btDiscreteDynamicsWorld. RunIn is a template
 * over the world type, so the same scene runs in both with only the world differing, and returns
 * what each step left as a flat list of bits. The first test compares the two lists for each Turn;
 * the second adds and removes objects by hand and checks the counts DynamicsWorld keeps.
 */
#include <btBulletDynamicsCommon.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "engine/physics/DynamicsWorld.h"

namespace engine::test {
namespace {

// What a step leaves of the bodies, bit for bit: poses, velocities, hit fractions.
using Snapshot = std::vector<std::uint32_t>;

// What happens to the changing body: the kinematic switch and the removal come at step 20, while
// the sweep is set up before the first step.
enum class Turn { None, BecomesKinematic, Removed, Sweeps };

struct Case {
    const char* name;
    Turn turn;
};

/// A dynamic box falling on a static floor under a kinematic box that code moves each step with a
/// trigger following it, a kinematic build moved once, among static colliders asleep (one taken out on the way, which
/// reorders the world's objects), and a body that changes on the way (taken out and put back as kinematic, removed for
/// good, or a fast sphere with a sweep threshold), run in the given world for 60 steps. Only the active objects' boxes
/// are updated, as the physics sets it.
template <class WorldT>
Snapshot RunIn(const Case& c) {
    // The world keeps pointers to these four, so they are declared before it and outlive it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    WorldT world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -10, 0));
    world.setForceUpdateAllAabbs(false);

    // Bullet takes half extents: this box is 2 by 1 by 2.
    btBoxShape box(btVector3(1, 0.5f, 1));
    btBoxShape floorBox(btVector3(20, 0.5f, 20));
    btSphereShape ball(0.25f);
    btCompoundShape compound;
    compound.addChildShape(btTransform::getIdentity(), &box);
    // The world holds plain pointers and does not own the bodies. Through unique_ptr their
    // addresses stay the same when the vector grows.
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    const auto add = [&](btCollisionShape* shape, btScalar mass, const btVector3& at, bool kinematic) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        auto body = std::make_unique<btRigidBody>(info);
        // Both settings must come before the body is added. Bullet puts a body of mass 0 to sleep
        // on adding, but setActivationState leaves DISABLE_DEACTIVATION as it is, so the kinematic
        // bodies stay active.
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
        return bodies.back().get();
    };
    add(&floorBox, 0, btVector3(0, -0.5f, 0), false);
    btRigidBody* falling = add(&compound, 1, btVector3(0, 3, 0), false);
    btRigidBody* pusher = add(&compound, 0, btVector3(-3, 1.2f, 0), true);
    // A kinematic build standing still, moved once on the way.
    btRigidBody* build = add(&compound, 0, btVector3(6, 0.5f, -3), true);
    btRigidBody* changing =
        add(c.turn == Turn::Sweeps ? static_cast<btCollisionShape*>(&ball) : &compound, 1, btVector3(4, 2, 0), false);
    std::vector<std::unique_ptr<btCollisionObject>> fixed;
    for (int k = 0; k < 3; ++k) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&box);
        object->getWorldTransform().setOrigin(btVector3(-6.0f + 5.0f * static_cast<float>(k), 0.6f, 2.5f));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(object.get());
        fixed.push_back(std::move(object));
    }
    btCollisionObject sensor;
    sensor.setCollisionShape(&ball);
    // The sensor takes part in finding pairs, but its contacts push nothing.
    sensor.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    sensor.setActivationState(DISABLE_DEACTIVATION);
    sensor.setWorldTransform(pusher->getWorldTransform());
    world.addCollisionObject(&sensor);
    // At 60 units a second the ball covers 1 unit per step, four times its radius and well over
    // the threshold of 0.05, so Bullet sweeps it instead of only testing where it ends up.
    if (c.turn == Turn::Sweeps) {
        changing->setCcdMotionThreshold(0.05f);
        changing->setCcdSweptSphereRadius(0.2f);
        changing->setLinearVelocity(btVector3(-60, 0, 0));
    }
    Snapshot out;
    const auto note = [&out](btScalar v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        out.push_back(bits);
    };
    for (int step = 0; step < 60; ++step) {
        // The pusher goes from x -3 to 0 in the 60 steps. With half widths of 1, its front edge
        // comes under the falling box from about the twentieth step.
        btTransform moved = pusher->getWorldTransform();
        moved.setOrigin(moved.getOrigin() + btVector3(0.05f, 0, 0));
        pusher->setWorldTransform(moved);
        sensor.setWorldTransform(moved);
        if (step == 30) world.removeCollisionObject(fixed[0].get());
        // The build has stood still for 40 steps by now, so a box or pair kept from earlier
        // without noticing the move would show up in the values noted below.
        if (step == 40) {
            btTransform t = build->getWorldTransform();
            t.setOrigin(t.getOrigin() + btVector3(0, 0, 0.5f));
            t.setRotation(btQuaternion(btVector3(0, 1, 0), 0.3f));
            build->setWorldTransform(t);
        }
        // The body is taken out and added again because Bullet chooses its collision group and its
        // list of non-static bodies when it is added. Mass 0 and the flags therefore have to be
        // set in between.
        if (step == 20 && c.turn == Turn::BecomesKinematic) {
            world.removeRigidBody(changing);
            changing->setMassProps(0, btVector3(0, 0, 0));
            changing->setCollisionFlags(changing->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            changing->forceActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(changing);
        }
        if (step > 20 && c.turn == Turn::BecomesKinematic) {
            btTransform t = changing->getWorldTransform();
            t.setOrigin(t.getOrigin() + btVector3(0, 0, 0.1f));
            changing->setWorldTransform(t);
        }
        if (step == 20 && c.turn == Turn::Removed) world.removeRigidBody(changing);
        // With 0 substeps Bullet makes one step of exactly the given time, with no time carried
        // over and no interpolated poses.
        world.stepSimulation(btScalar(1) / 60, 0, btScalar(1) / 60);
        // Each body gives 19 values: for each axis 1 of position, 3 of rotation and 2 of velocity,
        // then the hit fraction. Value 20 of the first step is thus the pusher's first rotation
        // entry. A removed body is still read, as the vector owns it, which keeps this layout
        // fixed.
        for (const btRigidBody* body : {falling, pusher, build, changing}) {
            const btTransform& t = body->getWorldTransform();
            for (int i = 0; i < 3; ++i) {
                note(t.getOrigin()[i]);
                for (int j = 0; j < 3; ++j) note(t.getBasis()[i][j]);
                note(body->getLinearVelocity()[i]);
                note(body->getAngularVelocity()[i]);
            }
            note(body->getHitFraction());
        }
        // The boxes the broadphase keeps, and its pairs in their order.
        for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
            const btBroadphaseProxy* proxy = world.getCollisionObjectArray()[i]->getBroadphaseHandle();
            for (int k = 0; k < 3; ++k) {
                note(proxy->m_aabbMin[k]);
                note(proxy->m_aabbMax[k]);
            }
        }
        const btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            // Pointers would differ between the two runs; the ids are counted up by each
            // broadphase as objects are added, so they can be compared.
            out.push_back(static_cast<std::uint32_t>(pairs[i].m_pProxy0->getUid()));
            out.push_back(static_cast<std::uint32_t>(pairs[i].m_pProxy1->getUid()));
        }
    }
    // Everything must leave the world before the objects are destroyed, since Bullet's world still
    // visits what it holds in its destructor. fixed[0] went at step 30, and a removed changing
    // body is already out.
    world.removeCollisionObject(&sensor);
    for (std::size_t k = 1; k < fixed.size(); ++k) world.removeCollisionObject(fixed[k].get());
    for (auto& body : bodies) {
        if (body.get() != changing || c.turn != Turn::Removed) world.removeRigidBody(body.get());
    }
    return out;
}

TEST(DynamicsWorldTest, StepsAsBulletsOwnWorldDoes) {
    const Case cases[] = {
        {"kinematic pusher", Turn::None},
        {"a body made kinematic on the way", Turn::BecomesKinematic},
        {"a body taken out", Turn::Removed},
        {"a sweeping sphere", Turn::Sweeps},
    };
    for (const Case& c : cases) {
        const Snapshot ours = RunIn<DynamicsWorld>(c);
        const Snapshot bullets = RunIn<btDiscreteDynamicsWorld>(c);
        // The lengths can differ when one world finds more pairs, and the loop below indexes both
        // lists by the length of ours.
        ASSERT_EQ(ours.size(), bullets.size()) << c.name;
        std::size_t first = 0;
        while (first < ours.size() && ours[first] == bullets[first]) ++first;
        EXPECT_EQ(first, ours.size()) << c.name << ": differs from value " << first;
    }
}

TEST(DynamicsWorldTest, KeepsItsListsOfBodiesAndOfObjectsThatCanWake) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    btBoxShape box(btVector3(1, 1, 1));
    btRigidBody first(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &box));
    btRigidBody second(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &box));
    btRigidBody shapeless(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, nullptr));
    btCollisionObject fixed;
    fixed.setCollisionShape(&box);
    world.addRigidBody(&first);
    // This overload takes a collision group and mask; bodies added either way must be counted.
    world.addRigidBody(&second, 1, -1);
    world.addRigidBody(&shapeless);  // Bullet leaves it out
    world.addCollisionObject(&fixed);
    EXPECT_EQ(world.RigidBodyCount(), 2);
    EXPECT_EQ(world.WakeableCount(), 3) << "the static collider, awake as made, counts";
    // Put in again asleep and static, the collider drops out of the count, which goes from 3 to 2:
    // the two rigid bodies remain, the one of mass 0 included.
    fixed.setActivationState(ISLAND_SLEEPING);
    world.removeCollisionObject(&fixed);
    fixed.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(&fixed);
    EXPECT_EQ(world.WakeableCount(), 2) << "put in asleep, it never wakes";
    world.removeCollisionObject(&first);  // a rigid body taken out as a collision object
    EXPECT_EQ(world.RigidBodyCount(), 1);
    // This leaves no rigid body in the world; the shapeless one never got in and needs no removal.
    world.removeRigidBody(&second);
    world.removeCollisionObject(&fixed);
    EXPECT_EQ(world.RigidBodyCount(), 0);
}

}  // namespace
}  // namespace engine::test
