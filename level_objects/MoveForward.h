/*
 * Drives an object along a fixed direction, which Start prepares before Update uses it.
 */
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

/// Moves its object at a constant velocity.
class MoveForward : public engine::Behaviour {
public:
    static void Describe(engine::Fields<MoveForward>& f) {
        f("Speed", &MoveForward::Speed);
        f("Direction", &MoveForward::Direction);
    }

    float Speed = 25;
    engine::Vector3 Direction{0, 0, 1};

protected:
    // Unit length makes Speed the true rate: (0,0,2) at 25 still moves 25 units a second.
    void Start() override { Direction = Direction.Normalized(); }
    void Update() override;
};
