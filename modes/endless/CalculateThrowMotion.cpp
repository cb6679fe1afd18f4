/*
 * Works out thrown bodies under the physics' gravity in two ways: closed formulas for angle, time
 * and range, and stepwise integration for points along a flight. GetBallisticPath fills a list of
 * points that CheckBallisticPath can then test for obstacles, while GetHitPosition integrates and
 * casts its rays in one pass. Nothing is kept between calls; gravity is read afresh, and its y
 * must be negative for the formulas to give a flight.
 */
#include "modes/endless/CalculateThrowMotion.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

using engine::Mathf;
using engine::Physics;
using engine::Vector3;

namespace {

float GravityY() { return Physics::Gravity().y; }

}  // namespace

// Zero or upward gravity never brings the body back, so it yields 0, which also avoids dividing by
// zero. Speed 10 at 30 degrees under -10 gives -2 * 10 * 0.5 / -10 = 1 s.
float CalculateThrowMotion::FlightTime(float speed, float angleDegrees, float g) {
    if (g >= 0) return 0;
    return -2 * speed * std::sin(angleDegrees * Mathf::Deg2Rad) / g;
}

void CalculateThrowMotion::GetBallisticPath(const Vector3& startPos, const Vector3& forward, float velocity,
                                            float timeResolution, float maxTime, std::vector<Vector3>& path) {
    path.clear();
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(timeResolution > 0)) return;
    const Vector3 gravity = Physics::Gravity();
    // The angle to the vertical: a throw straight along the ground has none to fly.
    const float theta = Vector3::Angle(forward, Vector3::up()) * Mathf::Deg2Rad;
    float flight = gravity.y < 0 ? -2 * velocity * std::sin(theta) / gravity.y : maxTime;
    flight = Mathf::Min(maxTime, flight);
    if (!(flight > 0)) return;
    // Exactly as many points as counted: the count, not a running clock, ends the loop.
    const int count = Mathf::CeilToInt(flight / timeResolution);
    Vector3 p = startPos;
    // `forward` is not normalized here, so it must have unit length for `velocity` to be the true
    // speed.
    Vector3 v = forward * velocity;
    for (int i = 0; i < count; ++i) {
        path.push_back(p);
        // The position moves with the velocity from before this step's gravity; swapping the two
        // lines would lower the whole arc.
        p += v * timeResolution;
        v += gravity * timeResolution;
    }
}

Vector3 CalculateThrowMotion::GetHitPosition(const Vector3& startPos, const Vector3& forward, float velocity) {
    constexpr float step = 0.35f;
    const Vector3 gravity = Physics::Gravity();
    const float theta = Vector3::Angle(forward, Vector3::up()) * Mathf::Deg2Rad;
    const float flight = gravity.y < 0 ? -2 * velocity * std::sin(theta) / gravity.y : 0;
    Vector3 p = startPos;
    Vector3 v = forward * velocity;
    // The last segment may run past `flight`: 0.8 s casts from 0, 0.35 and 0.7 s, ending at 1.05
    // s.
    for (float t = 0; t < flight; t += step) {
        const Vector3 next = p + v * step;
        engine::RaycastHit hit;
        const Vector3 d = next - p;
        if (Physics::Raycast(p, d.Normalized(), hit, d.Magnitude())) return hit.point;
        p = next;
        v += gravity * step;
    }
    return Vector3::zero();
}

bool CalculateThrowMotion::CheckBallisticPath(const std::vector<Vector3>& arc, int mask) {
    // Starts at the second point, so an empty or one-point arc counts as clear.
    for (std::size_t i = 1; i < arc.size(); ++i) {
        const Vector3 d = arc[i] - arc[i - 1];
        if (Physics::Raycast(arc[i - 1], d.Normalized(), d.Magnitude(), mask)) return false;
    }
    return true;
}

bool CalculateThrowMotion::CalculateTrajectory(const Vector3& start, const Vector3& end, float muzzleVelocity,
                                               float& angle) {
    const float v = muzzleVelocity;
    const float g = GravityY();
    const float h = Vector3(end.x - start.x, 0, end.z - start.z).Magnitude();
    const float dy = end.y - start.y;
    const float d = v * v * v * v + (2 * dy * v * v - h * h * g) * g;
    if (d < 0) {
        angle = -45;
        return false;
    }
    // The result is negative for a target at a distance. On level ground with v = 10, g = -10 and
    // h = 6, d is 6400 and the angle -atan2(60, 180), about -18.4 degrees.
    angle = -std::atan2(h * -g, v * v + std::sqrt(d)) * Mathf::Rad2Deg;
    return true;
}

// Takes radians, unlike FlightTime, and an angle measured upward as positive, so
// CalculateTrajectory's result can't be passed in as it is.
float CalculateThrowMotion::GetTimeOfFlight(float vel, float angle, float) {
    const float g = GravityY();
    return g < 0 ? -2 * vel * std::sin(angle) / g : 0;
}

// The level-ground range of a 45 degree launch: speed 20 under -10 reaches 40.
float CalculateThrowMotion::CalculateMaxRange(float muzzleVelocity) {
    const float g = GravityY();
    return g < 0 ? muzzleVelocity * muzzleVelocity / -g : 0;
}
