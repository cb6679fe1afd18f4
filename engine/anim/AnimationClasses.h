#pragma once

namespace engine {

/// Registers the animation components and the controller asset with the
/// ClassRegistry, so that scene and settings files may name them.
class AnimationClasses {
public:
    static void Register();
};

}  // namespace engine
