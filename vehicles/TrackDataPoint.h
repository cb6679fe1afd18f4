#pragma once

/// One sample of a recorded drive: the race clock, the player car's position,
/// pitch and path yaw, and its four commands.
struct TrackDataPoint {
    /// Race clock in seconds when the sample was taken.
    float Time = 0;
    float X = 0, Y = 0, Z = 0;
    /// Pitch in degrees, -180..180, against the level's direction of travel.
    float AngleX = 0;
    /// The car's path yaw in degrees.
    float AngleY = 0;
    bool Gas = false;
    bool Brake = false;
    bool FlipF = false;
    bool FlipB = false;

    bool operator==(const TrackDataPoint&) const = default;
};
