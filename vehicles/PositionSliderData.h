#pragma once

/// One progress point of a ghost for the level's position bar.
struct PositionSliderData {
    /// Race time in seconds since the ghost's run started.
    float Time = 0;
    /// Progress along the level path, 0 to 1.
    float Value01 = 0;

    bool operator==(const PositionSliderData&) const = default;
};
