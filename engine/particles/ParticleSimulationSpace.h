#pragma once

namespace engine {

/// Local particles move with their system's transform; world ones stay where they were emitted.
enum class ParticleSimulationSpace { Local = 0, World = 1 };

}  // namespace engine
