#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

/// On a level root: the camera's ground distance for this level.
class CustomDistanceToGround : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CustomDistanceToGround>& f) {
        f("DistanceToGround", &CustomDistanceToGround::DistanceToGround);
    }
    float DistanceToGround = 1;
};
