#pragma once

#include <string>

#include "engine/scene/Fields.h"

namespace engine {

/// A call at a time of a clip: `function` is looked up in the registered
/// method table of each component of the animated object; the parameter
/// matching the method's argument kind is passed.
struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;

    static void Describe(Fields<AnimationEvent>& f) {
        f("time", &AnimationEvent::time)("function", &AnimationEvent::function);
        f("stringParameter", &AnimationEvent::stringParameter)("floatParameter", &AnimationEvent::floatParameter);
        f("intParameter", &AnimationEvent::intParameter);
    }
};

}  // namespace engine
