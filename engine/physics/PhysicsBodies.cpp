/*
 * Builds and steers the Bullet bodies behind Rigidbody components, with one BodyRecord per slot in
 * records_ and the bodies entered in dynamics_. Add makes a body with an empty compound and queues
 * a rebuild; Rebuild later fills in child shapes, centre of mass and inertia. Around a step,
 * ApplySettings copies changed component fields into the record, Integrate turns gathered pushes,
 * gravity and drag into velocities, and Settle undoes motion along frozen axes once Bullet has
 * moved the body. The Bullet transform sits at the centre of mass, while b.previous and b.current
 * hold the object's pose.
 */
#include "engine/physics/PhysicsBodies.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Keeps 1 / mass in Integrate finite, and keeps Bullet from taking a zero mass for an immovable
// body.
constexpr float MinMass = 1e-7f;
// Below these speeds for a while, a body may fall asleep (the usual engine's
// threshold is a kinetic energy of 0.005 per unit of mass: about 0.1 m/s).
constexpr btScalar SleepLinear = btScalar(0.1);
constexpr btScalar SleepAngular = btScalar(0.1);

// Gives 0 for a held constraint and 1 for a free one, ready to multiply a vector axis by axis:
// only y held gives (1, 0, 1).
btVector3 Factors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return btVector3(HasConstraints(c, x) ? 0 : 1, HasConstraints(c, y) ? 0 : 1, HasConstraints(c, z) ? 0 : 1);
}

// With the mass as first argument std::max returns a NaN unchanged, so such a mass still differs
// from every stored one and is noticed by the callers' comparisons.
float Clamped(float mass) { return std::max(mass, MinMass); }

// A mass that is not a number or beyond Rigidbody::MaxMass is refused: the body keeps `kept`.
float Usable(const Rigidbody& rb, float kept) {
    // Zero and negative finite masses pass this test and are raised to MinMass, so -5 becomes 1e-7
    // without a message.
    if (std::isfinite(rb.mass) && rb.mass <= Rigidbody::MaxMass) return Clamped(rb.mass);
    char text[160];
    std::snprintf(text, sizeof text, "mass %g refused (a number up to %g); it stays %g", rb.mass, Rigidbody::MaxMass,
                  kept);
    Log::Error("Rigidbody on \"" + rb.gameObject().Name() + "\": " + text);
    return kept;
}

/// 1 for each body axis the body may turn about, 0 for a frozen one.
btVector3 FreeTurns(RigidbodyConstraints c) {
    using C = RigidbodyConstraints;
    return Factors(c, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
}

// True for one, two or all three frozen axes; when false, callers skip the change of axes
// altogether.
bool TurnsPartlyFrozen(RigidbodyConstraints c) {
    using C = RigidbodyConstraints;
    return HasConstraints(c, C::FreezeRotationX) || HasConstraints(c, C::FreezeRotationY) ||
           HasConstraints(c, C::FreezeRotationZ);
}

/// An angular velocity (world axes) without its parts about the frozen axes of
/// a body whose axes are the columns of `basis`.
btVector3 WithoutFrozenTurns(const btVector3& w, const btMatrix3x3& basis, RigidbodyConstraints c) {
    // The transpose of a rotation matrix is its inverse, so this takes w into body axes. For a
    // body turned 90 degrees about z with its x axis frozen, (0, 2, 3) becomes (2, 0, 3), loses
    // its x part and returns to the world as (0, 0, 3).
    const btVector3 local = basis.transpose() * w;
    return basis * (local * FreeTurns(c));
}

/// The turn `q` (in body axes) without its parts about the frozen axes: with one
/// free axis its twist about that axis; with one frozen axis the rest after the
/// twist about it is taken off.
btQuaternion KeepFreeTurns(const btQuaternion& q, RigidbodyConstraints c) {
    const btVector3 free = FreeTurns(c);
    const int freeCount = static_cast<int>(free.x() + free.y() + free.z());
    if (freeCount == 3) return q;
    if (freeCount == 0) return btQuaternion::getIdentity();
    // Keeps w and one component of q and rescales them to unit length, which is the part of the
    // turn about that axis. For a quarter turn about y, twist(1) is the turn itself and twist(0)
    // is the identity.
    auto twist = [&](int axis) {
        btQuaternion t(0, 0, 0, q.w());
        t[axis] = q[axis];
        const btScalar n = t.length();
        // The length vanishes for a half turn about a perpendicular axis, where the twist is
        // undefined; the identity avoids dividing by zero.
        return n > btScalar(1e-9) ? t / n : btQuaternion::getIdentity();
    };
    if (freeCount == 1) return twist(free.x() > 0 ? 0 : free.y() > 0 ? 1 : 2);
    // Exactly two axes are free here, so the first zero found is the only frozen one.
    const int frozen = free.x() == 0 ? 0 : free.y() == 0 ? 1 : 2;
    return (q * twist(frozen).inverse()).normalized();
}

}  // namespace

