/*
 * Declares a behaviour that picks its variant once, in Start, from the list exposed to the level
 * data; a list of one or none is left untouched.
 */
#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

/// Shows one random variant of a set of plates.
class SteelPlateRandomizer : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SteelPlateRandomizer>& f) {
        f("steelPlates", &SteelPlateRandomizer::steelPlates);
    }

    std::vector<engine::Ref<engine::GameObject>> steelPlates;

protected:
    void Start() override;
};
