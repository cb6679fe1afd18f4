/*
 * Steps the registered players once per frame, handing each either the scaled or the unscaled
 * delta time. Of returns the world's system or builds it on a holder object, setting the world
 * pointer that the destructor needs to unregister. The list holds plain pointers, so a player must
 * be removed before it is destroyed.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/AnimationPlayer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace engine {

AnimatorSystem::~AnimatorSystem() {
    if (!world_) return;
    world_->RemoveSystem(*this);
    world_->DetachSystem(*this);
}

AnimatorSystem& AnimatorSystem::Of(World& world) {
    if (AnimatorSystem* found = world.System<AnimatorSystem>()) return *found;
    GameObject* holder = world.CreateObject("[Animators]", world.PersistentScene());
    auto* system = holder->AddComponent<AnimatorSystem>();
    system->world_ = &world;
    world.AddSystem(*system);
    world.AttachSystem(*system);
    return *system;
}

void AnimatorSystem::Add(AnimationPlayer& player) {
    // A second entry would step the player twice a frame.
    if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.push_back(&player);
}

void AnimatorSystem::Remove(AnimationPlayer& player) {
    // Nulled, not erased: the list may be mid-iteration.
    auto it = std::find(players_.begin(), players_.end(), &player);
    if (it == players_.end()) return;
    *it = nullptr;
    compact_ = true;
}

int AnimatorSystem::PlayerCount() const {
    return static_cast<int>(std::count_if(players_.begin(), players_.end(), [](auto* p) { return p != nullptr; }));
}

void AnimatorSystem::Update() {
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // Players added during a Step land past this count and wait for the next frame; indexing
    // survives the list reallocating.
    const std::size_t count = players_.size();
    for (std::size_t i = 0; i < count; ++i) {
        AnimationPlayer* player = players_[i];
        if (player) player->Step(player->UsesUnscaledTime() ? unscaled : scaled);
    }
    if (compact_) {
        std::erase(players_, nullptr);
        compact_ = false;
    }
}

}  // namespace engine
