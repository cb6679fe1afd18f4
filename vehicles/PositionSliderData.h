#pragma once

/// One sample of a recorded run for the level progress slider: when, and how
/// far along the level path (0 start, 1 goal).
struct PositionSliderData {
    /// Seconds since the run's start.
    float Time = 0;
    float Value01 = 0;
};
