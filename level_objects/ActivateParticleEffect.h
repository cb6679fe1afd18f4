#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class ParticleSystem;
template <class T>
class Fields;
}  // namespace engine

/// A trigger that starts a particle system when a train or a moving trigger object passes.
class ActivateParticleEffect : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ActivateParticleEffect>& f);

    engine::Ref<engine::ParticleSystem> theParticles;

    void OnTriggerEnter(engine::Collider& other) override;
};
