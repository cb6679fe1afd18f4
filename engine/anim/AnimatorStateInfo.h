#pragma once

#include <string_view>

namespace engine {

/// What an animator is playing. During a transition it is the state being left.
struct AnimatorStateInfo {
    std::string_view name;
    int shortNameHash = 0;
    /// Passes played: 0.5 is half-way through the first, 2.25 a quarter into the third.
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view other) const { return name == other; }
};

}  // namespace engine
