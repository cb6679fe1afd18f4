#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

/// Puts its object back where it started once it has moved too far.
class TeleportBack : public engine::Behaviour {
public:
    static void Describe(engine::Fields<TeleportBack>& f) {
        f("DistanceToMoveBeforeTeleportBack", &TeleportBack::DistanceToMoveBeforeTeleportBack);
    }

    float DistanceToMoveBeforeTeleportBack = 500;
    engine::Vector3 origPos;

protected:
    void Start() override { origPos = transform().Position(); }
    void Update() override;
};
