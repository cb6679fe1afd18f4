#include "engine/physics/WrittenPose.h"

#include "engine/math/SameBits.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/scene/Transform.h"

namespace engine {

void WrittenPose::Write(Transform& t, const btTransform& pose) {
    PhysicsPose::Write(t, pose);
    kept_ = true;
    pose_ = pose;
    parent_ = t.Parent();
    if (parent_) {
        // Both were just read by the write: up to date, so taking them costs nothing more.
        parentMatrix_ = parent_->LocalToWorldMatrix();
        parentRotation_ = parent_->Rotation();
    }
    localPosition_ = t.LocalPosition();
    localRotation_ = t.LocalRotation();
}

void WrittenPose::WriteAgain(Transform& t, const btTransform& pose) {
    // The write is the parent's inverse on the point and its turn undone on the rotation: the same
    // bits in give the same bits out. The matrix and the rotation are both compared, since a
    // rotation and its negation make one matrix.
    if (kept_ && t.Parent() == parent_ && SameBits(pose, pose_) &&
        (!parent_ ||
         (SameBits(parent_->LocalToWorldMatrix(), parentMatrix_) && SameBits(parent_->Rotation(), parentRotation_)))) {
        t.RestoreLocalPose(localPosition_, localRotation_);
        return;
    }
    Write(t, pose);
}

}  // namespace engine
