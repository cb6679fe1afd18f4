#pragma once

#include <cstdint>
#include <vector>

#include "engine/camera/CameraAimStage.h"
#include "engine/camera/CameraFollowStage.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/LensSettings.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/KeptComponent.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

template <class T>
class Fields;
class CameraNoise;
class World;

/// A camera the director may show. It places its own object each frame:
/// behind `follow` by the follow stage's offset, turned toward `lookAt` by
/// the aim stage, each with its damping; without a target that part of the
/// pose is left as it is, so code or data can place the camera by hand.
/// The enabled camera of the highest priority is live; on a tie the one
/// enabled last wins.
class VirtualCamera : public Behaviour {
public:
    static void Describe(Fields<VirtualCamera>& f);

    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    LensSettings lens;
    CameraFollowStage body;
    CameraAimStage aim;

    /// The pose and lens asked for, as of the last update (noise included).
    const CameraState& State() const { return state_; }
    /// Moves the camera on by one frame; a second call in the same frame
    /// does nothing. The director calls it for every enabled camera.
    void UpdateCameraState(float deltaTime);
    /// The next update goes straight to where the targets want the camera,
    /// without damping (after a teleport of the target).
    void Snap() { snap_ = true; }
    /// The followed target has been moved by `delta` at once (a teleport): the camera
    /// moves with it and keeps its lag and lead, so it neither chases nor cuts.
    void OnTargetWarped(const Vector3& delta);
    /// The lead along the followed target's travel in force (see CameraFollowStage).
    const Vector3& LookAhead() const { return lookAhead_; }
    /// The shake stage on the same object, if any.
    CameraNoise* Noise() const;

    /// A world's enabled cameras, in the order they were enabled (null
    /// entries for those disabled while the list is read).
    static const std::vector<VirtualCamera*>& AllEnabled(World& world);
    std::uint64_t EnableOrder() const { return enableOrder_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 FollowPosition(const Transform& target, float deltaTime, bool rigid) const;
    Quaternion AimRotation(const Vector3& from, const Transform& target, float deltaTime, bool rigid) const;

    void UpdateLookAhead(const Transform& target, float deltaTime, bool rigid);

    CameraState state_;
    Vector3 lookAhead_;
    Vector3 smoothedVelocity_;
    Vector3 lastTargetPosition_;
    std::int64_t updatedFrame_ = -1;
    KeptComponent<CameraNoise> noise_;  // Noise() is asked every frame
    bool snap_ = true;
    std::uint64_t enableOrder_ = 0;
    int enabledPlace_ = -1;  ///< in the world's virtual-camera registry
};

}  // namespace engine