PhysicsBodies::PhysicsBodies(PhysicsRecords& records, btDiscreteDynamicsWorld& dynamics)
    : records_(records), dynamics_(dynamics) {}

// ---- lifetime -------------------------------------------------------------

int PhysicsBodies::Add(Rigidbody& rb) {
    const int slot = records_.Link(rb);
    if (slot < 0) return -1;
    BodyRecord& b = records_.BodyAt(slot);
    // A refused mass falls back to 1, as a new body has no earlier mass to keep.
    b.mass = Usable(rb, 1);
    // Remembers the refused value so that ApplySettings does not log it again at the next step.
    if (b.mass != Clamped(rb.mass)) b.refusedMass = rb.mass;
    b.kinematic = rb.isKinematic;
    b.constraints = rb.constraints;
    b.detection = rb.collisionDetectionMode;
    b.compound = std::make_unique<btCompoundShape>();
    // Mass 0 is how Bullet marks a body that forces cannot move. There is no motion state (null),
    // so poses are written to and read from the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0 : b.mass, nullptr, b.compound.get(),
                                                  b.kinematic ? btVector3(0, 0, 0) : b.inertia * b.mass);
    info.m_linearSleepingThreshold = SleepLinear;
    info.m_angularSleepingThreshold = SleepAngular;
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    // No gyroscopic term: the usual engine has none, and it would turn frozen axes.
    body.setFlags(BT_DISABLE_WORLD_GRAVITY);
    // Integrate adds gravity and drag itself, so Bullet's own gravity and damping are set to zero
    // here and would otherwise act twice.
    body.setGravity(btVector3(0, 0, 0));
    body.setDamping(0, 0);
    // Bullet calls the contact-added callback only for pairs where an object carries the custom
    // material flag.
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // A kinematic body is moved by code, so it must not fall asleep.
    body.setActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    records_.TagBody(body, slot);
    const Transform& t = rb.transform();
    const btTransform pose = PhysicsPose::Of(t);
    body.setWorldTransform(pose);
    // Both transforms start equal, so Bullet sees no motion between them in the first step.
    body.setInterpolationWorldTransform(pose);
    b.previous = b.current = pose;
    b.changedStep = records_.StepNumber();
    b.driven = !b.kinematic;
    b.version = t.Version();
    b.depth = PhysicsPose::Depth(t);
    // Must precede the velocities below, which are multiplied by the factors set here so that a
    // frozen axis starts at rest.
    ApplyConstraints(b);
    dynamics_.addRigidBody(&body);
    if (!b.kinematic) {
        body.setLinearVelocity(BulletConvert::ToBt(rb.velocity_) * body.getLinearFactor());
        body.setAngularVelocity(BulletConvert::ToBt(rb.angularVelocity_) * body.getAngularFactor());
    }
    // The compound is still empty; the shapes, centre of mass and inertia come when Rebuild
    // handles this slot.
    records_.QueueRebuild(slot);
    return slot;
}

