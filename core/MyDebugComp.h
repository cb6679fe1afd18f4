#pragma once

#include "engine/scene/Behaviour.h"

namespace Common {

/// Counts frames for debug logs: -1 before its first frame, 0 on it, +1 every frame after.
class MyDebugComp : public engine::Behaviour {
public:
    static int FrameIdx;
    /// Back to -1, before any first frame.
    static void ResetStatics() { FrameIdx = -1; }

protected:
    void Start() override { FrameIdx = 0; }
    void Update() override {
        if (started_) ++FrameIdx;
        started_ = true;
    }

private:
    bool started_ = false;
};

}  // namespace Common
