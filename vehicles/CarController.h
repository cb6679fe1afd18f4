#pragma once

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

/// The one car model of the game: player, computer-driven, police, garage and photo cars.
class CarController : public engine::Behaviour {
public:
    /// The player's car, as opposed to computer-driven, police and garage cars.
    bool IsPlayer = false;
    /// The car body: the rigid body on the car object, found on the first frame.
    engine::Ref<engine::Rigidbody> RB;

protected:
    void Start() override;
};
