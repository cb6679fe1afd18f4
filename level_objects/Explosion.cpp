/*
 * Plays one effect from the shared ObjectPool at explosionPosition, either from a trigger contact
 * or from a wired call. A contact passes the flag and tag checks and then plays at once, or is
 * held in delayedExplosion until the level's game start event. hasExploded limits contacts to one
 * effect unless allowMultipleExplosions is set, while doExplosion goes round that state.
 */
#include "level_objects/Explosion.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectTags.h"
#include "level_objects/ObjectPool.h"

void Explosion::Describe(engine::Fields<Explosion>& f) {
    f("explosionPosition", &Explosion::explosionPosition)("scaleOfExplosion", &Explosion::scaleOfExplosion);
    f("DoNotLaunchOnTrigger", &Explosion::DoNotLaunchOnTrigger)("useSparks", &Explosion::useSparks);
    f("useNewExplosion", &Explosion::useNewExplosion)("usePlankExplosion", &Explosion::usePlankExplosion);
    f("allowMultipleExplosions", &Explosion::allowMultipleExplosions);
    f("ignoreCheckpoint", &Explosion::ignoreCheckpoint);
    f.Method("doExplosion", &Explosion::doExplosion);
    f.Method("ForceResetExplosion", &Explosion::ForceResetExplosion);
}

void Explosion::Start() {
    LevelController* level = LevelController::Instance;
    if (!level) return;
    // Read once here: changing ignoreCheckpoint after Start neither adds nor removes the listener.
    if (!ignoreCheckpoint) Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
    Listen(level->OnGameStarted, [this] { OnGameStarted(); });
}

void Explosion::OnTriggerEnter(engine::Collider& other) {
    if (DoNotLaunchOnTrigger || !explosionPosition) return;
    if (hasExploded && !allowMultipleExplosions) return;
    const engine::GameObject& o = other.gameObject();
    if (!o.CompareTag(LevelObjectTags::Car) && !o.CompareTag(LevelObjectTags::MoveTrigger) &&
        !o.CompareTag(LevelObjectTags::Train))
        return;
    const LevelController* level = LevelController::Instance;
    if (level && level->GetGameState() == GameState::NotStarted) {
        // hasExploded stays false while waiting, so several entries before the start merge into
        // one explosion.
        delayedExplosion = true;
        return;
    }
    DoExplosionStuff();
}

void Explosion::OnGameStarted() {
    if (!delayedExplosion) return;
    // Cleared first, so that one held contact gives one explosion.
    delayedExplosion = false;
    DoExplosionStuff();
}

void Explosion::DoExplosionStuff() {
    hasExploded = true;
    engine::Transform* at = explosionPosition.Get();
    ObjectPool* pool = ObjectPool::Instance;
    if (!at || !pool) return;
    const engine::Vector3 p = at->Position();
    // The flags rank in this order and one effect plays: with useSparks and useNewExplosion both
    // set, only sparks appear. Sparks take no scale.
    if (useSparks) {
        pool->SetSparks(p);
    } else if (useNewExplosion) {
        pool->SetExplosion2(p, scaleOfExplosion);
    } else if (usePlankExplosion) {
        pool->SetPlankBreaks(p, scaleOfExplosion, true);
    } else {
        pool->SetExplosion(p, scaleOfExplosion);
    }
}

// Chooses between the two explosion kinds only; useSparks and usePlankExplosion have no say here.
void Explosion::doExplosion() {
    engine::Transform* at = explosionPosition.Get();
    ObjectPool* pool = ObjectPool::Instance;
    if (!at || !pool) return;
    if (useNewExplosion) {
        pool->SetExplosion2(at->Position(), scaleOfExplosion);
    } else {
        pool->SetExplosion(at->Position(), scaleOfExplosion);
    }
}
