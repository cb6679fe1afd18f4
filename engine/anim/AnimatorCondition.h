#pragma once

#include <string>

#include "engine/scene/Fields.h"

namespace engine {

/// A test of one parameter. mode: "if" (trigger set or bool true), "ifNot",
/// "greater", "less" (float or int against threshold), "equals", "notEqual" (int).
struct AnimatorCondition {
    std::string parameter;
    std::string mode = "if";
    float threshold = 0;

    static void Describe(Fields<AnimatorCondition>& f) {
        f("parameter", &AnimatorCondition::parameter)("mode", &AnimatorCondition::mode);
        f("threshold", &AnimatorCondition::threshold);
    }
};

}  // namespace engine
