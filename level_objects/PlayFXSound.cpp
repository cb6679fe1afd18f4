/*
 * Plays one sound for the first car that enters, holding it back until the level reports its start
 * if the run isn't on yet. The delayed flag carries an early entry over to OnGameStarted, and
 * hasTriggered blocks further entries once the sound was requested.
 */
#include "level_objects/PlayFXSound.h"

#include "core/SoundController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectTags.h"

void PlayFXSound::Describe(engine::Fields<PlayFXSound>& f) { f("effectType", &PlayFXSound::effectType); }

void PlayFXSound::Start() {
    if (LevelController* level = LevelController::Instance) Listen(level->OnGameStarted, [this] { OnGameStarted(); });
}

void PlayFXSound::OnTriggerEnter(engine::Collider& other) {
    if (hasTriggered || !other.gameObject().CompareTag(LevelObjectTags::Car)) return;
    const LevelController* level = LevelController::Instance;
    if (level && level->GetGameState() == GameState::Running) {
        hasTriggered = true;
        Play();
    } else {
        // hasTriggered stays false here; repeated entries before the start only set the same flag
        // again and so lead to a single sound.
        delayed = true;
    }
}

void PlayFXSound::OnGameStarted() {
    if (!delayed) return;
    delayed = false;
    hasTriggered = true;
    Play();
}

void PlayFXSound::Play() {
    // Counted before the controller is looked up, so TimesPlayed also rises where no sound
    // controller runs.
    ++played_;
    SoundController* sound = SoundController::Instance;
    if (!sound) return;
    if (effectType == SoundFX::Electricity) {
        sound->PlayElectricitySound();
    } else {
        sound->PlayPlatformSlamSound();
    }
}
