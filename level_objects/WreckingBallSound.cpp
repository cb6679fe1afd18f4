/*
 * Answers a collision with a crash and an explosion sound, ignoring contacts that come within
 * MinimumGap of the last accepted one.
 */
#include "level_objects/WreckingBallSound.h"

#include "core/SoundController.h"
#include "engine/runtime/Time.h"

void WreckingBallSound::OnCollisionEnter(const engine::Collision&) {
    const double now = engine::Time::GameTime();
    if (now - lastSoundTime <= MinimumGap) return;
    lastSoundTime = now;
    if (SoundController* sound = SoundController::Instance) {
        sound->PlayCrashSound(2);
        sound->PlayExplosionSound();
    }
}