// Only parts the component from its record and returns the slot; the Bullet body stays in the
// world until Free is called with that slot.
int PhysicsBodies::Unlink(Rigidbody& rb) {
    const int slot = records_.Unlink(rb);
    // Like the usual engine, a body that leaves the physics comes back at rest.
    rb.velocity_ = Vector3::zero();
    rb.angularVelocity_ = Vector3::zero();
    return slot;
}

void PhysicsBodies::Free(int slot) {
    // The world holds a plain pointer to the body, so the body leaves it before the record is
    // given up.
    dynamics_.removeRigidBody(records_.BodyAt(slot).body.get());
    records_.FreeBody(slot);
    records_.MarkStructureDirty();
}

void PhysicsBodies::RemoveAll() {
    for (BodyRecord& b : records_.Bodies()) {
        if (!b.used) continue;
        if (Rigidbody* body = records_.ComponentOf(b)) records_.Unlink(*body);
        dynamics_.removeRigidBody(b.body.get());
        // The body goes before the compound because it points to it as its collision shape.
        b.body.reset();
        b.compound.reset();
    }
}

// ---- shape and settings ---------------------------------------------------

bool PhysicsBodies::Rebuild(int slot) {
    BodyRecord& b = records_.BodyAt(slot);
    // Lets a slot be queued more than once: the first call does the work and later ones return
    // false.
    if (!b.used || !b.shapeDirty) return false;
    b.shapeDirty = false;
    const Rigidbody* rb = records_.ComponentOf(b);
    // Read before b.com changes, because the Bullet transform is offset by the old centre of mass.
    // SetObjectPose below puts the object back at this pose with the new offset.
    const btTransform pose = b.ObjectPose();

    // Children are taken from the end, so removing one does not move another.
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    btScalar total = 0;
    btVector3 centroid(0, 0, 0);
    for (const int s : b.solids) {
        const PhysicsRecords::ColliderRecord& r = records_.ColliderAt(s);
        // The floor gives flat or empty shapes a tiny weight, so `total` is above zero whenever
        // there is a solid and the shares below can be divided by it.
        const btScalar v = std::max(r.geometry->Volume(), btScalar(1e-9));
        centroid += (r.local * r.geometry->Offset()).getOrigin() * v;
        total += v;
    }
    // Volumes 1 and 3 centred at x = 0 and x = 4 give a centre of (0 * 1 + 4 * 3) / 4 = 3.
    const btVector3 automatic = total > 0 ? centroid / total : btVector3(0, 0, 0);
    b.com = rb && rb->centerOfMassSet_ ? BulletConvert::ToBt(rb->centerOfMass_) : automatic;

    // Inertia per unit of mass about the centre of mass, in the object's axes;
    // each collider weighs by its volume.
    btVector3 inertia(0, 0, 0);
    int layers = 0;
    for (const int s : b.solids) {
        const PhysicsRecords::ColliderRecord& r = records_.ColliderAt(s);
        // Child transforms are relative to the centre of mass, since the body's origin lies there.
        // The geometry's own offset is applied first, then the collider's place in the object.
        const btTransform child = PhysicsPose::Translation(-b.com) * r.local * r.geometry->Offset();
        b.compound->addChildShape(child, r.geometry->Shape());
        layers |= static_cast<int>(1u << r.layer);
        const btScalar share = std::max(r.geometry->Volume(), btScalar(1e-9)) / total;
        btVector3 own;
        r.geometry->Shape()->calculateLocalInertia(share, own);
        const btMatrix3x3& basis = child.getBasis();
        const btVector3& d = child.getOrigin();
        for (int k = 0; k < 3; ++k) {
            // Turns the shape's own diagonal inertia into the object's axes. Only the diagonal of
            // the result is kept, as Bullet takes a body's local inertia as three numbers.
            for (int j = 0; j < 3; ++j) inertia[k] += basis[k][j] * basis[k][j] * own[j];
            // The parallel axis term: share times the squared distance from axis k. Shares 0.25
            // and 0.75 at x = -3 and x = 1 from the centre add 2.25 + 0.75 = 3 about y and z, and
            // nothing about x.
            inertia[k] += share * (d.length2() - d[k] * d[k]);
        }
    }
    // A body without solids, or whose shapes give no inertia, gets 1 per axis so that it can still
    // turn by finite amounts.
    if (b.solids.empty() || inertia.length2() <= 0) inertia = btVector3(1, 1, 1);
    b.inertia = inertia;
    b.layers = layers;
    PhysicsRecords::SetLayers(*b.body, layers);
    b.body->setCollisionShape(b.compound.get());
    // These calls need what was just computed: ApplyMass reads b.inertia, SetObjectPose reads
    // b.com and ApplyDetection measures the compound's new children.
    ApplyMass(b);
    SetObjectPose(b, pose, false);
    ApplyDetection(b);
    // Bullet's compound pairs notice the new children by the shape's revision.
    if (b.body->getBroadphaseHandle()) dynamics_.updateSingleAabb(b.body.get());
    // A sleeping body must wake, since its new shape may no longer rest on anything.
    if (!b.kinematic) b.body->activate(true);
    return true;
}

