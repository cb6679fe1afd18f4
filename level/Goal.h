#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

/// Marks a level's goal object (the car detects the goal by its trigger's tag).
class Goal : public engine::Behaviour {
public:
    static void Describe(engine::Fields<Goal>& f) {
        f("ForcePosition", &Goal::ForcePosition);
        f("ResetPosition", &Goal::ResetPosition);
    }
    bool ForcePosition = false;
    bool ResetPosition = false;
};
