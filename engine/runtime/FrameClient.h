#pragma once

namespace engine {

/// The phases of a frame, as the frame loop calls them. The scene world
/// implements them; physics and other systems hook in through it.
class FrameClient {
public:
    virtual ~FrameClient() = default;
    /// Scene loading steps and the first-frame calls of new components.
    virtual void BeginFrame() = 0;
    /// One fixed step: fixed updates, then the physics step and its contacts.
    virtual void FixedStep() = 0;
    virtual void Update() = 0;
    virtual void LateUpdate() = 0;
    /// After end-of-frame routines: destruction of what was destroyed this frame.
    virtual void EndFrame() = 0;
};

}  // namespace engine
