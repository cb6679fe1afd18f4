#pragma once

#include <cstdint>

#include "engine/runtime/TimeState.h"

namespace engine {

/// Static access to the clock of the running frame loop, the way components
/// read it. Inside a fixed step DeltaTime() is the fixed step length and
/// GameTime() the fixed time.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static double GameTime();
    static double UnscaledTime();
    static double FixedTime();
    static float TimeScale();
    /// Negative scales are treated as 0.
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount();
    static bool InFixedTimeStep();
    static float MaximumDeltaTime();

    /// The clock the static accessors read; set by the frame loop that is running.
    static void Bind(TimeState* state);
    static TimeState& State();
};

}  // namespace engine
