/*
 * Turns test keys into a lean amount and a bump force and feeds both to an animator as float
 * parameters. Update only samples the keys and the frame time; Step holds all the arithmetic, so
 * it can be driven without a keyboard.
 */
#include "vehicles/MotorcycleDriverTestInputs.h"

#include <algorithm>
#include <cmath>

#include "core/DebugLogger.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"

namespace {
const int kLeanId = engine::Animator::StringToHash("LeanAmountBackToFront");
const int kBumpXId = engine::Animator::StringToHash("BumpForceX");
const int kBumpYId = engine::Animator::StringToHash("BumpForceY");
}  // namespace

void MotorcycleDriverTestInputs::Describe(engine::Fields<MotorcycleDriverTestInputs>& f) {
    f("animator", &MotorcycleDriverTestInputs::animator);
    f("leanAmountChangeSpeed", &MotorcycleDriverTestInputs::leanAmountChangeSpeed);
}

void MotorcycleDriverTestInputs::Update() {
    // Test keys belong to the developer tools.
    if (!DebugLogger::Instance) return;
    Step(engine::Input::GetKey(engine::KeyCode::Z), engine::Input::GetKey(engine::KeyCode::X),
         engine::Input::GetKeyDown(engine::KeyCode::B), engine::Time::DeltaTime());
}

void MotorcycleDriverTestInputs::Step(bool back, bool forward, bool bump, float dt) {
    const float step = leanAmountChangeSpeed * dt;
    if (back) {
        currentLeanAmount -= step;
    } else if (forward) {
        currentLeanAmount += step;
    } else {
        // With neither key the lean returns to 0 at the same speed, and max and min keep it from
        // crossing over. At speed 1 and dt 0.02, a lean of 0.5 becomes 0.48.
        currentLeanAmount =
            currentLeanAmount > 0 ? std::max(0.0f, currentLeanAmount - step) : std::min(0.0f, currentLeanAmount + step);
        if (std::fabs(currentLeanAmount) < 0.02f) currentLeanAmount = 0;
    }
    currentLeanAmount = std::clamp(currentLeanAmount, -1.0f, 1.0f);
    if (bump) currentBumpForce = {engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f)};
    if (engine::Animator* a = animator.Get()) {
        a->SetFloat(kLeanId, currentLeanAmount);
        a->SetFloat(kBumpXId, currentBumpForce.x);
        a->SetFloat(kBumpYId, currentBumpForce.y);
    }
    // Fades after the animator was set, so a new bump shows at full strength once. The clamp stops
    // a frame longer than half a second from reversing the force.
    const float decay = std::clamp(2 * dt, 0.0f, 1.0f);
    currentBumpForce = currentBumpForce * (1 - decay);
}
