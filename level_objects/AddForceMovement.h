#pragma once

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

namespace engine {
class Rigidbody;
}

/// A mover for trying out a level: the arrow keys push its own body back
/// and forth and turn it.
class AddForceMovement : public engine::Behaviour {
public:
    static void Describe(engine::Fields<AddForceMovement>& f) {
        f("moveForce", &AddForceMovement::moveForce);
        f("rb", &AddForceMovement::rb);
    }

    float moveForce = 200;
    engine::Ref<engine::Rigidbody> rb;

protected:
    void Start() override;
    void FixedUpdate() override;
};
