#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class MeshRenderer;
template <class T>
class Fields;
}  // namespace engine

/// A deadly barrel on a breakable prop: the car that touches it is thrown
/// and killed, and the prop breaks by its own rules.
class ExplodingBarrel : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ExplodingBarrel>& f);

    float force = 1000;
    engine::Vector3 forceDirection{0, 1, 0};
    /// Computer-driven and police cars set it off too.
    bool explodeOnEnemies = false;
    bool amIhit = false;
    engine::Ref<engine::MeshRenderer> meshRenderer;

    void SetVisible(bool visible);
    void OnCheckpoint();

    // Engine contact calls; public so that a contact can be handed on.
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
};
