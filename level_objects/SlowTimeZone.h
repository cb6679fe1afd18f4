#pragma once

#include "engine/math/Ease.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

namespace engine {
class Collider;
}

/// Slow motion: eases the game clock down to TimeScale while the player's
/// car is inside and back up to normal once it leaves. It never fights the
/// pause: while the game manager holds the clock stopped it waits.
class SlowTimeZone : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SlowTimeZone>& f) {
        f("EnterTime", &SlowTimeZone::EnterTime);
        f("ExitTime", &SlowTimeZone::ExitTime);
        f("EnterEase", &SlowTimeZone::EnterEase);
        f("ExitEase", &SlowTimeZone::ExitEase);
        f("TimeScale", &SlowTimeZone::TimeScale);
    }

    float EnterTime = 0.5f;
    float ExitTime = 0.5f;
    engine::Ease EnterEase = engine::Ease::InOutQuad;
    engine::Ease ExitEase = engine::Ease::InOutQuad;
    float TimeScale = 0.5f;

    bool isInside = false;
    bool isPaused = false;
    bool isChanging = false;
    float timer = 0;

    /// Flags cleared and the clock back to normal at once (revive, restart, leaving).
    void ResetZone();
    void OnTimeScaleChanged();

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
