#pragma once

#include <string>

#include "app/GameOptions.h"
#include "app/RunReport.h"

namespace app {

/// Starts the game from its first scene and runs the frame loop: headless
/// with frames of exactly 1/60 s, or in a window paced to the target rate.
class GameRunner {
public:
    explicit GameRunner(GameOptions options) : options_(std::move(options)) {}

    /// Runs until the frame limit, a quit request or the window closing.
    /// Returns the process exit status.
    int Run();
    const RunReport& Report() const { return report_; }

private:
    std::string DataFolder() const;

    GameOptions options_;
    RunReport report_;
};

}  // namespace app
