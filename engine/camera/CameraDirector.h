#pragma once

#include <cstdint>
#include <vector>

#include "engine/camera/CameraBlendStyle.h"
#include "engine/camera/CameraState.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/KeptComponent.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

template <class T>
class Fields;
class Camera;
class VirtualCamera;
class World;

/// Shows the live virtual camera through the engine::Camera on its own
/// object. After the late updates of every frame it moves all enabled
/// virtual cameras on, picks the one of the highest priority (the one
/// enabled last on a tie), and when that changes blends from the view of the
/// moment to the new camera over the default blend time in force then
/// (0 or the Cut style: at once).
class CameraDirector : public Behaviour {
public:
    CameraDirector();
    static void Describe(Fields<CameraDirector>& f);

    float defaultBlendTime = 1.5f;
    CameraBlendStyle blendStyle = CameraBlendStyle::EaseInOut;

    /// Raised when the live camera changes: (incoming, outgoing); either may be null.
    Event<VirtualCamera*, VirtualCamera*> OnCameraActivated;

    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }
    /// How far the running blend is, 0 to 1; 1 when none runs.
    float BlendProgress() const;
    /// What the real camera was given last.
    const CameraState& Output() const { return output_; }

    /// The cameras' targets have been moved by `delta` at once: every enabled camera that
    /// follows something, and the view a running blend starts from, move with them.
    void OnTargetsWarped(const Vector3& delta);

    /// The frame's camera pass; the world runs it after the late updates.
    void ManualUpdate(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LatePass final : WorldSystem {
        CameraDirector* owner = nullptr;
        void LateUpdate() override;
    };

    VirtualCamera* PickLive(const std::vector<VirtualCamera*>& cameras) const;
    void Apply();

    LatePass pass_;
    World* world_ = nullptr;
    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> blendFrom_;
    CameraState from_;
    CameraState output_;
    bool hasOutput_ = false;
    bool blending_ = false;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    KeptComponent<Camera> camera_;  // Apply's, asked every frame
};

}  // namespace engine
