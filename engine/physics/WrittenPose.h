#pragma once

#include <LinearMath/btTransform.h>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

/// What a physics pose written to an object made of it: the local pose it got, and the parent's
/// frame it was worked out in. Writing the same pose again into the same parent's frame gives the
/// same local pose to the bit, so it is put back instead of being worked out anew (the inverse of
/// the parent's matrix, the rotation taken from Bullet's basis and normalised).
class WrittenPose {
public:
    /// Writes `pose` to `t` and keeps what it made.
    void Write(Transform& t, const btTransform& pose);
    /// Writes `pose` to `t`: put back when it is the pose last kept and the parent's frame stands.
    void WriteAgain(Transform& t, const btTransform& pose);
    void Forget() { kept_ = false; }
    bool Kept() const { return kept_; }

private:
    bool kept_ = false;
    btTransform pose_ = btTransform::getIdentity();
    const Transform* parent_ = nullptr;
    Matrix4x4 parentMatrix_;
    Quaternion parentRotation_;
    Vector3 localPosition_;
    Quaternion localRotation_;
};

}  // namespace engine
