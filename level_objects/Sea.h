#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

namespace engine {
class Collider;
}

/// Water (or lava): a car that touches it sinks in its drag and, by default, dies.
class Sea : public engine::Behaviour {
public:
    static void Describe(engine::Fields<Sea>& f) {
        f("dragOfSubstance", &Sea::dragOfSubstance);
        f("TouchKillsCar", &Sea::TouchKillsCar);
    }

    float dragOfSubstance = 12;
    bool TouchKillsCar = true;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
