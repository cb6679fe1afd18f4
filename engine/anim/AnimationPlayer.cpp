#include "engine/anim/AnimationPlayer.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/scene/World.h"

namespace engine {

void AnimationPlayer::OnEnable() {
    AnimatorSystem& system = AnimatorSystem::Of(World::Of(*this));
    system_ = &system;
    system.Add(*this);
}

void AnimationPlayer::OnDisable() {
    // Weak: the system may already be gone while the world is torn down.
    if (AnimatorSystem* system = system_.Get()) system->Remove(*this);
}

}  // namespace engine
