#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Animator;
}  // namespace engine

/// The three stars of a results panel, lit one after another.
class LevelSuccessStarHandler : public engine::Behaviour {
public:
    static void Describe(engine::Fields<LevelSuccessStarHandler>& f);

    std::vector<engine::Ref<engine::Animator>> starAnimators;
    engine::Ref<engine::Animator> threeStarsPrizeAnimation;
    int starIndex = 0;

    void AnimateNextStarAppears();

protected:
    void OnEnable() override { starIndex = 0; }
};
