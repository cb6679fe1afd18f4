/*
 * Works out where a virtual camera stands and looks each frame, following and aiming at its
 * targets with damping. UpdateCameraState runs the stages in a fixed order: look-ahead, position,
 * aim, then noise. The later stages use the results of the earlier ones. The camera's own
 * transform is the memory of the damping, while `state_` holds the finished view that the director
 * reads. Enabled cameras are listed in a registry that belongs to their world.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCameraRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

VirtualCameraRegistry& RegistryOf(const VirtualCamera& camera) {
    return World::Of(camera).EnsureSystem<VirtualCameraRegistry>();
}

// The share of the remaining gap closed in one frame for a time constant.
float Closing(float timeConstant, float deltaTime, bool rigid) {
    // Exponential decay makes the result independent of the frame rate: with a constant of 1 s,
    // one step of 0.1 s closes about 9.5% of the gap, and two steps of 0.05 s close the same
    // share.
    if (rigid || timeConstant <= 0.0f) return 1.0f;
    if (deltaTime <= 0.0f) return 0.0f;
    return 1.0f - std::exp(-deltaTime / timeConstant);
}

// Heading in degrees about world up: 0 along +z and 90 along +x.
float Yaw(const Vector3& direction) { return std::atan2(direction.x, direction.z) * Mathf::Rad2Deg; }

float Pitch(const Vector3& unitDirection) {
    // Looking up is a negative pitch. The clamp catches unit vectors that rounding left slightly
    // longer than 1, for which asin would give NaN.
    return std::asin(std::clamp(-unitDirection.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

}  // namespace

void VirtualCamera::Describe(Fields<VirtualCamera>& f) {
    f("priority", &VirtualCamera::priority);
    f("follow", &VirtualCamera::follow);
    f("lookAt", &VirtualCamera::lookAt);
    f("lens", &VirtualCamera::lens);
    f("body", &VirtualCamera::body);
    f("aim", &VirtualCamera::aim);
}

const std::vector<VirtualCamera*>& VirtualCamera::AllEnabled(World& world) {
    return world.EnsureSystem<VirtualCameraRegistry>().cameras.Items();
}

void VirtualCamera::OnEnable() {
    VirtualCameraRegistry& registry = RegistryOf(*this);
    // A fresh number on each enabling is what lets the director prefer the camera enabled last
    // among equal priorities.
    enableOrder_ = registry.NextEnableOrder();
    // A camera coming back on starts where its targets want it, not where it was left.
    snap_ = true;
    registry.cameras.Add(*this, enabledPlace_);
}

void VirtualCamera::OnDisable() { RegistryOf(*this).cameras.Remove(*this, enabledPlace_); }

// Shifts the camera and the remembered target position alike, so the damping gap stays as it was
// and look-ahead does not read the warp as speed.
void VirtualCamera::OnTargetWarped(const Vector3& delta) {
    transform().SetPosition(transform().Position() + delta);
    state_.position += delta;
    lastTargetPosition_ += delta;
}

CameraNoise* VirtualCamera::Noise() const { return noise_.Get(*this); }

void VirtualCamera::UpdateCameraState(float deltaTime) {
    const std::int64_t frame = Time::FrameCount();
    // A second call in the same frame does nothing; otherwise damping and noise would advance
    // twice.
    if (frame == updatedFrame_) return;
    updatedFrame_ = frame;
    // The snap lasts for one update: it is taken here and cleared, and all stages of this frame
    // close their gaps fully.
    const bool rigid = snap_;
    snap_ = false;

    Transform& self = transform();
    Vector3 position = self.Position();
    Quaternion rotation = self.Rotation();
    if (const Transform* target = follow.Get()) {
        // Must come before the position and the aim, as both add `lookAhead_`.
        UpdateLookAhead(*target, deltaTime, rigid);
        position = FollowPosition(*target, deltaTime, rigid);
    } else {
        lookAhead_ = Vector3::zero();
    }
    // Aims from the new position, which the transform does not hold yet. Without a target the
    // camera keeps its own rotation.
    if (const Transform* target = lookAt.Get()) rotation = AimRotation(position, *target, deltaTime, rigid);
    self.SetPositionAndRotation(position, rotation);

    state_.position = position;
    state_.rotation = rotation;
    state_.lens = lens;
    if (CameraNoise* noise = Noise(); noise && noise->IsActiveAndEnabled()) {
        noise->Advance(deltaTime);
        // The shake goes into the state only and not into the transform, so the next frame's aim
        // is damped from the steady rotation and the shake does not build up.
        state_.rotation = rotation * noise->Rotation();
    }
}

void VirtualCamera::UpdateLookAhead(const Transform& target, float deltaTime, bool rigid) {
    const Vector3 now = target.Position();
    // A cut (first frame, teleport, snap) measures no travel: the jump is not speed.
    if (rigid || body.lookAheadTime <= 0.0f || body.lookAheadMax <= 0.0f) {
        smoothedVelocity_ = Vector3::zero();
        lookAhead_ = Vector3::zero();
        lastTargetPosition_ = now;
        return;
    }
    // A frame of no length gives no speed to measure. The old lead stays, and so does the
    // remembered position, so any travel is counted in the next frame that has a length.
    if (deltaTime <= 0.0f) return;
    const Vector3 velocity = (now - lastTargetPosition_) / deltaTime;
    lastTargetPosition_ = now;
    smoothedVelocity_ += (velocity - smoothedVelocity_) * Closing(body.lookAheadDamping, deltaTime, false);
    // At 10 m/s with a look-ahead time of 0.5 s the lead would be 5 m; a maximum of 3 cuts it to 3
    // m in the same direction.
    lookAhead_ = Vector3::ClampMagnitude(smoothedVelocity_ * body.lookAheadTime, body.lookAheadMax);
}

// Returns the damped place without moving the camera. With the World binding the frame stays the
// identity, so the offset is taken along world axes.
Vector3 VirtualCamera::FollowPosition(const Transform& target, float deltaTime, bool rigid) const {
    Quaternion frame = Quaternion::identity();
    if (body.binding == FollowBinding::TargetYaw) frame = Quaternion::Euler(0, target.EulerAngles().y, 0);
    if (body.binding == FollowBinding::Target) frame = target.Rotation();
    const Vector3 wanted = target.Position() + frame * body.offset + lookAhead_;
    const Vector3 current = transform().Position();
    // Damped along the binding frame's axes, so "behind" and "above" settle at their own pace.
    Vector3 gap = Quaternion::Inverse(frame) * (wanted - current);
    gap.x *= Closing(body.xDamping, deltaTime, rigid);
    gap.y *= Closing(body.yDamping, deltaTime, rigid);
    gap.z *= Closing(body.zDamping, deltaTime, rigid);
    // Turns the damped gap back into world axes. When rigid, each share is 1 and this is the
    // wanted place itself.
    return current + frame * gap;
}

Quaternion VirtualCamera::AimRotation(const Vector3& from, const Transform& target, float deltaTime, bool rigid) const {
    const Vector3 toTarget = target.Position() + aim.trackedOffset + lookAhead_ - from;
    const float distance = toTarget.Magnitude();
    // This close to the aim point the direction means nothing, and dividing by the distance could
    // fail, so the rotation is kept.
    if (distance < 1e-4f) return transform().Rotation();
    const Vector3 wanted = toTarget / distance;
    const Vector3 current = transform().Forward();
    const float yaw = Yaw(current);
    const float pitch = Pitch(current);
    // DeltaAngle takes the short way round: from 350 to 10 degrees it turns by 20 and not back by
    // 340.
    const float newYaw = yaw + Mathf::DeltaAngle(yaw, Yaw(wanted)) * Closing(aim.horizontalDamping, deltaTime, rigid);
    // Pitch lies between -90 and 90, so a plain difference is enough. The roll of 0 below keeps
    // the horizon level.
    const float newPitch = pitch + (Pitch(wanted) - pitch) * Closing(aim.verticalDamping, deltaTime, rigid);
    return Quaternion::Euler(newPitch, newYaw, 0);
}

}  // namespace engine
