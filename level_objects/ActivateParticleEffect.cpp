/*
 * Filters trigger entries by tag and, for a train or a move trigger, switches on the wired
 * particle system's object and plays it.
 */
#include "level_objects/ActivateParticleEffect.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "level_objects/LevelObjectTags.h"

void ActivateParticleEffect::Describe(engine::Fields<ActivateParticleEffect>& f) {
    f("theParticles", &ActivateParticleEffect::theParticles);
}

void ActivateParticleEffect::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& by = other.gameObject();
    if (!by.CompareTag(LevelObjectTags::Train) && !by.CompareTag(LevelObjectTags::MoveTrigger)) return;
    engine::ParticleSystem* p = theParticles.Get();
    if (!p) return;
    // Activated first, so that an effect kept hidden in an inactive object can play.
    p->gameObject().SetActive(true);
    p->Play();
}
