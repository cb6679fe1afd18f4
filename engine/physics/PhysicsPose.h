#pragma once

#include <LinearMath/btTransform.h>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/scene/Transform.h"

namespace engine {

/// Poses between the scene's transforms and Bullet's frames. The small ones
/// are inline: the step uses them for every body.
class PhysicsPose {
public:
    /// The transform's world pose (without its scale).
    static btTransform Of(const Transform& t) { return BulletConvert::ToBt(t.Position(), t.Rotation()); }
    static btTransform Translation(const btVector3& v) { return btTransform(btQuaternion::getIdentity(), v); }
    /// Equal up to what float transforms written and read back keep.
    static bool Same(const btTransform& a, const btTransform& b) {
        return (a.getOrigin() - b.getOrigin()).length2() < btScalar(1e-10) &&
               std::abs(a.getRotation().dot(b.getRotation())) > btScalar(1 - 1e-7);
    }
    /// A collider object's pose in its body object's frame, composed from the
    /// local poses in between: exact however far from the origin the two are.
    static btTransform InBody(const Transform& t, const Transform& body);
    /// How many parents the transform has: poses are written parents first,
    /// since a parent's write moves its children.
    static int Depth(const Transform& t) {
        int depth = 0;
        for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
        return depth;
    }
    static void Write(Transform& t, const btTransform& pose) {
        t.SetPositionAndRotation(BulletConvert::ToVector3(pose.getOrigin()),
                                 BulletConvert::ToQuaternion(pose.getRotation()));
    }
};

}  // namespace engine
