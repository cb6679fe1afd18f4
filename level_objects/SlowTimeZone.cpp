/*
 * Drives the global clock from the player's car: the trigger callbacks set flags and restart the
 * timer, and Update turns the timer into a scale along the enter or exit ease. While a ramp runs,
 * it writes the clock only when that moves it in the ramp's own direction. A checkpoint, game
 * reset or abort drops the ramp and sets the scale to 1.
 */
#include "level_objects/SlowTimeZone.h"

#include "core/GameManager.h"
#include "core/Helpers.h"
#include "engine/math/Easing.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"

namespace {

/// How far through a change of `length` seconds `timer` is; a change of no length is done at once.
float Progress(float timer, float length) { return length > 0 ? timer / length : 1.0f; }

float Eased(engine::Ease ease, float t) {
    return engine::Mathf::Clamp01(engine::Easing::Evaluate(ease, engine::Mathf::Clamp01(t)));
}

}  // namespace

void SlowTimeZone::Start() {
    if (LevelController* level = LevelController::Instance) {
        Listen(level->OnCheckpointActivated, [this] { ResetZone(); });
        Listen(level->OnGameReseted, [this] { ResetZone(); });
        Listen(level->OnGameAborted, [this] { ResetZone(); });
    }
    if (GameManager* game = GameManager::Instance) Listen(game->OnTimeScaleChanged, [this] { OnTimeScaleChanged(); });
}

void SlowTimeZone::OnTriggerEnter(engine::Collider& other) {
    if (!Helpers::IsPlayerCar(other)) return;
    isInside = true;
    isChanging = true;
    timer = 0;
}

void SlowTimeZone::OnTriggerExit(engine::Collider& other) {
    if (!Helpers::IsPlayerCar(other)) return;
    // isChanging is left as it is: still set from the entry, it lets Update run the exit ramp, but
    // after ResetZone an exit starts nothing.
    isInside = false;
    timer = 0;
}

void SlowTimeZone::Update() {
    if (!isChanging || isPaused) return;
    timer += engine::Time::DeltaTime();
    const float now = engine::Time::TimeScale();
    if (isInside) {
        const float t = Progress(timer, EnterTime);
        if (t > 1) return;
        // With TimeScale 0.5 and an eased share of 0.5 this gives 1 - 0.5 * 0.5 = 0.75.
        const float v = 1 + (TimeScale - 1) * Eased(EnterEase, t);
        if (v < now) engine::Time::SetTimeScale(v);
        return;
    }
    const float t = Progress(timer, ExitTime);
    if (t <= 1) {
        const float v = TimeScale + (1 - TimeScale) * Eased(ExitEase, t);
        if (v > now) engine::Time::SetTimeScale(v);
        return;
    }
    isChanging = false;
    engine::Time::SetTimeScale(1);
}

void SlowTimeZone::OnTimeScaleChanged() {
    const float scale = engine::Time::TimeScale();
    // Between 0.1 and 0.9 the flag keeps its value, so a slow-motion scale such as 0.5 neither
    // pauses nor resumes the zone.
    if (scale < 0.1f) isPaused = true;
    if (scale > 0.9f) isPaused = false;
}

void SlowTimeZone::ResetZone() {
    isInside = false;
    isPaused = false;
    isChanging = false;
    engine::Time::SetTimeScale(1);
}
