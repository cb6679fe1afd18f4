#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
class Collider;
}  // namespace engine

/// On the leading car of a train the player races: the train reaching the
/// goal trigger first makes the player lose the race.
class TrainRaceHandler : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
