#pragma once

#include <string>

namespace app {

/// Starts the level an automation run asks for, the way a player would:
/// once the start-up flow is done, the level button (which opens the
/// garage), then the garage's play button one frame later. A name that is
/// not a global order number loads that scene directly (test tracks).
class LevelLauncher {
public:
    explicit LevelLauncher(std::string level) : level_(std::move(level)) {}

    /// Call once per frame after the world's tick. Returns false when the
    /// level cannot be started (logged); the run should stop.
    bool Update();
    bool Done() const { return step_ == Step::Done; }

private:
    enum class Step { WaitForStartup, PressPlay, Done };
    std::string level_;
    Step step_ = Step::WaitForStartup;
    int gon_ = -1;
};

}  // namespace app
