#pragma once

#include "engine/scene/WorldSystem.h"

namespace engine {

class World;

/// Advances every active particle system of its world once a frame, after
/// the updates, in scaled game time. Registers itself with the world it is
/// made for, which finds it as System<ParticleSystemManager>().
class ParticleSystemManager final : private WorldSystem {
public:
    explicit ParticleSystemManager(World& world);
    ~ParticleSystemManager() override;
    ParticleSystemManager(const ParticleSystemManager&) = delete;
    ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;

private:
    void LateUpdate() override;

    World& world_;
};

}  // namespace engine
