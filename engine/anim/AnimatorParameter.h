#pragma once

#include <string>

#include "engine/scene/Fields.h"

namespace engine {

/// A controller parameter; type is "trigger", "bool", "float" or "int".
struct AnimatorParameter {
    std::string name;
    std::string type = "trigger";
    bool defaultBool = false;
    float defaultFloat = 0;
    int defaultInt = 0;

    static void Describe(Fields<AnimatorParameter>& f) {
        f("name", &AnimatorParameter::name)("type", &AnimatorParameter::type);
        f("defaultBool", &AnimatorParameter::defaultBool)("defaultFloat", &AnimatorParameter::defaultFloat);
        f("defaultInt", &AnimatorParameter::defaultInt);
    }
};

}  // namespace engine
