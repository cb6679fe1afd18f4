/*
 * Draws one index at start and leaves just that plate active, skipping empty references.
 */
#include "level_objects/SteelPlateRandomizer.h"

#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"

void SteelPlateRandomizer::Start() {
    if (steelPlates.size() <= 1) return;
    // The remainder keeps the index inside the list: with 3 plates, a draw of 500 gives 500 % 3 =
    // 2, the last plate.
    const std::size_t shown = static_cast<std::size_t>(engine::Random::Range(0, 1000)) % steelPlates.size();
    for (std::size_t i = 0; i < steelPlates.size(); ++i)
        if (engine::GameObject* plate = steelPlates[i].Get()) plate->SetActive(i == shown);
}
