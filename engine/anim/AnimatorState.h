#pragma once

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Fields.h"

namespace engine {

/// A named state playing one clip at a speed.
struct AnimatorState {
    std::string name;
    float speed = 1;
    AnimationClip clip;

    static void Describe(Fields<AnimatorState>& f) {
        f("name", &AnimatorState::name)("speed", &AnimatorState::speed)("clip", &AnimatorState::clip);
    }
};

}  // namespace engine
