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
    /// A cup: its button on the cup map, then the garage's play button.
    static LevelLauncher ForCup(int cupIndex) {
        LevelLauncher launcher("cup " + std::to_string(cupIndex));
        launcher.cup_ = cupIndex;
        return launcher;
    }
    /// Before the run: a cup the packaged cup list holds; false with the reason otherwise.
    static bool CheckCup(int cupIndex, std::string& error);

    /// Before the run: a global order number within the level table, or the name of a
    /// scene file under the resources; false with the reason otherwise.
    static bool Check(const std::string& level, std::string& error);

    /// Call once per frame after the world's tick. Returns false when the
    /// level cannot be started or its scene cannot be loaded (logged); the
    /// run should stop with status 2.
    bool Update();
    bool Done() const { return step_ == Step::Done; }

private:
    enum class Step { WaitForStartup, PressPlay, WaitForLoad, Done };
    bool Fail(const std::string& reason);
    bool StartCup();
    std::string level_;
    Step step_ = Step::WaitForStartup;
    int gon_ = -1;
    int failuresBefore_ = 0;
    int cup_ = -1;
};

}  // namespace app
