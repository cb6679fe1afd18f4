/*
 * Gives a train a horn that sounds once on setup and then at random intervals, and switches the
 * train's sound sources on or off together. Setup runs once, and the sources it gathers are the
 * ones the switch uses afterwards.
 */
#include "level_objects/TrainSoundController.h"

#include "core/SoundController.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

void TrainSoundController::Describe(engine::Fields<TrainSoundController>& f) {
    f("HornFrequencyMin", &TrainSoundController::HornFrequencyMin);
    f("HornFrequencyMax", &TrainSoundController::HornFrequencyMax);
    f("HornMaxDistance", &TrainSoundController::HornMaxDistance)("HornClip", &TrainSoundController::HornClip);
    f("TrainSources", &TrainSoundController::TrainSources);
    f.Method("PlayHorn", &TrainSoundController::PlayHorn);
}

void TrainSoundController::OnEnable() { Initialise(); }
void TrainSoundController::Start() { Initialise(); }

void TrainSoundController::Initialise() {
    // Called from both OnEnable and Start, so if the sound controller does not exist at the first
    // call, the second tries again; the flag stops a second horn and routine.
    if (initialised_ || !SoundController::Instance) return;
    engine::AudioSource* source = SoundController::Instance->CreateAudioSource(&gameObject(), nullptr, false, true);
    if (!source) return;
    source->maxDistance = HornMaxDistance;
    horn_ = source;
    std::vector<engine::AudioSource*> found;
    gameObject().GetComponentsInChildren<engine::AudioSource>(found, true);
    ownSources_.assign(found.begin(), found.end());
    initialised_ = true;
    PlayHorn();
    StartRoutine(HornRoutine());
}

engine::Routine TrainSoundController::HornRoutine() {
    for (;;) {
        // A new wait is drawn for every round, so the horn keeps no fixed rhythm.
        co_await engine::WaitForSeconds{engine::Random::Range(HornFrequencyMin, HornFrequencyMax)};
        PlayHorn();
    }
}

void TrainSoundController::PlayHorn() {
    engine::AudioSource* source = horn_.Get();
    if (!source) return;
    // Counts the call even when no clip is set.
    ++hornsPlayed_;
    if (HornClip) source->PlayOneShot(HornClip);
}

void TrainSoundController::SetTrainSoundEnabled(bool enabled) {
    std::vector<engine::AudioSource*> found;
    // Before setup ownSources_ is still empty, so the sources are looked up for this call alone;
    // afterwards the stored list serves instead.
    if (!initialised_) gameObject().GetComponentsInChildren<engine::AudioSource>(found, true);
    const auto each = [&](engine::AudioSource* s) {
        if (enabled) {
            s->Play();
        } else {
            s->Stop();
        }
    };
    for (engine::AudioSource* s : found) each(s);
    for (const auto& ref : ownSources_) {
        if (engine::AudioSource* s = ref.Get()) each(s);
    }
    for (const auto& ref : TrainSources) {
        if (engine::AudioSource* s = ref.Get()) each(s);
    }
}
