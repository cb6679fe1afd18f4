#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// Decoration switched on or off at random, each object on its own even chance.
class RandomizeContents : public engine::Behaviour {
public:
    static void Describe(engine::Fields<RandomizeContents>& f);

    std::vector<engine::Ref<engine::GameObject>> objectsToRandomize;

    void Randomize();
};
