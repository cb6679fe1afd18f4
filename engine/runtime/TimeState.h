#pragma once

#include <cstdint>

namespace engine {

/// The clock of one frame loop. Scaled time stops at time scale 0; unscaled
/// time always goes on.
struct TimeState {
    double time = 0;               ///< scaled seconds since start
    double unscaledTime = 0;       ///< real seconds since start (as fed to the loop)
    double fixedTime = 0;          ///< scaled time of the last fixed step
    float deltaTime = 0;           ///< scaled frame time
    float unscaledDeltaTime = 0;   ///< real frame time
    float fixedDeltaTime = 0.02f;  ///< length of one fixed step
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1;
    std::int64_t frameCount = 0;  ///< frames completed
    std::int64_t fixedStepCount = 0;
    bool inFixedTimeStep = false;
    bool inFrame = false;  ///< a frame is running (between its first and last phase)
};

}  // namespace engine
