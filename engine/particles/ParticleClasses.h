#pragma once

namespace engine {

/// Makes the particle components known to data files.
class ParticleClasses {
public:
    static void Register();
};

}  // namespace engine
