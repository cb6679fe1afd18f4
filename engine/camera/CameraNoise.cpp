/*
 * Computes a repeatable shake from a running time: Advance moves the time on and Rotation turns it
 * into small angles without changing anything.
 */
#include "engine/camera/CameraNoise.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Fields.h"

namespace engine {
namespace {

// Two incommensurate sines per axis, so the pattern does not visibly repeat.
float Wave(double t, double f1, double f2, double phase) {
    const double twoPi = 2.0 * 3.14159265358979323846;
    return static_cast<float>(0.6 * std::sin(twoPi * f1 * t + phase) + 0.4 * std::sin(twoPi * f2 * t + 2.0 * phase));
}

}  // namespace

void CameraNoise::Describe(Fields<CameraNoise>& f) {
    f("amplitudeGain", &CameraNoise::amplitudeGain);
    f("frequencyGain", &CameraNoise::frequencyGain);
}

// The gain scales each step and not the total time, so changing it alters the speed without a jump
// in the shake.
void CameraNoise::Advance(float deltaTime) { time_ += static_cast<double>(deltaTime) * frequencyGain; }

Quaternion CameraNoise::Rotation() const {
    if (amplitudeGain == 0.0f) return Quaternion::identity();
    // Wave stays within 1 either way (0.6 + 0.4), so a gain of 5 gives at most 1 degree of pitch
    // and yaw and half a degree of roll.
    const float a = 0.2f * amplitudeGain;
    return Quaternion::Euler(a * Wave(time_, 7.3, 11.9, 0.4), a * Wave(time_, 6.1, 13.7, 1.9),
                             0.5f * a * Wave(time_, 5.3, 9.1, 3.1));
}

}  // namespace engine
