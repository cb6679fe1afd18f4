/*
 * Steps each active particle system of one world by the frame's delta time; construction and
 * destruction pair the registration calls, so the world must outlive the manager.
 */
#include "engine/particles/ParticleSystemManager.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace engine {

ParticleSystemManager::ParticleSystemManager(World& world) : world_(world) {
    world_.AddSystem(*this);
    world_.AttachSystem(*this);
}

ParticleSystemManager::~ParticleSystemManager() {
    world_.RemoveSystem(*this);
    world_.DetachSystem(*this);
}

void ParticleSystemManager::LateUpdate() {
    const float dt = Time::DeltaTime();
    for (ParticleSystem* system : ParticleSystem::Active(world_))
        if (system) system->Simulate(dt);
}

}  // namespace engine
