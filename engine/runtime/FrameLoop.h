#pragma once

#include "engine/runtime/FrameClient.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/TimeState.h"

namespace engine {

/// Advances the clock and runs one frame in the fixed order: first-frame
/// calls, as many fixed steps as scaled time owes, updates, routines, late
/// updates, end-of-frame routines, destruction.
class FrameLoop {
public:
    explicit FrameLoop(FrameClient& client);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    /// Runs one frame that took `unscaledSeconds` of real time. Scaled time
    /// advances by at most the maximum frame time, times the time scale.
    void Tick(double unscaledSeconds);

    TimeState& Clock() { return time_; }
    const TimeState& Clock() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }
    /// Makes Time:: read this loop's clock.
    void BindTime();

    /// Exactly one sixtieth of a second: the length of every headless frame.
    static constexpr double HeadlessFrameSeconds = 1.0 / 60.0;

private:
    FrameClient& client_;
    TimeState time_;
    RoutineScheduler routines_;
};

}  // namespace engine
