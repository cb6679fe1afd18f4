/*
 * Switches each listed object on or off by a separate random draw whenever Randomize is called.
 */
#include "ui/RandomizeContents.h"

#include "engine/math/Random.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

void RandomizeContents::Describe(engine::Fields<RandomizeContents>& f) {
    f("objectsToRandomize", &RandomizeContents::objectsToRandomize);
    f.Method("Randomize", &RandomizeContents::Randomize);
}

void RandomizeContents::Randomize() {
    for (const auto& ref : objectsToRandomize) {
        // Draws of 5 and above switch the object on, 0 to 4 off.
        const bool on = engine::Random::Range(0, 10) > 4;
        if (engine::GameObject* go = ref.Get()) go->SetActive(on);
    }
}
