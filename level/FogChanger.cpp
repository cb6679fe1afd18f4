/*
 * Fades the scene's global fog between a zone's values and those found before it. Trigger calls
 * only set flags and reset a timer; Update does the blending and, when the time is up, writes the
 * exact end values and the camera background. The original fog is captured once, on first entry,
 * and everything that restores it depends on that capture.
 */
#include "level/FogChanger.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/math/Easing.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "level/LevelController.h"

namespace {

void SetBackground(const engine::Color& color) {
    if (engine::Camera* main = engine::Camera::main()) main->backgroundColor = color;
}

}  // namespace

void FogChanger::Describe(engine::Fields<FogChanger>& f) {
    f("fogColor", &FogChanger::fogColor);
    f("startDistance", &FogChanger::startDistance);
    f("endDistance", &FogChanger::endDistance);
    f("transitionTimeInSeconds", &FogChanger::transitionTimeInSeconds);
    f("Easing", &FogChanger::Easing);
    f("inTransitionImmediate", &FogChanger::inTransitionImmediate);
}

void FogChanger::Start() {
    if (LevelController* level = LevelController::Instance) {
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
    }
}

void FogChanger::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(kCarTag)) CarEntered();
}

void FogChanger::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag(kCarTag)) CarLeft();
}

void FogChanger::SetTheOldFogValues() {
    // Captured only once: a later entry may come while this zone's own fog is still fading out,
    // and would record that as the original.
    if (hasOriginalBeenInitialized) return;
    const engine::RenderSettings& rs = engine::RenderSettings::Current();
    originalFogColor = rs.fogColor;
    originalFogStartDistance = rs.fogStartDistance;
    originalFogEndDistance = rs.fogEndDistance;
    hasOriginalBeenInitialized = true;
}

void FogChanger::CarEntered() {
    SetTheOldFogValues();
    fogHasBeenChanged = true;
    alreadyClear = false;
    // A further collider of the car entering must not restart the fade.
    if (alreadyInFog) return;
    alreadyInFog = true;
    startedTransitionToFog = true;
    startedTransitionToOriginal = false;
    if (inTransitionImmediate) {
        // A full timer makes Update return at once, so the values set next stay as they are.
        timeSinceStarted = transitionTimeInSeconds;
        setTheNewParameters();
    } else {
        timeSinceStarted = 0;
    }
}

void FogChanger::CarLeft() {
    alreadyInFog = false;
    // Likewise, a second collider leaving does not start the fade out again.
    if (alreadyClear) return;
    alreadyClear = true;
    startedTransitionToFog = false;
    startedTransitionToOriginal = true;
    timeSinceStarted = 0;
}

void FogChanger::Blend(const engine::Color& fromColor, float fromStart, float fromEnd, const engine::Color& toColor,
                       float toStart, float toEnd, float e) const {
    engine::RenderSettings& rs = engine::RenderSettings::Current();
    rs.fogColor = {engine::Mathf::Lerp(fromColor.r, toColor.r, e), engine::Mathf::Lerp(fromColor.g, toColor.g, e),
                   engine::Mathf::Lerp(fromColor.b, toColor.b, e), 1};
    rs.fogStartDistance = engine::Mathf::Lerp(fromStart, toStart, e);
    rs.fogEndDistance = engine::Mathf::Lerp(fromEnd, toEnd, e);
}

void FogChanger::Update() {
    const float total = transitionTimeInSeconds;
    // After a fade is over the zone stops writing the fog, leaving the global settings to others.
    if (timeSinceStarted >= total) return;
    if (!startedTransitionToFog && !startedTransitionToOriginal) return;
    timeSinceStarted += engine::Time::DeltaTime();
    // With InQuad and 1 second, half the time gives e = 0.25, so an end distance going from 100 to
    // 200 stands at 125.
    const float e = engine::Easing::Evaluate(Easing, total > 0 ? timeSinceStarted / total : 1.0f);
    if (startedTransitionToFog) {
        Blend(originalFogColor, originalFogStartDistance, originalFogEndDistance, fogColor, startDistance, endDistance,
              e);
        // The timer usually runs past the total, so the exact values are written rather than left
        // to the last blend.
        if (timeSinceStarted >= total) setTheNewParameters();
    } else {
        Blend(fogColor, startDistance, endDistance, originalFogColor, originalFogStartDistance, originalFogEndDistance,
              e);
        if (timeSinceStarted >= total) resetTheOriginalParameters();
    }
}

void FogChanger::setTheNewParameters() {
    engine::RenderSettings& rs = engine::RenderSettings::Current();
    rs.fogColor = fogColor;
    rs.fogStartDistance = startDistance;
    rs.fogEndDistance = endDistance;
    SetBackground(fogColor);
}

void FogChanger::resetTheOriginalParameters() {
    engine::RenderSettings& rs = engine::RenderSettings::Current();
    rs.fogColor = originalFogColor;
    rs.fogStartDistance = originalFogStartDistance;
    rs.fogEndDistance = originalFogEndDistance;
    SetBackground(originalFogColor);
}

void FogChanger::OnCheckpoint() {
    // A zone never entered has captured no fog, and restoring would write its unset defaults over
    // the scene's.
    if (!fogHasBeenChanged) return;
    // Cleared so that a car entering after the revive counts as a new entry.
    alreadyInFog = false;
    alreadyClear = false;
    startedTransitionToFog = false;
    startedTransitionToOriginal = true;
    timeSinceStarted = 0;
    resetTheOriginalParameters();
}

// The render settings do not belong to the zone, so its fog would stay behind when it is
// destroyed.
void FogChanger::OnDestroy() { OnCheckpoint(); }
