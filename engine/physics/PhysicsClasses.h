#pragma once

namespace engine {

/// Registers the physics classes that data files may name.
class PhysicsClasses {
public:
    static void Register();
};

}  // namespace engine
