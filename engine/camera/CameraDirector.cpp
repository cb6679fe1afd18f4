/*
 * Chooses the live virtual camera once a frame and writes its view, or a blend toward it, to this
 * object's transform and Camera. While enabled, the director has its pass registered with the
 * world, and that pass calls ManualUpdate. There the virtual cameras are updated first, so the
 * choice and the blend work on this frame's states. The result is kept in `output_`, which is also
 * where an interrupting blend starts.
 */
#include "engine/camera/CameraDirector.h"

#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/graphics/Camera.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/World.h"

namespace engine {

CameraDirector::CameraDirector() { pass_.owner = this; }

void CameraDirector::Describe(Fields<CameraDirector>& f) {
    f("defaultBlendTime", &CameraDirector::defaultBlendTime);
    f("blendStyle", &CameraDirector::blendStyle);
}

void CameraDirector::LatePass::LateUpdate() {
    if (owner->IsActiveAndEnabled()) owner->ManualUpdate(Time::DeltaTime());
}

void CameraDirector::OnEnable() {
    world_ = &World::Of(*this);
    if (world_) world_->AddSystem(pass_);
}

// Uses the world remembered in OnEnable, so the pass is taken out of the same world it was added
// to.
void CameraDirector::OnDisable() {
    if (world_) world_->RemoveSystem(pass_);
    world_ = nullptr;
}

float CameraDirector::BlendProgress() const {
    if (!blending_ || blendDuration_ <= 0) return 1.0f;
    return Mathf::Clamp01(blendElapsed_ / blendDuration_);
}

// A higher priority wins, and among equals the larger enable order does. Returns null when no
// camera is enabled.
VirtualCamera* CameraDirector::PickLive(const std::vector<VirtualCamera*>& cameras) const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : cameras) {
        if (!c) continue;
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->EnableOrder() > best->EnableOrder()))
            best = c;
    }
    return best;
}

void CameraDirector::ManualUpdate(float deltaTime) {
    const std::vector<VirtualCamera*>& cameras = VirtualCamera::AllEnabled(World::Of(*this));
    for (VirtualCamera* c : cameras)
        if (c) c->UpdateCameraState(deltaTime);

    VirtualCamera* previous = live_.Get();
    VirtualCamera* next = PickLive(cameras);
    if (next != previous) {
        // The first camera ever shown cuts in, because without an earlier output there is no view
        // to blend from.
        const bool blend = next && hasOutput_ && blendStyle != CameraBlendStyle::Cut && defaultBlendTime > 0;
        if (blend) {
            // Interrupting a blend starts the new one from the view of the moment, so nothing jumps.
            blendFrom_ = blending_ ? nullptr : previous;
            from_ = output_;
            blendElapsed_ = 0;
            blendDuration_ = defaultBlendTime;
        }
        blending_ = blend;
        live_ = next;
    } else if (blending_) {
        // Counting starts on the frame after the switch, so the switching frame itself still shows
        // the outgoing view at progress 0.
        blendElapsed_ += deltaTime;
        // Frame times summed in floats fall a hair short of the whole.
        if (blendElapsed_ >= blendDuration_ - 1e-5f) blending_ = false;
    }

    // With no camera to show, nothing is applied and the real camera keeps its last view.
    if (next) {
        if (blending_) {
            // The outgoing camera keeps moving while it is still on; once off, its last view stays.
            if (VirtualCamera* source = blendFrom_.Get(); source && source->IsActiveAndEnabled())
                from_ = source->State();
            float t = BlendProgress();
            // Smoothstep: starts and ends at zero speed, so a progress of 0.25 gives a weight of
            // about 0.156, while 0.5 stays 0.5.
            if (blendStyle == CameraBlendStyle::EaseInOut) t = t * t * (3.0f - 2.0f * t);
            output_ = CameraState::Lerp(from_, next->State(), t);
        } else {
            output_ = next->State();
        }
        hasOutput_ = true;
        Apply();
    }
    // Raised last, so listeners already find the new live camera and output in place.
    if (next != previous) OnCameraActivated.Invoke(next, previous);
}

void CameraDirector::OnTargetsWarped(const Vector3& delta) {
    for (VirtualCamera* c : VirtualCamera::AllEnabled(World::Of(*this)))
        if (c && c->follow) c->OnTargetWarped(delta);
    // Stored views move too; otherwise a blend from a frozen view would sweep across the whole
    // warp distance.
    from_.position += delta;
    output_.position += delta;
}

void CameraDirector::Apply() {
    transform().SetPositionAndRotation(output_.position, output_.rotation);
    if (Camera* camera = camera_.Get(*this)) {
        camera->fieldOfView = output_.lens.fieldOfView;
        camera->nearClipPlane = output_.lens.nearClipPlane;
        camera->farClipPlane = output_.lens.farClipPlane;
    }
}

}  // namespace engine
