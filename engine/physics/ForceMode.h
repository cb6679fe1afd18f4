#pragma once

namespace engine {

/// How a force or torque added to a body acts in the next step. Acceleration
/// and VelocityChange ignore the mass (and the inertia, for torques).
enum class ForceMode {
    Force = 0,           ///< mass-dependent, spread over the step: v += F / m * dt
    Acceleration = 5,    ///< v += a * dt
    Impulse = 1,         ///< mass-dependent, at once: v += J / m
    VelocityChange = 2,  ///< v += dv
};

}  // namespace engine
