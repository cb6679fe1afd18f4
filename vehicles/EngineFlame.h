#pragma once

#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
}
class CarController;

/// Fire from an engine model (a blower, open stacks) while the gas is down.
class EngineFlame final : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EngineFlame>& f);

    std::vector<engine::Ref<engine::ParticleSystem>> enginefire;
    engine::Ref<CarController> carController;

    /// Plays every emitter not playing yet, or stops them all.
    void ChangeEngineFire(bool enable);

protected:
    void OnEnable() override;
    void Update() override;
};
