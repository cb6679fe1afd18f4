#pragma once

#include <string>

#include "engine/runtime/Event.h"
#include "engine/scene/Scene.h"

namespace engine {

/// Progress of a scene load or unload. A load with activation held stops at
/// a progress of 0.9 until AllowSceneActivation is set.
class AsyncOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    /// The scene instance being loaded or unloaded.
    Scene GetScene() const { return scene_; }
    /// Set when the operation failed; it is then done with nothing loaded.
    const std::string& Error() const { return error_; }
    bool Failed() const { return !error_.empty(); }
    /// Raised once, when the operation is done.
    Event<>& Completed() { return completed_; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
    Scene scene_{};
    std::string error_;
    Event<> completed_;
};

}  // namespace engine