// Compares the component's public fields with the copies in the record and touches Bullet only for
// those that differ, so it is cheap to call when nothing has changed.
void PhysicsBodies::ApplySettings(int slot, const Rigidbody& rb) {
    BodyRecord& b = records_.BodyAt(slot);
    if (rb.isKinematic != b.kinematic) SetKinematic(b, rb.isKinematic);
    // NaN is unequal to itself, so it needs its own test; otherwise a NaN mass would be logged at
    // each call.
    const bool refusedBefore =
        b.refusedMass && (*b.refusedMass == rb.mass || (std::isnan(*b.refusedMass) && std::isnan(rb.mass)));
    if (Clamped(rb.mass) != b.mass && !refusedBefore) {
        const float mass = Usable(rb, b.mass);
        // A refused value is said once, not at every step.
        b.refusedMass.reset();
        if (mass != Clamped(rb.mass)) b.refusedMass = rb.mass;
        // A refused value returns the old mass, which leaves nothing to apply.
        if (mass != b.mass) {
            b.mass = mass;
            ApplyMass(b);
        }
    }
    if (rb.constraints != b.constraints) {
        b.constraints = rb.constraints;
        ApplyConstraints(b);
    }
    if (rb.collisionDetectionMode != b.detection) {
        b.detection = rb.collisionDetectionMode;
        ApplyDetection(b);
    }
}

// The stored inertia is per unit of mass, so a new mass needs no Rebuild: 3 per unit at mass 2
// gives 6.
void PhysicsBodies::ApplyMass(BodyRecord& b) {
    if (b.kinematic) {
        b.body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        b.body->setMassProps(b.mass, b.inertia * b.mass);
    }
    // Bullet caches the inverse inertia in world axes, and setMassProps does not refresh it.
    b.body->updateInertiaTensor();
}

