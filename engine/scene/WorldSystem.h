#pragma once

namespace engine {

/// An engine system that runs in step with the frame: physics after the
/// fixed updates, animators and tweens after the updates, cameras and audio
/// after the late updates. Registered with the world, not owned by it.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void EndFrame() {}
};

}  // namespace engine
