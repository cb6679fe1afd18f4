#pragma once

#include "engine/math/Ease.h"

namespace engine {

/// Penner's easing equations. Every curve maps 0 to 0 and 1 to 1; back,
/// elastic and spring overshoot in between.
class Easing {
public:
    /// Back curves' overshoot.
    static constexpr float BackOvershoot = 1.70158f;

    /// The curve at t, with t clamped to [0, 1].
    static float Evaluate(Ease ease, float t);
    /// from + (to - from) * Evaluate(ease, t).
    static float Evaluate(Ease ease, float from, float to, float t);
};

}  // namespace engine
