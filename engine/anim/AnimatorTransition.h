#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorCondition.h"
#include "engine/scene/Fields.h"

namespace engine {

/// From state `from` ("" is any state) to `to` once every condition holds
/// and, with hasExitTime, the state's normalized time reached exitTime. The
/// two states blend over `duration` seconds. Triggers it tested are consumed.
struct AnimatorTransition {
    std::string from;
    std::string to;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    std::vector<AnimatorCondition> conditions;

    static void Describe(Fields<AnimatorTransition>& f) {
        f("from", &AnimatorTransition::from)("to", &AnimatorTransition::to);
        f("hasExitTime", &AnimatorTransition::hasExitTime)("exitTime", &AnimatorTransition::exitTime);
        f("duration", &AnimatorTransition::duration)("conditions", &AnimatorTransition::conditions);
    }
};

}  // namespace engine
