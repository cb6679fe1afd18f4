#pragma once

#include <vector>

#include "engine/math/Vector3.h"

/// Flight paths of a body thrown under the physics' gravity.
class CalculateThrowMotion {
public:
    /// The flight from `startPos` along `forward` at `velocity`, one point
    /// every `timeResolution` s for the time it takes to come back to its
    /// start height (at most `maxTime`), written into `path` (its storage is
    /// reused); ceil(time / timeResolution) points, every one of them a
    /// point of the flight.
    static void GetBallisticPath(const engine::Vector3& startPos, const engine::Vector3& forward, float velocity,
                                 float timeResolution, float maxTime, std::vector<engine::Vector3>& path);
    /// The first point where the flight (0.35 s steps, no time limit) hits
    /// anything; the zero vector when it hits nothing before its end.
    static engine::Vector3 GetHitPosition(const engine::Vector3& startPos, const engine::Vector3& forward,
                                          float velocity);
    /// False when a ray between consecutive points of `arc` hits anything on `mask`.
    static bool CheckBallisticPath(const std::vector<engine::Vector3>& arc, int mask);
    /// The launch angle that reaches `end` from `start` at `muzzleVelocity`
    /// (degrees, in `angle`); false (angle -45) when it cannot be reached.
    static bool CalculateTrajectory(const engine::Vector3& start, const engine::Vector3& end, float muzzleVelocity,
                                    float& angle);
    /// Seconds of a flight at `vel` launched `angle` radians up (height unused).
    static float GetTimeOfFlight(float vel, float angle, float height);
    static float CalculateMaxRange(float muzzleVelocity);
    /// The flight's duration back to its start height at `speed`, launched
    /// `angleDegrees` up, under gravity `g` (negative).
    static float FlightTime(float speed, float angleDegrees, float g);
};