void PhysicsBodies::ApplyConstraints(BodyRecord& b) {
    using C = RigidbodyConstraints;
    b.body->setLinearFactor(Factors(b.constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
    // Turns are frozen about the body's own axes (positions along the world's):
    // the step takes the frozen parts out of the turning it computes, since
    // Bullet's own factor would freeze world axes.
    b.body->setAngularFactor(HasConstraints(b.constraints, C::FreezeRotation) ? btVector3(0, 0, 0)
                                                                              : btVector3(1, 1, 1));
}

void PhysicsBodies::ApplyDetection(BodyRecord& b) {
    // A motion threshold of 0 switches Bullet's continuous detection off. An empty compound takes
    // this way too, as it has no extent to measure.
    if (b.detection == CollisionDetectionMode::Discrete || b.compound->getNumChildShapes() == 0) {
        b.body->setCcdMotionThreshold(0);
        b.body->setCcdSweptSphereRadius(0);
        return;
    }
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * btScalar(0.5);
    // Motion longer than the smallest half extent in one step is swept. A box of 1 by 2 by 4 gets
    // threshold 0.5 and a swept sphere of radius 0.4, which stays inside the box.
    const btScalar smallest = half[half.minAxis()];
    b.body->setCcdMotionThreshold(smallest);
    b.body->setCcdSweptSphereRadius(smallest * btScalar(0.8));
}

void PhysicsBodies::SetKinematic(BodyRecord& b, bool kinematic) {
    // Set before ApplyMass, which chooses between zero and real mass by it.
    b.kinematic = kinematic;
    btRigidBody& body = *b.body;
    // Taken out and put back, so that Bullet and the pair filter see the new kind.
    dynamics_.removeRigidBody(&body);
    int flags = body.getCollisionFlags();
    flags =
        kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    ApplyMass(b);
    b.changedStep = records_.StepNumber();
    if (kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // The forced form is needed because the plain setActivationState does not leave
        // DISABLE_DEACTIVATION.
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
    // closing it prevents a false speed at the switch.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    dynamics_.addRigidBody(&body);
    // Triangle meshes act as their hull on a body that forces move.
    for (const int s : b.solids) {
        if (records_.ColliderAt(s).shape.kind == ColliderShape::Kind::TriangleMesh) records_.QueueHome(s);
    }
}

void PhysicsBodies::SetObjectPose(BodyRecord& b, const btTransform& pose, bool teleport) {
    b.changedStep = records_.StepNumber();
    // The offset is turned along with the object: with the centre of mass at (0, 1, 0), an object
    // at the origin turned 90 degrees about z puts the Bullet body at (-1, 0, 0).
    const btTransform world = pose * PhysicsPose::Translation(b.com);
    b.body->setWorldTransform(world);
    b.body->setInterpolationWorldTransform(world);
    if (teleport) {
        // A jump leaves no earlier pose behind. Rebuild passes false because the object has not
        // moved, and so keeps the recorded poses.
        b.previous = b.current = pose;
        if (!b.kinematic) b.body->activate(true);
        if (b.body->getBroadphaseHandle()) dynamics_.updateSingleAabb(b.body.get());
    }
}

// ---- the step -------------------------------------------------------------

void PhysicsBodies::Integrate(BodyRecord& b, const Rigidbody& rb, float dt) {
    btRigidBody& body = *b.body;
    const bool pending = b.pending;
    // Pushes are copied and cleared before the early returns, so those given to a kinematic body
    // are dropped and do not burst out when it is released.
    const PhysicsRecords::Pushes linear = b.linear;
    const PhysicsRecords::Pushes angular = b.angular;
    b.pending = false;
    b.linear = PhysicsRecords::Pushes{};
    b.angular = PhysicsRecords::Pushes{};
    if (b.kinematic) return;
    // A push wakes the body; one that sleeps with nothing pending is left alone, gravity included.
    if (pending) body.activate(true);
    if (!body.isActive()) return;

    const btScalar step = dt;
    const btScalar inverseMass = 1 / b.mass;
    btVector3 v = body.getLinearVelocity();
    btVector3 w = body.getAngularVelocity();
    if (pending) {
        // At mass 2 and a step of 0.02, a push of 10 adds 0.1 as a force, 0.2 as an acceleration,
        // 5 as an impulse and 10 as a velocity change.
        v += (linear.force * inverseMass + linear.acceleration) * step + linear.impulse * inverseMass +
             linear.velocityChange;
        // The world inertia depends on the body's current turn, so it is refreshed before torques
        // are converted.
        body.updateInertiaTensor();
        w += body.getInvInertiaTensorWorld() * (angular.force * step + angular.impulse);
        w += angular.acceleration * step + angular.velocityChange;
    }
    // Added as an acceleration, so it does not depend on the mass.
    if (rb.useGravity) v += BulletConvert::ToBt(gravity_) * step;
    // The usual engine's drag: a share of the velocity goes at each step.
    v *= 1 / (1 + std::max(rb.drag, 0.0f) * step);
    w *= 1 / (1 + std::max(rb.angularDrag, 0.0f) * step);
    const btScalar limit = std::max(rb.maxAngularVelocity, 0.0f);
    // The test is strict, so w has some length whenever it is divided by; a limit of 0 stops all
    // turning.
    if (w.length2() > limit * limit) w *= limit / w.length();
    body.setLinearVelocity(v * body.getLinearFactor());
    // Comes after the limit, which still holds because removing parts can only shorten w.
    if (TurnsPartlyFrozen(b.constraints)) w = WithoutFrozenTurns(w, body.getWorldTransform().getBasis(), b.constraints);
    body.setAngularVelocity(w);
}

// Runs after Bullet's step and compares with b.stepStart, which must hold the body's transform
// from before it. Contacts can shift a body along axes whose velocity was zero, and this puts
// those parts back.
void PhysicsBodies::Settle(BodyRecord& b, const Rigidbody& rb) {
    btRigidBody& body = *b.body;
    btTransform world = body.getWorldTransform();
    bool changed = false;
    using C = RigidbodyConstraints;
    const C frozen = b.constraints;
    for (int k = 0; k < 3; ++k) {
        // Relies on the three position flags being consecutive bits in the order x, y, z.
        const C axis = static_cast<C>(static_cast<int>(C::FreezePositionX) << k);
        if (HasConstraints(frozen, axis) && world.getOrigin()[k] != b.stepStart.getOrigin()[k]) {
            world.getOrigin()[k] = b.stepStart.getOrigin()[k];
            changed = true;
        }
    }
    if (TurnsPartlyFrozen(frozen) && world.getBasis() != b.stepStart.getBasis()) {
        btQuaternion start, now;
        b.stepStart.getBasis().getRotation(start);
        world.getBasis().getRotation(now);
        // The inverse of the start times the end is the step's turn in body axes, where the
        // freezing applies. Its free part is then applied to the start again.
        const btQuaternion kept = start * KeepFreeTurns(start.inverse() * now, frozen);
        world.setBasis(btMatrix3x3(kept));
        // The velocity is cleaned against the corrected axes, or the body would carry a frozen
        // turn into the next step.
        body.setAngularVelocity(WithoutFrozenTurns(body.getAngularVelocity(), world.getBasis(), frozen));
        changed = true;
    }
    if (changed) {
        body.setWorldTransform(world);
        body.setInterpolationWorldTransform(world);
    }
    // Checked again because contacts solved during the step may have spun the body up past the
    // limit set in Integrate.
    const btScalar limit = std::max(rb.maxAngularVelocity, 0.0f);
    const btVector3 w = body.getAngularVelocity();
    if (w.length2() > limit * limit) body.setAngularVelocity(w * (limit / w.length()));
}

// ---- for the components ---------------------------------------------------

void PhysicsBodies::SetVelocity(const Rigidbody& rb, const Vector3& velocity) {
    BodyRecord& b = records_.Of(rb);
    // A body let go of in this frame takes the velocity it is given now, not at the next step's sync.
    if (rb.isKinematic != b.kinematic) SetKinematic(b, rb.isKinematic);
    // A kinematic body ignores velocities, as it follows poses set by code.
    if (b.kinematic) return;
    b.body->setLinearVelocity(BulletConvert::ToBt(velocity) * b.body->getLinearFactor());
    b.body->activate(true);
}

void PhysicsBodies::SetAngularVelocity(const Rigidbody& rb, const Vector3& angularVelocity) {
    BodyRecord& b = records_.Of(rb);
    // The kind is brought up to date first, as in SetVelocity, so a body just released accepts
    // this spin.
    if (rb.isKinematic != b.kinematic) SetKinematic(b, rb.isKinematic);
    if (b.kinematic) return;
    btVector3 w = BulletConvert::ToBt(angularVelocity);
    // Bullet's angular factor covers only the case of all turns frozen, so single frozen axes are
    // taken out by hand.
    if (TurnsPartlyFrozen(b.constraints))
        w = WithoutFrozenTurns(w, b.body->getWorldTransform().getBasis(), b.constraints);
    b.body->setAngularVelocity(w);
    b.body->activate(true);
}

void PhysicsBodies::Teleport(const Rigidbody& rb, const Vector3* position, const Quaternion* rotation) {
    Teleport(records_.Of(rb), position, rotation);
}

void PhysicsBodies::Teleport(BodyRecord& b, const Vector3* position, const Quaternion* rotation) {
    // Starts from the present pose, so a null position or rotation leaves that part as it is.
    btTransform pose = b.ObjectPose();
    if (position) pose.setOrigin(BulletConvert::ToBt(*position));
    if (rotation) pose.setRotation(BulletConvert::ToBt(Quaternion::Normalize(*rotation)));
    SetObjectPose(b, pose, true);
    b.writeBack = true;
}

// Jumps a dynamic body at once, but for a kinematic one only records a target and leaves the
// Bullet body where it is.
void PhysicsBodies::Move(const Rigidbody& rb, const Vector3* position, const Quaternion* rotation) {
    BodyRecord& b = records_.Of(rb);
    if (!b.kinematic) {
        Teleport(b, position, rotation);
        return;
    }
    // Only the first call starts from the present pose; later ones add to the pending target, so a
    // position followed by a rotation gives one target with both.
    if (!b.hasTarget) b.target = b.ObjectPose();
    if (position) b.target.setOrigin(BulletConvert::ToBt(*position));
    if (rotation) b.target.setRotation(BulletConvert::ToBt(Quaternion::Normalize(*rotation)));
    b.hasTarget = true;
    b.writeBack = true;
}

void PhysicsBodies::Sleep(const Rigidbody& rb) {
    BodyRecord& b = records_.Of(rb);
    if (b.kinematic) return;
    // Cleared before sleeping so that the body does not resume its old motion when woken.
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->setActivationState(ISLAND_SLEEPING);
}

void PhysicsBodies::Wake(const Rigidbody& rb) {
    BodyRecord& b = records_.Of(rb);
    if (!b.kinematic) b.body->activate(true);
}

// ---- constant forces ------------------------------------------------------

void PhysicsBodies::AddConstantForce(ConstantForce& force) { records_.Link(force); }

void PhysicsBodies::RemoveConstantForce(ConstantForce& force) {
    const int slot = records_.Unlink(force);
    // A negative slot means the force was not linked, so there is no record to free.
    if (slot >= 0) records_.FreeForce(slot);
}

void PhysicsBodies::ApplyConstantForces() {
    for (const PhysicsRecords::ForceRecord& f : records_.Forces()) {
        if (!f.used) continue;
        const ConstantForce* force = records_.ComponentOf(f);
        if (!force) continue;
        const int slot = records_.SlotOf(force->GetComponent<Rigidbody>());
        // A force on an object without a body in the physics has nothing to push and is skipped.
        if (slot < 0) continue;
        BodyRecord& b = records_.BodyAt(slot);
        // Relative forces and torques follow the body's present turn, so they are rotated at each
        // call; the others are already in world axes.
        const Quaternion rotation = Rotation(b);
        AddForce(b, force->force + rotation * force->relativeForce, ForceMode::Force);
        AddTorque(b, force->torque + rotation * force->relativeTorque, ForceMode::Force);
    }
}

// Parts the components from their records but frees no slots, unlike RemoveConstantForce.
void PhysicsBodies::ReleaseConstantForces() {
    for (const PhysicsRecords::ForceRecord& f : records_.Forces()) {
        if (!f.used) continue;
        if (ConstantForce* force = records_.ComponentOf(f)) records_.Unlink(*force);
    }
}

}  // namespace engine
