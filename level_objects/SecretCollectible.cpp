/*
 * A key takes its index from its place among the level's keys, hides itself if that index is
 * already stored, and on the player's touch reports the index, asks for the effect and sound and
 * switches itself off. Start has to set Index before the trigger uses it.
 */
#include "level_objects/SecretCollectible.h"

#include <vector>

#include "core/Helpers.h"
#include "core/SoundController.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelMetaData.h"
#include "level_objects/ObjectPool.h"
#include "level_objects/SecretCollectibleManager.h"
#include "vehicles/CarController.h"

engine::Vector3 SecretCollectible::Position() const { return transform().Position(); }

int SecretCollectible::ComputeIndex() const {
    const LevelMetaData* meta = GetComponentInParent<LevelMetaData>(true);
    if (!meta) return 0;
    std::vector<SecretCollectible*> keys;
    // Inactive keys must be counted, because found keys switch themselves off: if key 0 were
    // skipped once hidden, key 1 would compute 0 and be taken for the found one.
    meta->gameObject().GetComponentsInChildren(keys, true);
    const std::vector<SecretCollectible*> ordered = SecretCollectibleManager::OrderSecretCollectibleArray(keys);
    for (std::size_t i = 0; i < ordered.size(); ++i)
        if (ordered[i] == this) return static_cast<int>(i);
    return 0;
}

void SecretCollectible::Start() {
    Index = ComputeIndex();
    if (SecretCollectibleManager::IsSecretCollectibleCollected(SecretCollectibleManager::currentGlobalOrderNumber(),
                                                               Index))
        gameObject().SetActive(false);
}

void SecretCollectible::OnTriggerEnter(engine::Collider& other) {
    if (!Helpers::IsPlayerCar(other)) return;
    if (SecretCollectibleManager* keys = SecretCollectibleManager::Instance) keys->SetSecretCollectibleCollected(Index);
    if (ObjectPool* pool = ObjectPool::Instance) pool->SetCollectEffect(Position());
    if (SoundController* sound = SoundController::Instance)
        sound->PlayOneSfxClip(sound->SecretKeyFoundClip, engine::Random::Range(0.8f, 1.2f), 1);
    gameObject().SetActive(false);
}
