#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

/// Spins a ring of particles in its own frame, degrees a second.
class RingParticleScript : public engine::Behaviour {
public:
    static void Describe(engine::Fields<RingParticleScript>& f);
    engine::Vector3 speed{0, 0, 0};

protected:
    void Update() override;
};
